/*
 * Keeps the quantity table `grandeurs` and the per-page storage in step, and answers the formula
 * engine's questions about pages. Adding, removing or exchanging a quantity first changes every
 * page through PourChaquePage, then the table, then calls MajIndexGrandeurs, so a code always
 * names the same storage slot on each page. The quantity objects read the current page's values,
 * so anything that adds storage reloads it with ChargeDepuisPageCourante. DeriveeGrandeur and
 * GrandeurInitiale find or make the quantities behind dy/dx and y0.
 */
#include "document/modele/registre.h"

#include "document/modele/pages.h"

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// Pages are numbered from 1, and a number in range can still hold an empty slot.
bool estPage(int p)
{
    return p >= 1 && p <= NbrePages && pages[p] != nullptr;
}

} // namespace

// --- the table and the storage

void ChargeDepuisPageCourante(CodeGrandeur code)
{
    const Tpage *p = PageCourante();
    // With no current page the quantity keeps whatever it held.
    if (p == nullptr)
        return;
    Tgrandeur &g = *grandeurs[code];
    // Genres other than Variable and Constante are left unchanged.
    if (g.genreG == Variable) {
        g.valeur = p->ValeurVar[code];
        g.ValIncert = p->IncertVar[code];
    } else if (g.genreG == Constante) {
        g.valCourante = p->ValeurConst[code];
        g.IncertCourante = p->IncertConst[code];
    }
}

CodeGrandeur AjouteGrandeur(Tgrandeur *g)
{
    // On failure the caller still owns g; AjouteExperimentale and DeriveeGrandeur delete it.
    if (g == nullptr || NbreGrandeurs >= MaxGrandeurs)
        return grandeurInconnue;
    // A new quantity is always appended, taking the first free code.
    const CodeGrandeur code = NbreGrandeurs;
    grandeurs[code] = g;
    // Every page gets storage before the count grows, so ChargeDepuisPageCourante below finds a
    // column to read.
    PourChaquePage([code](Tpage &p) { p.AjouteGrandeurP(code); });
    ++NbreGrandeurs;
    ChargeDepuisPageCourante(code);
    MajIndexGrandeurs();
    return code;
}

CodeGrandeur AjouteExperimentale(const QString &nom, TgenreGrandeur genre)
{
    const CodeGrandeur code = IndexNom(nom);
    // A name already in use is reused only with the same genre; otherwise a new quantity is made.
    if (code < MaxGrandeurs && grandeurs[code]->genreG == genre)
        return code;
    auto *g = new Tgrandeur;
    g->init(nom, QString(), QString(), genre);
    g->fonct.genreC = g_experimentale;
    const CodeGrandeur nouveau = AjouteGrandeur(g);
    // AjouteGrandeur did not take g, so it is freed here.
    if (nouveau == grandeurInconnue)
        delete g;
    return nouveau;
}

void RetireGrandeur(CodeGrandeur code)
{
    // Only user quantities can be removed; anything else is silently ignored.
    if (!EstUtilisateur(code))
        return;
    // Page storage is shifted before the table, so both keep the same codes.
    PourChaquePage([code](Tpage &p) { p.SupprimeGrandeurP(code); });
    MemoriseGrandeur(code);
    // Codes above `code` move down by one, keeping the table contiguous; the Tgrandeur object
    // itself is not deleted here.
    for (CodeGrandeur i = code; i < NbreGrandeurs - 1; ++i)
        grandeurs[i] = grandeurs[i + 1];
    --NbreGrandeurs;
    grandeurs[NbreGrandeurs] = nullptr;
    MajIndexGrandeurs();
}

void EchangeGrandeurs(CodeGrandeur a, CodeGrandeur b)
{
    if (a == b)
        return;
    // The storage always goes with its quantity, whatever the first one is: a global
    // constant has none of its own, but the quantity it is exchanged with does.
    std::swap(grandeurs[a], grandeurs[b]);
    PourChaquePage([a, b](Tpage &p) { p.TransfereVariabP(a, b); });
    MajIndexGrandeurs();
}

void EchangeParametres(CodeParam a, CodeParam b)
{
    if (a == b)
        return;
    // Everything a page keeps of a parameter goes with it, not its value alone.
    PourChaquePage([a, b](Tpage &p) {
        std::swap(p.ValeurParam[a], p.ValeurParam[b]);
        std::swap(p.incertParam[a], p.incertParam[b]);
        std::swap(p.EcartTypeParam[a], p.EcartTypeParam[b]);
        std::swap(p.StudentParam[a], p.StudentParam[b]);
        std::swap(p.nomParam[a], p.nomParam[b]);
    });
    std::swap(Parametres[a], Parametres[b]);
}

double OrdreDeGrandeur(const Tgrandeur &grandeur)
{
    double ordre = NaN;
    // The search stops at the first same-unit quantity that yields a number. A match without data,
    // such as no page, no rows or no column, or whose sum is NaN, lets the search go on.
    for (CodeGrandeur i = 0; i < NbreGrandeurs && std::isnan(ordre); ++i) {
        const Tgrandeur &g = *grandeurs[i];
        if (!g.UniteEgale(grandeur))
            continue;
        switch (g.genreG) {
        case Variable: {
            const Tpage *p = PageCourante();
            if (p == nullptr || p->nmes() == 0 || !p->ValeurVar[i])
                break;
            double somme = 0;
            for (int r = 0; r < p->nmes(); ++r)
                somme += std::abs((*p->ValeurVar[i])[r]);
            // Example: rows 2, -4 and 6 give (2+4+6)/3 = 4.
            ordre = somme / p->nmes();
            break;
        }
        case Constante: {
            if (NbrePages == 0)
                break;
            double somme = 0;
            for (int p = 1; p <= NbrePages; ++p)
                somme += std::abs(pages[p]->ValeurConst[i]);
            ordre = somme / NbrePages;
            break;
        }
        case ConstanteGlb:
            // A global constant gives its value as it stands, sign included.
            ordre = g.valCourante;
            break;
        default:
            break;
        }
    }
    return std::isnan(ordre) ? 1.0 : ordre;
}

// --- quantities made on demand

void DefinitDerivee(Tgrandeur &k, Tgrandeur &y, Tgrandeur &x)
{
    k.AdUnite('-', y, x);
    k.fonct.expression = QStringLiteral("d(") + y.nom + QStringLiteral(")/d(") + x.nom + u')';
    // The old calculation tree is released before a new one replaces it.
    LibereElement(k.fonct.calcul);
    k.fonct.calcul = CreeFonctionGlb(CodeFonctionGlb::Derivee, nullptr, nullptr, nullptr, &x, &y);
    // The dependencies are rebuilt from scratch. Only x and y are set, and only when their names
    // are in the table.
    k.fonct.depend.reset();
    for (const Tgrandeur *g : {&x, &y})
        if (const CodeGrandeur c = IndexNom(g->nom); c != grandeurInconnue)
            k.fonct.depend.set(c);
}

CodeGrandeur DeriveeGrandeur(Tgrandeur &y, Tgrandeur &x, bool calculer, bool creer)
{
    // A derivative already defined on these very x and y objects is reused first.
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur &g = *grandeurs[i];
        const Pelement t = g.fonct.calcul;
        if (g.fonct.genreC == g_derivee && t != nullptr && t->TypeElement == FonctionGlb
            && t->CodeFglb == CodeFonctionGlb::Derivee && t->vary == &y && t->varx == &x)
            return i;
    }
    // If y is named v, the derivative is named v'.
    const QString nom = y.nom + u'\'';
    const CodeGrandeur trouve = IndexNomGrandeur(nom);
    if (trouve != grandeurInconnue) {
        Tgrandeur &g = *grandeurs[trouve];
        // A user Variable of that name still in g_forward state becomes the derivative. Any other
        // quantity with the name is returned as it is.
        if (EstUtilisateur(trouve) && g.genreG == Variable && g.fonct.genreC == g_forward) {
            g.fonct.genreC = g_derivee;
            DefinitDerivee(g, y, x);
        }
        return trouve;
    }
    if (!creer)
        return grandeurInconnue;
    auto *g = new Tgrandeur;
    g->init(nom, QString(), QString(), Variable);
    g->fonct.genreC = g_derivee;
    const CodeGrandeur code = AjouteGrandeur(g);
    if (code == grandeurInconnue) {
        delete g;
        return code;
    }
    DefinitDerivee(*g, y, x);
    // Each page either computes the new column now or is only marked modified.
    PourChaquePage([code, calculer](Tpage &p) {
        if (calculer)
            p.calcColonneP(code, false);
        else
            p.ModifiedP = true;
    });
    if (Tpage *p = PageCourante())
        p->affecteVariableP(false);
    return code;
}

CodeGrandeur GrandeurInitiale(Tgrandeur &y, Pelement noeud, bool commeParametre, bool crochets)
{
    CodeGrandeur code = grandeurInconnue;
    // Code 0 is skipped. A quantity marked gm_initial for y wins over any name match.
    for (CodeGrandeur i = 1; i < NbreGrandeurs && code == grandeurInconnue; ++i)
        if (grandeurs[i]->GenreMecanique == gm_initial && grandeurs[i]->nomVarPosition == y.nom)
            code = i;
    QString nom = y.nom + QStringLiteral("[0]");
    if (code == grandeurInconnue)
        code = IndexNom(nom);
    if (code == grandeurInconnue) {
        // Without crochets, a quantity created below is named y0, for example x0; with crochets it
        // is named x[0].
        nom = y.nom + u'0';
        code = IndexNom(nom);
    }
    if (code == grandeurInconnue && crochets) {
        nom = y.nom + QStringLiteral("[0]");
        code = IndexNom(nom);
    }
    if (code == grandeurInconnue) {
        if (commeParametre) {
            // A parameter object must already exist in the next slot; the parameter count grows
            // only then.
            if (NbreParam >= MaxParametres || Parametres[NbreParam + 1] == nullptr)
                return grandeurInconnue;
            ++NbreParam;
            Parametres[NbreParam]->nom = nom;
            code = IndexParam(NbreParam);
        } else {
            code = AjouteExperimentale(nom, Constante);
            if (code == grandeurInconnue)
                return grandeurInconnue;
        }
        Tgrandeur &g = *grandeurs[code];
        // A newly made initial value takes y's unit, marked as not given by the user.
        g.RecopieUnite(y);
        g.UniteDonnee = false;
    }
    if (noeud != nullptr)
        noeud->varx = grandeurs[code];
    return code;
}

// --- what the formula engine reads of the pages

int NombrePages()
{
    return NbrePages;
}

void ChargeConstantesPage(int p)
{
    pages[p]->affecteConstParam();
}

double ConstantePage(int p, CodeGrandeur code, bool incertitude)
{
    // Page numbers outside 1..NbrePages, or empty slots, give NaN rather than reading past the
    // table.
    if (!estPage(p))
        return NaN;
    return incertitude ? pages[p]->IncertConst[code] : pages[p]->ValeurConst[code];
}

double ParametrePage(int p, CodeParam k, bool incertitude)
{
    if (!estPage(p))
        return NaN;
    return incertitude ? pages[p]->incertParam[k] : pages[p]->ValeurParam[k];
}
