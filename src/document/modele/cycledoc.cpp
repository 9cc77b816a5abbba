#include "document/modele/cycledoc.h"

#include "document/formules/compile.h"
#include "document/formules/compileIncert.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "numerics/fmath.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The columns of a page are blocks of a megabyte and more, freed and made again each time a
// document is closed and another opened or a file read again. The allocator would map each
// one anew and give it back on release, and every page of memory so mapped costs a fault on
// first use, more than reading its numbers: blocks up to 32 MB are taken from the heap and up
// to 64 MB of freed memory is kept there for the next document.
void gardeMemoireLiberee()
{
#ifdef __GLIBC__
    static const bool fait = mallopt(M_MMAP_THRESHOLD, 32 << 20) && mallopt(M_TRIM_THRESHOLD, 64 << 20);
    (void)fait;
#endif
}

void AjouteNouvellePage()
{
    ++NbrePages;
    pages[NbrePages] = new Tpage;
    pages[NbrePages]->Numero = NbrePages;
    pageCourante = NbrePages;
}

// The first user quantity (from code 1) designated as `genre` of the position quantity nom.
CodeGrandeur Designee(TgenreMecanique genre, const QString &nom)
{
    for (CodeGrandeur i = 1; i < NbreGrandeurs; ++i)
        if (grandeurs[i]->GenreMecanique == genre && grandeurs[i]->nomVarPosition == nom)
            return i;
    return grandeurInconnue;
}

void Designe(CodeGrandeur c, TgenreMecanique genre, const QString &nom)
{
    if (!EstUtilisateur(c))
        return;
    grandeurs[c]->GenreMecanique = genre;
    grandeurs[c]->nomVarPosition = nom;
}

// A quantity that is not a Variable has no page column; a Variable has one on every page.
void AjusteColonnes(CodeGrandeur i)
{
    const bool variable = grandeurs[i]->genreG == Variable;
    PourChaquePage([i, variable](Tpage &p) {
        if (variable && !p.ValeurVar[i])
            p.AjouteGrandeurP(i);
        else if (!variable && p.ValeurVar[i])
            p.LibereGrandeurP(i);
    });
}

// The genre of a quantity defined by an implicit equation follows from what it depends on.
void GenreEquation(Tgrandeur &g, CodeGrandeur i)
{
    g.genreG = ConstanteGlb;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        if (g.fonct.depend.test(c) && grandeurs[c]->genreG == Constante)
            g.genreG = Constante;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        if (c != i && g.fonct.depend.test(c) && grandeurs[c]->genreG == Variable)
            g.genreG = Variable;
}

} // namespace

// --- the run

void CreeElementsPermanents()
{
    InitElements();
    const std::pair<TableauParametres *, TgenreGrandeur> tables[] = {
        {&Parametres, ParamNormal}, {&ParametresGlb, ParamGlb},
        {&ParametresDiff1, ParamDiff1}, {&ParametresDiff2, ParamDiff2}};
    for (int i = 1; i <= MaxParametres; ++i)
        for (auto [table, genre] : tables) {
            (*table)[i] = new Tgrandeur;
            (*table)[i]->init(QString(), QString(), QString(), genre);
        }
    for (int m = 1; m <= NbreIntervalles; ++m)
        for (TableauModeles *t : {&Modeles, &FonctionsSuperposees, &ModelesGlb, &FonctionsSuperposeesGlb})
            (*t)[m] = new Tmodele;
}

void DebutDocument()
{
    if (pages[0] != nullptr)
        return;
    gardeMemoireLiberee();
    InstalleAvantLiberation(OublieModelesLisant); // no model reads a freed quantity
    MinSimulation = 0;
    MaxSimulation = 1;
    CreeElementsPermanents();
    NbrePages = 0;
    NbreHarmAff = NbreHarmAffDefaut;
    TexteModele.clear();
    ListeGrandeursSauvees.clear();
    ResetDocument();
    pages[0] = new Tpage;
    pages[0]->Numero = 0;
}

void FinDocument()
{
    if (pages[0] == nullptr)
        return;
    ResetDocument();
    for (int m = 1; m <= NbreIntervalles; ++m)
        for (TableauModeles *t : {&Modeles, &FonctionsSuperposees, &ModelesGlb, &FonctionsSuperposeesGlb}) {
            delete (*t)[m];
            (*t)[m] = nullptr;
        }
    for (int i = 1; i <= MaxParametres; ++i)
        for (TableauParametres *t : {&Parametres, &ParametresGlb, &ParametresDiff1, &ParametresDiff2}) {
            delete (*t)[i];
            (*t)[i] = nullptr;
        }
    for (CodeGrandeur c = MaxGrandeurs; c < grandeurInconnue; ++c) {
        if (c >= cFrequence)
            delete grandeurs[c]; // the special quantities; below them, parameter slots
        grandeurs[c] = nullptr;
    }
    grandeurProvisoire = nullptr;
    delete pages[0];
    pages[0] = nullptr;
    LibereNoeudsPartages();
    // The shared nodes last: freeing a tree compares its nodes with them.
    for (Pelement *e : {&ElementZero, &ElementUn, &ElementDeux, &ElementPi, &ElementJ}) {
        delete *e;
        *e = nullptr;
    }
    TexteModele.clear();
    NomFichierDonnees.clear();
    nomGrandeurTri.clear();
    MessageErreurCalcul.clear();
    MessageErreurCompile.clear();
}

// --- the document

void ResetDocument()
{
    nomGrandeurTri.clear();
    indexTri = 0;
    for (int p = 1; p <= MaxPages; ++p) {
        delete pages[p];
        pages[p] = nullptr;
    }
    NbrePages = 0;
    pageCourante = 0;
    ListeGrandeursSauvees.clear();
    OublieModeles(); // their trees point at the quantities freed here
    for (CodeGrandeur i = 0; i < MaxGrandeurs; ++i) {
        delete grandeurs[i];
        grandeurs[i] = nullptr;
    }
    NbreGrandeurs = 0;
    VideIndexGrandeurs();
    TexteModele.clear();
    EffaceParametres();
    NbreModele = 0;
    NbreFonctionSuperposee = 0;
    if (grandeurs[cFrequence] != nullptr)
        grandeurs[cFrequence]->nom = QStringLiteral("f");
    while (!PileSauvegarde.empty()) {
        PileSauvegarde.back()->Libere();
        PileSauvegarde.pop_back();
    }
}

bool AjoutePage()
{
    if (NbrePages >= MaxPages)
        return false;
    if (NbrePages > 0 && pages[NbrePages]->nmes() == 0) {
        pageCourante = NbrePages;
        return true;
    }
    AjouteNouvellePage();
    return true;
}

bool NouvellePage()
{
    if (NbrePages >= MaxPages)
        return false;
    AjouteNouvellePage();
    return true;
}

// --- velocity and acceleration

namespace {

// The derivative of the user quantity g over the first one (the time), when it exists.
CodeGrandeur deriveeTemporelle(CodeGrandeur g)
{
    if (!EstUtilisateur(g) || NbreGrandeurs == 0)
        return grandeurInconnue;
    return DeriveeGrandeur(*grandeurs[g], *grandeurs[0], false, false);
}

} // namespace

CodeGrandeur GrandeurVitesse(const QString &nom)
{
    if (const CodeGrandeur v = Designee(gm_vitesse, nom); v != grandeurInconnue)
        return v;
    const CodeGrandeur v = deriveeTemporelle(IndexNomGrandeur(nom));
    Designe(v, gm_vitesse, nom);
    return v;
}

CodeGrandeur GrandeurAcceleration(const QString &nom)
{
    if (const CodeGrandeur a = Designee(gm_acceleration, nom); a != grandeurInconnue)
        return a;
    const CodeGrandeur a = deriveeTemporelle(deriveeTemporelle(IndexNomGrandeur(nom)));
    Designe(a, gm_acceleration, nom);
    return a;
}

// --- full compilation

void SupprimeGrandeursCalculees()
{
    ParamModeleUtilise = false;
    TsetGrandeur retirees;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        const TgenreCalcul c = grandeurs[i]->fonct.genreC;
        retirees.set(std::size_t(i), c != g_experimentale && c != g_texte);
    }
    OublieModelesLisant(retirees);
    int gardees = 0;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        const TgenreCalcul c = grandeurs[i]->fonct.genreC;
        if (c != g_experimentale && c != g_texte)
            continue;
        EchangeGrandeurs(gardees, i);
        ++gardees;
    }
    for (CodeGrandeur i = NbreGrandeurs - 1; i >= gardees; --i) {
        PourChaquePage([i](Tpage &p) { p.LibereGrandeurP(i); });
        MemoriseGrandeur(i); // the list owns it from now on
        grandeurs[i] = nullptr;
    }
    NbreGrandeurs = gardees;
    MajIndexGrandeurs();
    if (NbreGrandeurs > 0 && grandeurs[cDeltaT] != nullptr) {
        Tgrandeur &dt = *grandeurs[cDeltaT];
        dt.nom = QStringLiteral("Δ") + grandeurs[0]->nom;
        dt.imposeNomUnite(grandeurs[0]->nomUnite());
        dt.fonct.expression = constmes::sigIntervalleTemps;
    }
}

void ChangeUniteAngle(bool degre)
{
    if (AngleEnDegre == degre)
        return;
    AngleEnDegre = degre;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        DeriveeSolve(g.fonct);
        if (g.fonct.genreC == g_fonction && g.IncertCalc.calcul != nullptr)
            CalculeIncertitude(g.fonct, g.IncertCalc.calcul);
        if (!g.UniteDonnee && g.fonct.genreC != g_experimentale)
            g.setRadianDegre(); // a unit the compiler found: rad or °
    }
}

void MajGrandeurs()
{
    // The angle unit first: the uncertainty trees built below hold its conversion.
    bool radian = false;
    bool degre = false;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i]->UniteDonnee) {
            radian = radian || grandeurs[i]->sansDim == tuRadian;
            degre = degre || grandeurs[i]->sansDim == tuDegre;
        }
    if (radian != degre)
        ChangeUniteAngle(degre);
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur &g = *grandeurs[i];
        g.indexG = i;
        if (!g.UniteDonnee)
            g.SetUnite();
        if (g.fonct.genreC == g_equation)
            GenreEquation(g, i);
        AjusteColonnes(i);
        if (g.fonct.genreC == g_experimentale && !g.IncertCalc.expression.isEmpty())
            g.CompileIncertitude();
        if (g.fonct.genreC == g_fonction)
            CalculeIncertitude(g.fonct, g.IncertCalc.calcul);
        g.fonct.SetDependF();
    }
    MajIndexGrandeurs();
    AffecteGrandeurTri();
    RecalculToutesPages();
}
