// The writer of the native file: header, document sections, settings sections, then the
// sections of every page.
#include "document/reglagesAjustement.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/reglagesfichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/statcalc.h"

#include <cmath>

namespace {

Tgrandeur &variab(int k) { return *grandeurs[indexVariab[k]]; }
Tgrandeur &variabExp(int k) { return *grandeurs[indexVariabExp[k]]; }
Tgrandeur &constExp(int k) { return *grandeurs[indexConstExp[k]]; }
Tgrandeur &constTexte(int k) { return *grandeurs[indexConstTexte[k]]; }

QString chiffre(int n) { return QString(QChar(u'0' + n)); }

// A section of one coded line per item of a list of n.
template <class F>
void sectionCodee(int n, const QString &cle, F texte)
{
    EcritSectionWin(n, cle);
    for (int k = 0; k < n; ++k)
        EcritChaineWin(texte(k));
}

template <class F>
void sectionEntiers(int n, const QString &cle, F entier)
{
    EcritSectionWin(n, cle);
    for (int k = 0; k < n; ++k)
        EcritEntierWin(entier(k));
}

template <class F>
bool unParmi(int n, F test)
{
    for (int k = 0; k < n; ++k)
        if (test(k))
            return true;
    return false;
}

void sectionListe(const QStringList &lignes, const QString &cle)
{
    if (!lignes.isEmpty())
        sectionCodee(int(lignes.size()), cle, [&](int k) { return lignes[k]; });
}

void sectionsVariables()
{
    sectionCodee(NbreVariab, TagSection(Tsection::NomVar), [](int k) { return variab(k).nom; });
    sectionEntiers(NbreVariab, TagSection(Tsection::GenreVar), [](int k) { return int(variab(k).fonct.genreC); });
    EcritSectionWin(NbreVariab, TagSection(Tsection::UniteVar));
    for (int k = 0; k < NbreVariab; ++k) {
        const Tgrandeur &g = variab(k);
        if (g.UniteDonnee)
            EcritChaineWin(g.nomUnite());
        else
            EcritLigneWin(QString());
    }
    if (indexTri != 0) {
        EcritSectionWin(1, TagSection(Tsection::GrandeurTri));
        EcritChaineWin(nomGrandeurTri);
    }
    sectionEntiers(NbreVariab, TagSection(Tsection::FormatVar), [](int k) { return int(variab(k).FormatU); });
    if (unParmi(NbreVariab, [](int k) { return variab(k).AffSignif; }))
        sectionEntiers(NbreVariab, TagSection(Tsection::AffVar), [](int k) { return int(variab(k).AffSignif); });
    sectionEntiers(NbreVariab, TagSection(Tsection::PrecisionVar), [](int k) { return int(variab(k).PrecisionU); });
    if (unParmi(NbreVariab, [](int k) { return variab(k).GenreMecanique != gm_position; }))
        sectionCodee(NbreVariab, TagSection(Tsection::MecaVar), [](int k) {
            const Tgrandeur &g = variab(k);
            if (g.GenreMecanique == gm_position)
                return chiffre(0);
            return chiffre(g.GenreMecanique) + u' ' + g.nomVarPosition;
        });
    // Meanings and uncertainty formulas go with the experimental Variables, whose columns
    // the pages hold, wherever they stand in the table.
    sectionCodee(NbreVariabExp, TagSection(Tsection::SignifVar), [](int k) { return variabExp(k).fonct.expression; });
    if (unParmi(NbreVariabExp, [](int k) { return !variabExp(k).IncertCalc.expression.isEmpty(); })) {
        EcritSectionWin(NbreVariabExp, TagSection(Tsection::Incertitude));
        for (int k = 0; k < NbreVariabExp; ++k)
            EcritLigneWin(variabExp(k).IncertCalc.expression);
    }
}

void sectionsConstantes()
{
    if (NbreConstExp > 0) {
        sectionCodee(NbreConstExp, TagSection(Tsection::NomConst), [](int k) { return constExp(k).nom; });
        sectionCodee(NbreConstExp, TagSection(Tsection::UniteConst), [](int k) { return constExp(k).nomUnite(); });
        sectionCodee(NbreConstExp, TagSection(Tsection::SignifConst), [](int k) { return constExp(k).fonct.expression; });
        sectionEntiers(NbreConstExp, TagSection(Tsection::FormatConst), [](int k) { return int(constExp(k).FormatU); });
        sectionEntiers(NbreConstExp, TagSection(Tsection::PrecisionConst), [](int k) { return int(constExp(k).PrecisionU); });
        sectionEntiers(NbreConstExp, TagSection(Tsection::AffConst), [](int k) { return int(constExp(k).AffSignif); });
        if (unParmi(NbreConstExp, [](int k) { return !constExp(k).IncertCalc.expression.isEmpty(); })) {
            EcritSectionWin(NbreConstExp, TagSection(Tsection::IncertConst));
            for (int k = 0; k < NbreConstExp; ++k)
                EcritLigneWin(constExp(k).IncertCalc.expression);
        }
    }
    if (NbreConstTexte > 0) {
        sectionCodee(NbreConstTexte, TagSection(Tsection::NomTC), [](int k) { return constTexte(k).nom; });
        sectionCodee(NbreConstTexte, TagSection(Tsection::SignifTC), [](int k) { return constTexte(k).fonct.expression; });
    }
    if (NbreParam > 0) {
        sectionCodee(NbreParam, TagSection(Tsection::NomParam), [](int k) { return Parametres[k + 1]->nom; });
        sectionCodee(NbreParam, TagSection(Tsection::UniteParam), [](int k) { return Parametres[k + 1]->nomUnite(); });
    }
}

void sectionsOptions()
{
    if (ModeAcquisition == AcqSimulation) {
        EcritSectionWin(1, TagSection(Tsection::LogBox));
        EcritEntierWin(MemoValeurs().LogBox());
    }
    EcritSectionWin(1, TagSection(Tsection::Trigo));
    EcritEntierWin(AngleEnDegre);
    if (ReglagesAjustement.TraceEllipse) {
        EcritSectionWin(1, TagSection(Tsection::Chi2));
        EcritEntierWin(1);
    }
    if (TriDonnees) {
        EcritSectionWin(1, TagSection(Tsection::TriData));
        EcritEntierWin(1);
    }
    // The memo without its trailing empty lines: the reader adds one, so that a document
    // read and saved again gives the same file.
    QStringList memo = MemoValeurs().Lignes();
    while (!memo.isEmpty() && memo.last().isEmpty())
        memo.removeLast();
    for (QString &ligne : memo)
        ligne = SansResultat(ligne);
    sectionListe(memo, TagSection(Tsection::Memo));
    sectionListe(TexteModele, TagSection(Tsection::Modelisation));
    EcritSectionWin(2, TagSection(Tsection::Acquisition));
    EcritLigneWin(NomAcquisition[ModeAcquisition].toString());
    EcritLigneWin(QString());
}

void sectionsReglages()
{
    for (QStringView cle : {CleFourier, CleGrapheVar, CleStatistique}) {
        const TsectionReglages *s = SectionReglages(cle);
        if (s == nullptr || !s->ecrit || (s->existe && !s->existe()))
            continue;
        EcritSectionWin(0, cle.toString());
        s->ecrit();
    }
}

// The rows 0..N-1 in the rows' own form, as one block of lines sent to the file: the user's decimal separator,
// "NAN" for a missing value, each number followed by one blank.
void ecritRangees(const PVecteur *colonnes, int nbre, int N, TecritureWin &ecriture)
{
    const char sep = SeparateurDecimal == u',' ? ',' : '.';
    // A number takes at most 24 bytes ("-1,23456789012345E-308" has 22, the shortest text of
    // one next to the largest double 24), and its blank one more; the margin covers the work
    // space of FichierOctets.
    QByteArray bloc(qsizetype(N) * (nbre * 25 + 1) + 64, Qt::Uninitialized);
    char *o = bloc.data();
    for (int i = 0; i < N; ++i) {
        if (i > 0)
            *o++ = '\n';
        for (int j = 0; j < nbre; ++j) {
            const double x = colonnes[j] ? (*colonnes[j])[i] : std::nan("");
            o += affichenombre::FichierOctets(o, x, sep);
            *o++ = ' ';
        }
    }
    bloc.truncate(o - bloc.data());
    ecriture.EnvoieAscii(bloc);
}

bool avecIncertitudes(const Tpage &p)
{
    for (int j = 0; j < NbreVariabExp; ++j) {
        const TVecteur *u = p.IncertVar[indexVariabExp[j]].lue();
        if (u == nullptr)
            continue;
        for (int r = 0; r < p.nmes(); ++r)
            if (!std::isnan((*u)[r]))
                return true;
    }
    return false;
}

void sectionsLignes(Tpage &p, TecritureWin &ecriture)
{
    const int N = p.nmes();
    if (N == 0)
        return;
    std::vector<PVecteur> valeurs(NbreVariabExp);
    std::vector<PVecteur> incertitudes(NbreVariabExp);
    for (int j = 0; j < NbreVariabExp; ++j) {
        valeurs[j] = p.ValeurVar[indexVariabExp[j]];
        if (p.IncertVar[indexVariabExp[j]].enMemoire()) // else NaN rows
            incertitudes[j] = p.IncertVar[indexVariabExp[j]];
    }
    EcritSousSectionWin(N, TagSousSection(TsousSection::ValeurVar));
    ecritRangees(valeurs.data(), NbreVariabExp, N, ecriture);
    if (NbreVariabTexte > 0) {
        EcritSousSectionWin(N, TagSousSection(TsousSection::TexteVar));
        for (int k = 0; k < NbreVariabTexte; ++k)
            for (int i = 0; i < N; ++i)
                EcritChaineWin(p.getTexteVar(indexVariabTexte[k], i));
    }
    // Uncertainties typed for the rows, whatever the page's length.
    if (avecIncertitudes(p)) {
        EcritSousSectionWin(N, TagSousSection(TsousSection::IncertVar));
        ecritRangees(incertitudes.data(), NbreVariabExp, N, ecriture);
    }
}

void sectionsPage(Tpage &p, TecritureWin &ecriture)
{
    EcritSectionWin(1, TagSection(Tsection::Page));
    EcritChaineWin(p.CommentaireP);
    RetireLignesVides(p);
    sectionsLignes(p, ecriture);
    if (NbreConstExp > 0) {
        EcritSousSectionWin(NbreConstExp, TagSousSection(TsousSection::ValeurConst));
        for (int k = 0; k < NbreConstExp; ++k)
            EcritReelWin(p.ValeurConst[indexConstExp[k]]);
        EcritSousSectionWin(NbreConstExp, TagSousSection(TsousSection::IncertConst));
        for (int k = 0; k < NbreConstExp; ++k)
            EcritReelWin(p.IncertConst[indexConstExp[k]]);
    }
    if (NbreConstTexte > 0) {
        EcritSousSectionWin(NbreConstTexte, TagSousSection(TsousSection::TexteConst));
        for (int k = 0; k < NbreConstTexte; ++k)
            EcritChaineWin(p.TexteConst[indexConstTexte[k]]);
    }
    EcritSousSectionWin(2, TagSousSection(TsousSection::Options));
    EcritEntierWin(p.Active);
    EcritEntierWin(1);
    if (p.Stat && p.Stat->StatOK) {
        const int k = p.Stat->FNbre;
        EcritSousSectionWin(k, TagSousSection(TsousSection::ValeurStat));
        for (int i = 0; i < k; ++i)
            EcritReelWin(p.Stat->Donnees[i]);
    }
    if (p.debutFFT > 0) {
        EcritSousSectionWin(2, TagSousSection(TsousSection::BornesFFT));
        EcritEntierWin(p.debutFFT);
        EcritEntierWin(p.finFFT);
    }
    if (NbreParam > 0) {
        const std::pair<const TableauParam *, TsousSection> tables[] = {{&p.ValeurParam, TsousSection::ValeurParam},
                                                                         {&p.incertParam, TsousSection::IncertParam},
                                                                         {&p.EcartTypeParam, TsousSection::StdevParam}};
        for (auto [table, sous] : tables) {
            EcritSousSectionWin(NbreParam, TagSousSection(sous));
            for (int k = 1; k <= NbreParam; ++k)
                EcritReelWin((*table)[k]);
        }
    }
    if (NbreModele > 0) {
        EcritSousSectionWin(NbreModele, TagSousSection(TsousSection::Debut));
        for (int m = 1; m <= NbreModele; ++m)
            EcritEntierWin(p.Debut[m]);
        EcritSousSectionWin(NbreModele, TagSousSection(TsousSection::Fin));
        for (int m = 1; m <= NbreModele; ++m)
            EcritEntierWin(p.Fin[m]);
    }
}

// The lines go to the file section by section; a page's rows as one block.
void construitLignes(TecritureWin &ecriture)
{
    LignesWin.clear();
    EcritLigneWin(QString::fromLatin1(EnteteWin));
    sectionsVariables();
    sectionsConstantes();
    sectionsOptions();
    sectionsReglages();
    ecriture.Envoie();
    for (int p = 1; p <= NbrePages; ++p) {
        sectionsPage(*pages[p], ecriture);
        ecriture.Envoie();
    }
}

} // namespace

QString SansResultat(const QString &ligne)
{
    const qsizetype fleche = ligne.indexOf(QStringLiteral("-->"));
    return fleche < 0 ? ligne : ligne.left(fleche);
}

bool TFichierMesuriel::EcritWin(const QString &NomFichier)
{
    const QString cible = ChangeExtension(NomFichier, u".mw3");
    bool ok = false;
    QString erreur = constmes::erEcritureFichier;
    try {
        TecritureWin ecriture(cible);
        construitLignes(ecriture);
        ok = ecriture.Termine();
    } catch (const Exception &e) {
        erreur = e.Message; // a file the user protected; nothing is written
    } catch (const std::exception &) {
        // nothing is written from a half-built document
    }
    if (!ok) {
        AfficheErreur(erreur);
        return false;
    }
    ModifFichier = false;
    return true;
}
