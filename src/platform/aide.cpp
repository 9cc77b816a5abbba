/*
 * Opens the local HTML help at a topic, passed as the URL's fragment, and gives a message
 * context's topic.
 */
#include "platform/aide.h"

#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "platform/bureau.h"

#include <QUrl>

void OuvreAide(const QString &rubrique)
{
    QUrl adresse = QUrl::fromLocalFile(FichierAideHtml);
    adresse.setFragment(rubrique);
    if (!OuvreURL(adresse.toString(QUrl::FullyEncoded)))
        AfficheErreur(constmes::AideIntrouvable);
}

QString RubriqueAide(int contexte)
{
    // Only the unrecognised-unit context has a topic; any other opens the help at its start.
    return contexte == constmes::AideUniteNonReconnue ? RubriqueFormules : QString();
}
