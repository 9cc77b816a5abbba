#include "files/pertesLecture.h"

#include "numerics/constmes.h"
#include "numerics/dialogue.h"

#include <QStringList>

namespace {

QStringList limites;
QStringList endommages;
bool avecPertes = false;

} // namespace

void DebutPertes()
{
    limites.clear();
    endommages.clear();
    avecPertes = false;
}

void PerteLimite(const QString &texte)
{
    if (!limites.contains(texte))
        limites.append(texte);
}

void PerteEndommage(const QString &texte)
{
    if (!endommages.contains(texte))
        endommages.append(texte);
}

bool PertesNotees() { return !limites.isEmpty() || !endommages.isEmpty(); }

void AnnoncePertes()
{
    if (!PertesNotees())
        return;
    QStringList lignes;
    if (!endommages.isEmpty())
        lignes.append(constmes::erFichierEndommage.arg(endommages.join(QStringLiteral(", "))));
    lignes += limites;
    avecPertes = true;
    limites.clear();
    endommages.clear();
    ServiceDialogue().Information(lignes.join(u'\n'));
}

bool LectureAvecPertes() { return avecPertes; }
