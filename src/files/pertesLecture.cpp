#include "files/pertesLecture.h"

#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"

#include <QStringList>

namespace {

QStringList limites;
QStringList endommages;
QStringList modifications; // the renamed quantities and the texts put on one line
bool avecPertes = false;

// The name followed by the first number that makes it free ("pi2"), cut to 16 characters.
QString nomNonReserve(const QString &nom)
{
    for (int k = 2;; ++k) {
        const QString n = QString::number(k);
        const QString candidat = nom.left(16 - n.size()) + n;
        if (IndexNom(candidat) == grandeurInconnue && !NomReserve(candidat))
            return candidat;
    }
}

// The experimental quantities of a reserved name renamed, each change noted.
void renommeNomsReserves()
{
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        Tgrandeur &g = *grandeurs[c];
        const TgenreCalcul calcul = g.fonct.genreC;
        if ((calcul != g_experimentale && calcul != g_texte) || !NomReserve(g.nom))
            continue;
        const QString ancien = g.nom;
        g.nom = nomNonReserve(ancien);
        if (nomGrandeurTri == ancien)
            nomGrandeurTri = g.nom;
        for (CodeGrandeur k = 0; k < NbreGrandeurs; ++k)
            if (grandeurs[k]->nomVarPosition == ancien)
                grandeurs[k]->nomVarPosition = g.nom;
        NoteModification(constmes::NomReserveRenomme.arg(ancien, g.nom));
    }
}

} // namespace

void DebutPertes()
{
    limites.clear();
    endommages.clear();
    modifications.clear();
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

void NoteModification(const QString &texte)
{
    if (!modifications.contains(texte))
        modifications.append(texte);
}

void AnnoncePertes()
{
    renommeNomsReserves();
    if (!PertesNotees() && modifications.isEmpty())
        return;
    QStringList lignes;
    if (!endommages.isEmpty())
        lignes.append(constmes::erFichierEndommage.arg(endommages.join(QStringLiteral(", "))));
    lignes += limites;
    lignes += modifications;
    avecPertes = avecPertes || PertesNotees();
    limites.clear();
    endommages.clear();
    modifications.clear();
    ServiceDialogue().Information(lignes.join(u'\n'));
}

bool LectureAvecPertes() { return avecPertes; }
