// Fuzz target of the formula compiler. The first byte chooses the entry, the rest is the
// text (UTF-8), on a small fixed document (t, x and y on two pages of eight rows, constants
// k and c valued on each page):
//   0 the expressions memo, line by line; once it compiled, every page is computed again
//     and each computed quantity is differentiated with respect to t and evaluated on
//     every row;
//   1 the model text of a page, built for its fit when it compiles;
//   2 the global model text across pages, likewise;
//   3 a number as typed (GetFloat);
//   4 a unit as typed.
// A refused text comes with its message, no exception leaves the compiler, and a tree too
// deep is refused ("Expression trop compliquée") before the machine's stack runs out.
#include "app/expressions.h"
#include "document/formules/compileDerivee.h"
#include "document/formules/evalue.h"
#include "document/modele/modeles.h"
#include "modelling/hoteModele.h"
#include "modelling/modeleGlb.h"
#include "modelling/modeleNum.h"
#include "numerics/saisienombre.h"
#include "numerics/uniteker.h"

#include "cibles.h"
#include "essai.h"

#include <vector>

namespace {

// The memo's lines in a list.
class TlignesListe final : public TlignesMemo
{
public:
    explicit TlignesListe(QStringList lignes) : lignes_(std::move(lignes)) {}
    int Nombre() const override { return int(lignes_.size()); }
    QString Ligne(int i) const override { return lignes_.at(i); }
    void Remplace(int i, const QString &ligne) override { lignes_[i] = ligne; }
    void Insere(int i, const QString &ligne) override { lignes_.insert(i, ligne); }
    void Supprime(int i) override { lignes_.removeAt(i); }

private:
    QStringList lignes_;
};

// A graph host without a graph: it keeps what the engine sets.
class THoteEssai final : public THoteModele
{
public:
    TetatsModele EtatModele() const override { return etat; }
    void SetEtatModele(TetatsModele e) override { etat = e; }
    void ModeleModifie() override {}
    TcoordonneeModele Coordonnee(int) const override { return {}; }
    void ImposeCoordonnees(const std::vector<TcoordonneeModele> &) override {}
    CodeGrandeur AbscisseMonde() const override { return grandeurInconnue; }
    bool Extrapole() const override { return false; }
    void PassageEnRadian(bool) override { AngleEnDegre = false; }
    TetatsModele etat;
};

CodeGrandeur t_ = 0;

void petitDocument()
{
    t_ = AjouteExperimentale(QStringLiteral("t"), Variable);
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    const CodeGrandeur y = AjouteExperimentale(QStringLiteral("y"), Variable);
    const CodeGrandeur k = AjouteExperimentale(QStringLiteral("k"), Constante);
    const CodeGrandeur c = AjouteExperimentale(QStringLiteral("c"), Constante);
    for (int p = 1; p <= 2; ++p) {
        NouvellePage();
        Tpage &page = *pages[pageCourante];
        page.SetNmes(8);
        page.ValeurConst[k] = 1.5 * p;
        page.ValeurConst[c] = p;
        for (int i = 0; i < 8; ++i) {
            (*page.ValeurVar[t_])[i] = 0.1 * i;
            (*page.ValeurVar[x])[i] = p * (i - 3);
            (*page.ValeurVar[y])[i] = i % 3 == 0 ? 0 : 1.0 / (i - p);
        }
    }
    MajIndexGrandeurs();
}

// Every row of every page: the derivative's values, row by row and by columns.
void evalueDerivee(Pelement d)
{
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage &page = *pages[p];
        pageCourante = p;
        page.affecteConstParam();
        page.affecteVariableP(false);
        std::vector<double> v(std::size_t(page.nmes()));
        EvalueColonneOuNaN(d, page.nmes(), v.data());
        for (int i = 0; i < page.nmes(); ++i) {
            affecteLigne(i);
            EvalueOuNaN(d);
        }
    }
}

void memo(const QStringList &lignes)
{
    TlignesListe memo(lignes);
    SupprimeGrandeursCalculees();
    MessageErreurCompile.clear();
    RangeLignes(memo);
    bool compile = true;
    for (int i = 0; i < memo.Nombre() && compile; ++i) {
        TerreurLigne erreur;
        compile = CompileLigne(memo, i, erreur);
        Exige(compile || !MessageErreurCompile.isEmpty(), "ligne refusée sans message");
    }
    MajGrandeurs();
    if (!compile)
        return;
    AnnoteLignes(memo);
    RecalculToutesPages();
    VerifieLimites();
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        Pelement arbre = grandeurs[c]->fonct.calcul;
        if (arbre == nullptr || grandeurs[c]->fonct.genreC == g_experimentale)
            continue;
        try {
            Pelement d = DeriveeElement(arbre, grandeurs[t_]);
            evalueDerivee(d);
            LibereArbre(d);
        } catch (const Exception &) {
            // a derivative the program cannot build is refused with its message
        }
    }
}

void modelePage(const QStringList &lignes)
{
    THoteEssai hote;
    const TgardeHoteModele installe(&hote);
    TmodeleNum moteur;
    NbreModele = NbreFonctionSuperposee = NbreParam = 0;
    pageCourante = 1;
    pages[pageCourante]->VerifIntervalles();
    MessageErreurCompile.clear();
    const size_t vus = DialoguesEssai().vus.size();
    int pos = 0, lon = 0;
    if (moteur.CompileModele(lignes, pos, lon))
        moteur.ConstruitModele();
    else
        Exige(!MessageErreurCompile.isEmpty() || DialoguesEssai().vus.size() > vus, "modèle refusé sans message");
    moteur.LibereDerivees();
}

void modeleGlobal(const QStringList &lignes)
{
    THoteEssai hote;
    TmodeleGlb glb{hote};
    MessageErreurCompile.clear();
    const size_t vus = DialoguesEssai().vus.size();
    int pos = 0, lon = 0;
    if (glb.CompileModele(lignes, pos, lon)) {
        glb.verifGraphe = false;
        glb.ConstruitModele();
    } else {
        Exige(!MessageErreurCompile.isEmpty() || DialoguesEssai().vus.size() > vus, "modèle global refusé sans message");
    }
    glb.LibereDerivees();
}

void nombre(const QString &texte)
{
    try {
        GetFloat(texte);
    } catch (const EGetFloatError &) {
    }
}

void unite(const QString &texte)
{
    Tunite u;
    LitUniteSaisie(u, texte);
    try {
        u.setNomUnite(texte);
        u.getUniteLatex();
        u.formatValeurEtUnite(1.5e-3);
    } catch (const EUniteError &) {
    }
}

} // namespace

int EssaiFormule(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("formule");
    if (taille == 0 || !PrepareEssai(nom, donnees, 0))
        return 0;
    const QString texte = QString::fromUtf8(reinterpret_cast<const char *>(donnees) + 1, qsizetype(taille - 1));
    const QStringList lignes = texte.split(u'\n');
    petitDocument();
    try {
        switch (donnees[0] % 5) {
        case 0: memo(lignes); break;
        case 1: modelePage(lignes); break;
        case 2: modeleGlobal(lignes); break;
        case 3: nombre(texte); break;
        default: unite(texte); break;
        }
    } catch (...) {
        Exige(false, "une exception sort du compilateur");
    }
    return 0;
}

CIBLE_FUZZ(EssaiFormule)
