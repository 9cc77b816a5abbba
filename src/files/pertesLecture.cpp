#include "files/pertesLecture.h"

#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/reglagesfichier.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "numerics/verrouLecture.h"

#include <QStringList>

namespace {

QStringList limites;
QStringList endommages;
QStringList modifications; // the renamed quantities and the texts put on one line
std::vector<TnomRenomme> distincts; // the names made distinct, said in one line
bool avecPertes = false;
TnonStockes nonStockes;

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

// Whether c may be part of a name: the name ancien is found whole in a line when neither
// neighbour may.
bool partieDeNom(QChar c) { return isLettre(c) || c.isDigit() || c == u'_'; }

// The model line with the name ancien of its head (before "=" or ":="; the modelled quantity
// and its abscissa, "y(x)", "y'") read nouveau. Its formula keeps ancien: a formula that
// named it meant the value the formulas keep for that name, and still does.
QString renommeEnTeteModele(const QString &ligne, const QString &ancien, const QString &nouveau)
{
    const qsizetype egal = ligne.indexOf(u'=');
    if (egal < 0 || isCommentaire(ligne))
        return ligne;
    QString tete = ligne.left(egal);
    for (qsizetype p = tete.indexOf(ancien); p >= 0; p = tete.indexOf(ancien, p + 1)) {
        const qsizetype fin = p + ancien.size();
        if ((p > 0 && partieDeNom(tete[p - 1])) || (fin < tete.size() && partieDeNom(tete[fin])))
            continue;
        tete.replace(p, ancien.size(), nouveau);
        p += nouveau.size() - 1;
    }
    return tete + ligne.mid(egal);
}

// A quantity read takes another name, and everything the read set that names it follows,
// before the read is said and the document shown: the sort column, the position quantities
// of the speeds, the heads of the model lines, and the settings each window read with the
// document (the coordinates of the variables and parameters graphs, the Fourier and
// statistics choices).
void renommeGrandeurLue(Tgrandeur &g, const QString &nouveau)
{
    const QString ancien = g.nom;
    g.nom = nouveau;
    if (nomGrandeurTri == ancien)
        nomGrandeurTri = nouveau;
    for (CodeGrandeur k = 0; k < NbreGrandeurs; ++k)
        if (grandeurs[k]->nomVarPosition == ancien)
            grandeurs[k]->nomVarPosition = nouveau;
    for (QString &ligne : TexteModele)
        ligne = renommeEnTeteModele(ligne, ancien, nouveau);
    RenommeDansReglages(ancien, nouveau);
}

// A quantity whose values or texts a file gives, not one a formula computes.
bool estLue(const Tgrandeur &g) { return g.fonct.genreC == g_experimentale || g.fonct.genreC == g_texte; }

// The quantities read under a name reserved to the formulas renamed, each change noted; the
// names that no formula can read said in one line.
void verifieNomsLus()
{
    QStringList illisibles;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        Tgrandeur &g = *grandeurs[c];
        if (!estLue(g))
            continue;
        if (NomReserve(g.nom)) {
            const QString ancien = g.nom;
            renommeGrandeurLue(g, nomNonReserve(ancien));
            NoteModification(constmes::NomReserveRenomme.arg(ancien, g.nom));
        } else if (!NomLisibleEnFormule(g.nom)) {
            illisibles << g.nom;
        }
    }
    if (!illisibles.isEmpty())
        NoteModification(constmes::NomsHorsFormules.arg(illisibles.join(QStringLiteral(", "))));
}

} // namespace

void DebutPertes()
{
    limites.clear();
    endommages.clear();
    modifications.clear();
    distincts.clear();
    avecPertes = false;
    nonStockes = {};
}

void NoteNonStockes(const TnonStockes &n)
{
    nonStockes.rangees += n.rangees;
    nonStockes.cellules += n.cellules;
    nonStockes.colonnes += n.colonnes;
    nonStockes.pages += n.pages;
}

TnonStockes NonStockes() { return nonStockes; }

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

QString NomLuDistinct(const QString &nom)
{
    if (!EstUtilisateur(IndexNom(nom)))
        return nom;
    const QString nouveau = NomDistinct(nom, [](const QString &n) { return IndexNom(n) == grandeurInconnue; });
    distincts.push_back({nom, nouveau});
    return nouveau;
}

QString TitresColonnes(const QStringList &titres)
{
    QStringList t;
    for (const QString &c : titres)
        t.append(QStringLiteral("« ") + c.trimmed() + QStringLiteral(" »"));
    return t.join(QStringLiteral(", "));
}

QString TexteCellulesNonLues(const QString &nom, qsizetype n)
{
    return n == 1 ? constmes::CelluleNonLue.arg(nom) : constmes::CellulesNonLues.arg(nom).arg(n);
}

QString TexteColonneAutreUnite(const QString &titre, const QString &unite, const QString &nom,
                               const QString &uniteGrandeur, qsizetype n)
{
    return n == 1 ? constmes::ColonneAutreUniteUne.arg(titre, unite, nom, uniteGrandeur)
                  : constmes::ColonneAutreUnite.arg(titre, unite, nom, uniteGrandeur).arg(n);
}

bool PertesNotees() { return !limites.isEmpty() || !endommages.isEmpty(); }

void NoteModification(const QString &texte)
{
    if (!modifications.contains(texte))
        modifications.append(texte);
}

void DonneUniteLue(Tunite &u, const QString &texte)
{
    if (!LitUniteSaisie(u, texte))
        NoteModification(constmes::UnitesIllisibles.arg(TitresColonnes({u.nom + QStringLiteral(" (") + u.nomUnite() + u')'})));
}

void AnnoncePertes()
{
    verifieNomsLus();
    if (!distincts.empty()) {
        modifications.append(TexteNomsDistincts(distincts).trimmed());
        distincts.clear();
    }
    // What the read found beside the file (a copy of another user's), said with the rest.
    for (const QString &a : PrendAvisFichiers())
        NoteModification(a);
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
