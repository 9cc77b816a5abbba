// Appending the pages of another native file to the open document: its quantities are
// matched by name, its pages' values, constants, parameters and texts copied, and the
// definitions of its memo that the document lacks added to the memo.
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/pertesLecture.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"

#include <QFileInfo>

#include <limits>
#include <optional>
#include <vector>

namespace {

// A value line of a page; one that is not a number is a missing value, so that the
// pages appended before it stay whole.
double valeurOuNaN()
{
    try {
        return LitReelWin();
    } catch (const EGetFloatError &) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// The name a memo line defines, or nothing for a line that defines none.
std::optional<QString> nomDefini(const QString &ligne)
{
    const qsizetype egal = ligne.indexOf(u'=');
    if (egal < 0)
        return std::nullopt;
    qsizetype fin = egal;
    for (QChar c : {QChar(u'['), QChar(u'\'')}) {
        const qsizetype k = ligne.indexOf(c);
        if (k >= 0 && k < fin)
            fin = k;
    }
    return ligne.left(fin).trimmed();
}

class Tajout
{
public:
    explicit Tajout(const QString &nomFichier)
        : prefixe_(QFileInfo(nomFichier).fileName() + QStringLiteral(" : ")), nomFichier_(nomFichier)
    {
    }

    bool ok = true;        // false once the append stops
    bool refuse = false;   // stopped on a name of another kind of quantity (shown)
    int pagesAjoutees = 0;
    int pagesNonLues = 0;  // pages beyond the last the document can hold

    // The memo as it was before the append.
    void restaureMemo() const { memoAvant_.restaure(); }

    void section()
    {
        const int n = NbreLignesSection(LigneWin);
        switch (ClasseSection(LigneWin)) {
        case Tsection::NomConst: nomsConstantes(n); break;
        case Tsection::NomVar: nomsVariables(n); break;
        case Tsection::GenreVar: genres(n); break;
        case Tsection::Memo: memo(n); break;
        case Tsection::Page: page(); return;
        default:
            SauteLignesWin(n);
            LitLigneWin();
            SauteSousSectionsWin();
            return;
        }
        LitLigneWin();
    }

private:
    QString prefixe_;
    QString nomFichier_; // named by the messages
    TmemoSauve memoAvant_;
    QStringList nomsVar_;          // the file's Variables
    std::vector<int> genres_;       // their ways of computation, when the file gives them
    bool correspondance_ = false;   // the columns have been matched
    std::vector<CodeGrandeur> codesVar_;   // document code of each value column
    std::vector<CodeGrandeur> codesTexte_; // document code of each text column
    std::vector<CodeGrandeur> codesConst_; // document code of each of the file's constants

    void refuseFichier()
    {
        AfficheErreur(constmes::ErreurDuFichier(constmes::erLectureAjout, nomFichier_));
        ok = false;
        refuse = true;
        restaureMemo();
    }

    void nomsVariables(int n)
    {
        nomsVar_.clear();
        for (int j = 0; j < n; ++j) {
            nomsVar_.append(LitDonneeWin(true));
            if (FinFichierWin)
                break;
        }
        genres_.clear();
        correspondance_ = false;
    }

    void genres(int n)
    {
        genres_.clear();
        for (int j = 0; j < n; ++j)
            genres_.push_back(LitEntierWin());
        etablitCorrespondance();
    }

    // The value columns of the file are its experimental Variables. A column goes to the
    // document's experimental Variable of the same name; within the document's count of
    // experimental Variables a name the document lacks becomes a new one, and a name of
    // another kind of quantity stops the append. Columns beyond that count whose name is
    // no experimental Variable of the document are not stored. Every name is checked
    // before anything is created, so that a refused file leaves the document unchanged.
    void etablitCorrespondance()
    {
        correspondance_ = true;
        codesVar_.clear();
        codesTexte_.clear();
        const int nExpDocument = NbreVariabExp;
        std::vector<std::pair<int, QString>> nouvelles; // value column, name
        for (int j = 0; j < nomsVar_.size(); ++j) {
            const int genre = j < int(genres_.size()) ? genres_[j] : int(g_experimentale);
            const CodeGrandeur code = IndexNom(nomsVar_[j]);
            if (genre == g_texte) {
                const bool texte = code < NbreGrandeurs && grandeurs[code]->genreG == Variable
                                && grandeurs[code]->fonct.genreC == g_texte;
                codesTexte_.push_back(texte ? code : grandeurInconnue);
                continue;
            }
            if (genre != g_experimentale)
                continue;
            const int k = int(codesVar_.size());
            codesVar_.push_back(grandeurInconnue);
            if (QuantiteExperimentale(code, Variable))
                codesVar_[k] = code;
            else if (k < nExpDocument && code == grandeurInconnue)
                nouvelles.emplace_back(k, nomsVar_[j]);
            else if (k < nExpDocument)
                return refuseFichier();
        }
        if (!cree(nouvelles, Variable, codesVar_))
            refuseFichier();
    }

    // Creates the experimental quantities of the names given, their codes into codes;
    // false, with nothing created, when the table cannot hold them all.
    static bool cree(const std::vector<std::pair<int, QString>> &noms, TgenreGrandeur genre,
                     std::vector<CodeGrandeur> &codes)
    {
        if (NbreGrandeurs + int(noms.size()) > MaxGrandeurs)
            return false;
        for (const auto &[k, nom] : noms)
            codes[k] = AjouteExperimentale(nom, genre);
        return true;
    }

    void nomsConstantes(int n)
    {
        codesConst_.clear();
        std::vector<std::pair<int, QString>> nouvelles;
        for (int i = 0; i < n; ++i) {
            const QString nom = LitDonneeWin(true);
            if (FinFichierWin)
                break;
            const CodeGrandeur code = IndexNom(nom);
            if (code == grandeurInconnue)
                nouvelles.emplace_back(i, nom);
            else if (!QuantiteExperimentale(code, Constante))
                return refuseFichier();
            codesConst_.push_back(code);
        }
        if (!cree(nouvelles, Constante, codesConst_))
            refuseFichier();
    }

    // Lines of the file's memo, except the definitions of quantities the document has.
    void memo(int n)
    {
        for (int i = 0; i < n; ++i) {
            const QString ligne = LitDonneeWin(true);
            if (FinFichierWin)
                break;
            const auto nom = nomDefini(ligne);
            if (!nom || IndexNom(*nom) == grandeurInconnue)
                MemoValeurs().Ajoute(ligne);
        }
    }

    void page()
    {
        const QString commentaire = LitDonneeWin(true);
        if (!correspondance_)
            etablitCorrespondance();
        if (!ok)
            return;
        if (pagesNonLues > 0 || !AjoutePage()) { // the document holds no more pages
            ++pagesNonLues;
            LitLigneWin();
            SauteSousSectionsWin();
            return;
        }
        Tpage &p = *pages[pageCourante];
        p.CommentaireP = prefixe_ + commentaire;
        LitLigneWin();
        while (LigneWin.startsWith(CarSousSection)) {
            const int n = NbreLignesSection(LigneWin);
            sousSection(p, n);
        }
        RetireLignesVides(p);
        ++pagesAjoutees;
    }

    void sousSection(Tpage &p, int n)
    {
        switch (ClasseSousSection(LigneWin, n)) {
        case TsousSection::ValeurVar:
            LitValeursWin(p, n, codesVar_);
            return;
        case TsousSection::ValeurConst:
            for (int i = 0; i < n && !FinFichierWin; ++i) {
                if (i >= int(codesConst_.size()))
                    LitLigneWin();
                else
                    p.ValeurConst[codesConst_[i]] = valeurOuNaN();
            }
            break;
        case TsousSection::ValeurParam:
            for (int i = 1; i <= n && !FinFichierWin; ++i) {
                const double v = valeurOuNaN();
                if (i <= MaxParametres)
                    p.ValeurParam[i] = v;
            }
            break;
        case TsousSection::TexteVar: textes(p, n); break;
        case TsousSection::TexteConst:
            for (int i = 0; i < n; ++i) {
                const QString texte = LitDonneeWin(true);
                if (FinFichierWin)
                    break;
                if (i < NbreConstTexte)
                    p.TexteConst[indexConstTexte[i]] = texte;
            }
            break;
        default: SauteLignesWin(n); break;
        }
        LitLigneWin();
    }

    // n rows of each of the file's text Variables, stored into the document's text
    // Variable of the same name.
    void textes(Tpage &p, int n)
    {
        const int colonnes = genres_.empty() ? NbreVariabTexte : int(codesTexte_.size());
        for (int k = 0; k < colonnes; ++k) {
            const CodeGrandeur code = genres_.empty() ? indexVariabTexte[k] : codesTexte_[k];
            for (int r = 0; r < n; ++r) {
                const QString texte = LitDonneeWin(true);
                if (FinFichierWin)
                    return;
                if (code != grandeurInconnue && r < NmesMaxAbsolu)
                    p.setTexteVar(code, r, texte);
            }
        }
    }
};

} // namespace

bool TFichierMesuriel::AjouteWin(const QString &NomFichier)
{
    const TlectureEnCours ajout(true);
    ErreurFichier = constmes::erDonneesFichier;
    if (!ChargeLignesWin(NomFichier)) {
        ErreurFichier = constmes::erLectureFichier;
        return false;
    }
    if (!LitEnteteWin()) {
        AfficheErreur(constmes::ErreurDuFichier(constmes::erFormatFichier, NomFichier));
        ErreurFichier.clear();
        return false;
    }
    // All or nothing: whatever section fails, the document is put back as it was, the pages
    // appended before that section included.
    const TetatAjout avant;
    Tajout a(NomFichier);
    LitLigneWin();
    try {
        while (a.ok && LigneWin.startsWith(CarSection))
            a.section();
    } catch (const std::exception &) {
        avant.restaure();
        ErreurFichier = constmes::erLectureFichier;
        return false;
    }
    if (a.refuse) {
        avant.restaure();
        ErreurFichier.clear(); // shown already
        return false;
    }
    if (a.pagesAjoutees == 0) {
        avant.restaure();
        return false;
    }
    if (a.pagesNonLues > 0) {
        PerteLimite(constmes::PagesNonLues.arg(MaxPages).arg(a.pagesNonLues));
        NoteNonStockes({.pages = a.pagesNonLues});
    }
    AjoutDansSimulation();
    AnnoncePertes();
    return true;
}
