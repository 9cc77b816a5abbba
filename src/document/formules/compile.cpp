/*
 * Builds, copies, shares, frees and inspects expression trees of Telement nodes, and writes them
 * as pgfplots plotting expressions. The constants zero, one, two, pi and j are made once by
 * InitElements and recognised by address. Uncertainty and text nodes live in a static pool until
 * LibereNoeudsPartages. Every other node counts its holders in detenteurs: PartageElement adds
 * one, RendUnique gives a writer its own copy first, and LibereArbre deletes a node only when its
 * last holder lets go. The simplifying builders fold trivial cases by comparing against the shared
 * constants, so they fold nothing before InitElements. Deep recursive walks continue on a fresh
 * stack through PileBasse and SurPileNeuve.
 */
#include "document/formules/compile.h"

#include "document/formules/affichage.h"
#include "document/formules/grandeurs.h"
#include "numerics/affichenombre.h"
#include "numerics/entiers.h"
#include "numerics/pile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

using enum CodeFonction;

// Shared constant nodes, null until InitElements. estPartage recognises them by address, so tree
// functions never count, copy or free them. CreeNombre hands out the first three for the values 0,
// 1 and 2; ElementPi is not handed out for the value pi.
Pelement ElementZero = nullptr;
Pelement ElementUn = nullptr;
Pelement ElementDeux = nullptr;
Pelement ElementPi = nullptr;
Pelement ElementJ = nullptr;

namespace {

// Uncertainty and text nodes belong to no tree: a tree and its copies share them and
// may be freed in any order. They are kept here and released with the document's shared
// nodes (their row index trees hold those), or when the program ends. A quantity's
// uncertainty node is made once: every compile asks for one per occurrence of the quantity
// (each leaf of an uncertainty), which would otherwise pile up until the document ends.
struct NoeudsPartages {
    // noeuds owns every node made by nouveauPartage. incertitudes maps a quantity to its single
    // Incert node; those nodes are also in noeuds, so the map itself owns nothing.
    std::vector<Pelement> noeuds;
    std::unordered_map<const Tgrandeur *, Pelement> incertitudes;
    // Each node's row index tree is freed before the node itself; only IncertIndicee nodes set
    // IndexLigneE. The map is emptied as well, because its entries point at the nodes just
    // deleted, and CreeIncert makes new nodes afterwards.
    void libere()
    {
        for (Pelement t : noeuds) {
            LibereArbre(t->IndexLigneE);
            delete t;
        }
        noeuds.clear();
        incertitudes.clear();
    }
    ~NoeudsPartages() { libere(); }
};

// A function-local static is built on first use and destroyed at program exit, and its destructor
// runs libere on whatever the pool still holds.
NoeudsPartages &partages()
{
    static NoeudsPartages p;
    return p;
}

Pelement nouveauPartage(CodeElement genre)
{
    auto *t = new Telement;
    t->TypeElement = genre;
    partages().noeuds.push_back(t);
    return t;
}

// Constants are recognised by address and pooled nodes by kind. A Nombre node that holds 0 but is
// not ElementZero is therefore an ordinary counted node.
bool estPartage(const Telement *t)
{
    return t == ElementZero || t == ElementUn || t == ElementDeux || t == ElementPi
           || t->TypeElement == RacineMoinsUn || t->TypeElement == Incert
           || t->TypeElement == IncertIndicee || t->TypeElement == Texte;
}

Pelement nouveau(CodeElement genre)
{
    auto *t = new Telement;
    t->TypeElement = genre;
    return t;
}

Pelement nouveauNombre(double x)
{
    Pelement t = nouveau(Nombre);
    t->Valeur = x;
    return t;
}

// The children a node owns, by its kind.
template <class F>
void pourEnfants(Telement &t, F &&f)
{
    // f receives each child slot by reference, so RendUnique can rewrite the slots in place. An
    // IncertIndicee's IndexLigneE is not visited here; the pool frees it instead.
    switch (t.TypeElement) {
    case Operateur:
        f(t.OperG);
        f(t.OperD);
        break;
    case Fonction:
        f(t.Operand);
        break;
    case IfThenElse:
        f(t.test);
        f(t.positif);
        f(t.negatif);
        break;
    case PieceWise:
        f(t.PWtest);
        f(t.PWthen);
        f(t.PWtestElse);
        break;
    case FonctionGlb:
        f(t.OperandGlb);
        f(t.OperandDer);
        f(t.OperandDebut);
        f(t.OperandFin);
        break;
    case GrandeurIndicee:
    case grandeurEuler:
        f(t.IndexLigne);
        break;
    default:
        break;
    }
}

} // namespace

// Before InitElements every value gets a fresh node. Afterwards CreeNombre(2) returns ElementDeux,
// while CreeNombre(3) returns a new counted node.
Pelement CreeNombre(double x)
{
    if (x == 0 && ElementZero) // also -0
        return ElementZero;
    if (x == 1 && ElementUn)
        return ElementUn;
    if (x == 2 && ElementDeux)
        return ElementDeux;
    return nouveauNombre(x);
}

Pelement CreeGrandeur(Tgrandeur *g)
{
    Pelement t = nouveau(Grandeur);
    t->Pvar = g;
    return t;
}

// operator[] inserts a null entry the first time a quantity is asked for. Filling it through the
// reference stores the new node in the map, so later calls for the same quantity return that node.
Pelement CreeIncert(Tgrandeur *g)
{
    Pelement &t = partages().incertitudes[g];
    if (t == nullptr) {
        t = nouveauPartage(Incert);
        t->Pvar = g;
    }
    return t;
}

// Unlike CreeIncert, each call adds a new pool node. Its index is a copy of n's, so n may be freed
// independently.
Pelement CreeIncertIndicee(Pelement n)
{
    Pelement t = nouveauPartage(IncertIndicee);
    t->Pvar = n->Pvar;
    t->Numero = n->Numero;
    t->IndexLigneE = CopieElement(n->IndexLigne);
    return t;
}

// The node takes ownership of index.
Pelement CreeGrandeurIndicee(Tgrandeur *g, Pelement index, double numero)
{
    Pelement t = nouveau(GrandeurIndicee);
    t->Pvar = g;
    t->IndexLigne = index;
    t->Numero = numero;
    return t;
}

Pelement CreeGrandeurEuler(Tgrandeur *g, Pelement index)
{
    Pelement t = nouveau(grandeurEuler);
    t->Pvar = g;
    t->IndexLigne = index;
    return t;
}

// AdresseF keeps the routine for code, so evaluation need not look it up again.
Pelement CreeFonction(CodeFonction code, Pelement arg)
{
    Pelement t = nouveau(Fonction);
    t->CodeF = code;
    t->AdresseF = RoutineFonction(code);
    t->Operand = arg;
    return t;
}

// Takes ownership of a and returns a tree the caller owns in its place.
Pelement CreeFonctionSimplifiee(CodeFonction code, Pelement a)
{
    if (a != nullptr && a->TypeElement == Fonction) {
        if (code == Carre && a->CodeF == racine) { // SQR(SQRT(x)) = x
            // x is shared before a loses a holder, so x survives even when freeing a reaches it.
            if (a->detenteurs > 1) { // the SQRT stays for its other holders
                Pelement x = PartageElement(a->Operand);
                LibereArbre(a);
                return x;
            }
            // As sole holder, only the SQRT node is deleted; its operand is handed on rather than
            // freed.
            Pelement x = a->Operand;
            delete a;
            return x;
        }
        if (code == racine && a->CodeF == Carre) { // SQRT(SQR(x)) = ABS(x)
            // The node is made unique before its code is rewritten, so its other holders keep
            // seeing SQRT(SQR(x)).
            RendUnique(a);
            a->CodeF = absolue;
            a->AdresseF = RoutineFonction(CodeFonction::absolue);
            return a;
        }
    }
    // Only the shared constants are folded. For example, SIN(ElementZero) gives ElementZero and
    // COS(ElementZero) gives ElementUn, while a separate Nombre node holding 0 is kept as a
    // function call.
    if (a != nullptr && a == ElementZero) {
        switch (code) {
        case absolue: case oppose: case Carre: case racine: case sinus: return ElementZero;
        case exponentielle: case cosinus: return ElementUn;
        default: break;
        }
    }
    if (a != nullptr && a == ElementUn) {
        switch (code) {
        case absolue: case inverse: case Carre: case racine: return ElementUn;
        default: break;
        }
    }
    return CreeFonction(code, a);
}

// Takes ownership of g and d. Only a right operand whose two children are both Nombre nodes is
// folded.
Pelement CreeOperateur(QChar op, Pelement g, Pelement d)
{
    // Fold a right operand made of two numbers: x*(2*3) becomes x*6, x^(1/2) SQRT(x).
    if (d != nullptr && d->TypeElement == Operateur && d->OperG != nullptr && d->OperD != nullptr
        && d->OperG->TypeElement == Nombre && d->OperD->TypeElement == Nombre) {
        const double a = d->OperG->Valeur;
        const double b = d->OperD->Valeur;
        double v = 0;
        bool plie = true;
        switch (d->CodeOp.unicode()) {
        case '*': v = a * b; break;
        case '+': v = a + b; break;
        case '-': v = a - b; break;
        case '/': v = a / b; break;
        case '^': v = std::pow(a, b); break;
        default: plie = false; break;
        }
        if (plie) {
            LibereArbre(d);
            // Any folded value of exactly 0.5 under '^' becomes SQRT: x^(2/4) folds 2/4 to 0.5 and
            // returns SQRT(x).
            if (v == 0.5 && op == u'^')
                return CreeFonction(racine, g);
            d = CreeNombre(v);
        }
    }
    Pelement t = nouveau(Operateur);
    t->CodeOp = op;
    t->OperG = g;
    t->OperD = d;
    return t;
}

// Tests are by address against the shared constants. '@' and '#' fold like '+' and '-', and an
// operand left out of the result is freed.
Pelement CreeOperateurSimplifie(QChar op, Pelement g, Pelement d)
{
    switch (op.unicode()) {
    case '+':
    case '@':
        if (g == ElementZero) return d;
        if (d == ElementZero) return g;
        break;
    case '-':
    case '#':
        if (g == ElementZero && d == ElementZero) return ElementZero;
        if (g == ElementZero) return CreeFonction(oppose, d);
        if (d == ElementZero) return g;
        break;
    case '*':
        if (g == ElementZero) { LibereArbre(d); return ElementZero; }
        if (g == ElementUn) return d;
        if (d == ElementZero) { LibereArbre(g); return ElementZero; }
        if (d == ElementUn) return g;
        break;
    case '/':
        if (d == ElementUn) return g;
        if (g == ElementZero) { LibereArbre(d); return ElementZero; }
        break;
    case '^':
        // d is tested before g, so 0^0 gives ElementUn.
        if (d == ElementZero) { LibereArbre(g); return ElementUn; }
        if (d == ElementUn) return g;
        if (g == ElementZero) { LibereArbre(d); return ElementZero; }
        if (g == ElementUn) { LibereArbre(d); return ElementUn; }
        break;
    default:
        break;
    }
    return CreeOperateur(op, g, d);
}

Pelement CreeIfThenElse(Pelement test, Pelement pos, Pelement neg)
{
    Pelement t = nouveau(IfThenElse);
    t->test = test;
    t->positif = pos;
    t->negatif = neg;
    return t;
}

Pelement CreePieceWise(Pelement test, Pelement alors, Pelement suite)
{
    Pelement t = nouveau(PieceWise);
    t->PWtest = test;
    t->PWthen = alors;
    t->PWtestElse = suite;
    return t;
}

Pelement CreeFonctionGlb(CodeFonctionGlb code, Pelement operandGlb, Pelement debut, Pelement fin,
                         Tgrandeur *x, Tgrandeur *y)
{
    return CreeFonctionGlbValeur(code, operandGlb, debut, fin, x, y, 0, 0);
}

Pelement CreeFonctionGlbValeur(CodeFonctionGlb code, Pelement operandGlb, Pelement debut,
                               Pelement fin, Tgrandeur *x, Tgrandeur *y, double valeur,
                               double valeurInit)
{
    Pelement t = nouveau(FonctionGlb);
    t->CodeFglb = code;
    t->OperandGlb = operandGlb;
    t->OperandDebut = debut;
    t->OperandFin = fin;
    t->varx = x;
    t->vary = y;
    t->valeurGlb = valeur;
    t->valeurInitDer = valeurInit;
    // For Position, valeur also sets modePos, as an integer, or 0 when valeur does not convert to
    // one.
    if (code == CodeFonctionGlb::Position)
        t->modePos = VersEntier<int>(valeur).value_or(0);
    return t;
}

// Makes a deep copy with a holder count of its own, except for the pooled and constant nodes,
// which are returned as they are. Rebuilding through CreeOperateur and CreeNombre can fold again:
// a plain Nombre holding 1 is copied as ElementUn.
Pelement CopieElement(Pelement t)
{
    if (t == nullptr)
        return nullptr;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return CopieElement(t); });
    switch (t->TypeElement) {
    case Operateur:
        return CreeOperateur(t->CodeOp, CopieElement(t->OperG), CopieElement(t->OperD));
    case Fonction:
        return CreeFonction(t->CodeF, CopieElement(t->Operand));
    case Nombre:
        return estPartage(t) ? t : CreeNombre(t->Valeur);
    case Grandeur:
        return CreeGrandeur(t->Pvar);
    case IfThenElse:
        return CreeIfThenElse(CopieElement(t->test), CopieElement(t->positif),
                              CopieElement(t->negatif));
    case PieceWise:
        return CreePieceWise(CopieElement(t->PWtest), CopieElement(t->PWthen),
                             CopieElement(t->PWtestElse));
    case FonctionGlb: {
        Pelement c = CreeFonctionGlbValeur(t->CodeFglb, CopieElement(t->OperandGlb),
                                           CopieElement(t->OperandDebut),
                                           CopieElement(t->OperandFin), t->varx, t->vary,
                                           t->valeurGlb, t->valeurInitDer);
        // modePos is copied explicitly, because CreeFonctionGlbValeur sets it only for Position.
        c->modePos = t->modePos;
        return c;
    }
    case GrandeurIndicee:
        return CreeGrandeurIndicee(t->Pvar, CopieElement(t->IndexLigne), t->Numero);
    case grandeurEuler:
        return CreeGrandeurEuler(t->Pvar, CopieElement(t->IndexLigne));
    case RacineMoinsUn:
    case Incert:
    case IncertIndicee:
    case Texte:
        return t;
    }
    return t;
}

// The caller becomes a holder of the result and must release it with LibereArbre. Number and
// quantity leaves are copied rather than counted.
Pelement PartageElement(Pelement t)
{
    if (t == nullptr || estPartage(t))
        return t;
    if (t->TypeElement == Nombre || t->TypeElement == Grandeur)
        return CopieElement(t); // a leaf costs no more to copy than to share
    ++t->detenteurs;
    return t;
}

// Copy-on-write: the new node takes one holder on each child, since it now points at them too. Its
// memo fields start at 0, and the original keeps its other holders, so it is not freed.
void RendUnique(Pelement &t)
{
    if (t == nullptr || estPartage(t) || t->detenteurs == 1)
        return;
    auto *propre = new Telement(*t);
    propre->detenteurs = 1;
    propre->evaluationMemo = 0;
    propre->groupeMemo = 0;
    pourEnfants(*propre, [](Pelement &e) { e = PartageElement(e); });
    --t->detenteurs;
    t = propre;
}

// The root counts as level 1 and a null tree gives 0, so x+1 gives 2. A shared subtree is measured
// along every path that reaches it.
int ProfondeurArbre(Pelement t)
{
    // By hand rather than by recursion: the tree measured may be far too deep for one.
    int profondeur = 0;
    std::vector<std::pair<Pelement, int>> aVoir;
    if (t != nullptr)
        aVoir.emplace_back(t, 1);
    while (!aVoir.empty()) {
        const auto [noeud, niveau] = aVoir.back();
        aVoir.pop_back();
        profondeur = std::max(profondeur, niveau);
        pourEnfants(*noeud, [&, niveau = niveau](Pelement &e) {
            if (e != nullptr)
                aVoir.emplace_back(e, niveau + 1);
        });
    }
    return profondeur;
}

// Children are released only when the node's last holder lets go, each child losing one holder in
// turn.
void LibereArbre(Pelement t)
{
    if (t == nullptr || estPartage(t))
        return;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { LibereArbre(t); });
    if (--t->detenteurs > 0)
        return;
    pourEnfants(*t, [](Pelement e) { LibereArbre(e); });
    delete t;
}

void LibereElement(Pelement &t)
{
    LibereArbre(t);
    t = nullptr;
}

// Only operators and functions are searched, and only ElementJ itself counts. DependDeJ also looks
// into conditionals and a column-wide function's main operand.
bool ContientJ(Pelement t)
{
    if (t == nullptr)
        return false;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return ContientJ(t); });
    switch (t->TypeElement) {
    case RacineMoinsUn: return t == ElementJ;
    case Operateur: return ContientJ(t->OperG) || ContientJ(t->OperD);
    case Fonction: return ContientJ(t->Operand);
    default: return false;
    }
}

bool DependDeJ(Pelement t)
{
    if (t == nullptr)
        return false;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return DependDeJ(t); });
    switch (t->TypeElement) {
    case RacineMoinsUn: return t == ElementJ;
    case Operateur: return DependDeJ(t->OperG) || DependDeJ(t->OperD);
    case Fonction: return DependDeJ(t->Operand);
    case IfThenElse: return DependDeJ(t->test) || DependDeJ(t->positif) || DependDeJ(t->negatif);
    case PieceWise:
        return DependDeJ(t->PWtest) || DependDeJ(t->PWthen) || DependDeJ(t->PWtestElse);
    case FonctionGlb: return DependDeJ(t->OperandGlb);
    default: return false;
    }
}

namespace {

// Whether f holds for a quantity that tree t reads: the quantity of a plain, indexed,
// recurrence or uncertainty node, those of a column-wide function (varx, vary) or a
// recurrence's initial value, in every child and in an uncertainty's row index. f sees
// addresses of quantities alive while the tree is; the walk stops at the first true.
template <class F>
bool litUneGrandeur(Pelement t, const F &f)
{
    if (t == nullptr)
        return false;
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t, &f] { return litUneGrandeur(t, f); });
    // A node's own quantity, and those of a column-wide function, are tested before its row index
    // and children.
    for (const Tgrandeur *g : {t->Pvar, t->varx, t->vary})
        if (g != nullptr && f(g))
            return true;
    bool lue = litUneGrandeur(t->IndexLigneE, f);
    // Once lue is true, the || skips the walk into the remaining children, although the lambda is
    // still called for each of them.
    pourEnfants(*t, [&](Pelement e) { lue = lue || litUneGrandeur(e, f); });
    return lue;
}

} // namespace

// f always returns false, so every quantity in the tree is visited and marked by the index of its
// name.
void CollecteDependances(Pelement t, TsetGrandeur &s)
{
    litUneGrandeur(t, [&s](const Tgrandeur *g) {
        s.set(std::size_t(IndexNom(g->nom)));
        return false;
    });
}

// The match is by address, so a different quantity with the same name does not count.
bool LitGrandeur(Pelement t, const Tgrandeur *g)
{
    return litUneGrandeur(t, [g](const Tgrandeur *lue) { return lue == g; });
}

// --- writer of plotting expressions

namespace {

// Binding strength of a written operand: 1 sum or leading minus, 2 product or
// quotient, 3 power, 4 a name, number or function call.
int niveauOperateur(QChar op)
{
    switch (op.unicode()) {
    case '+': case '-': return 1;
    case '*': case '/': return 2;
    case '^': return 3;
    default: return 4;
    }
}

// Text that starts with '-' binds like a sum. 1/(...) binds like a quotient and (...)^2 like a
// power. A value with a power of ten, such as 1.5*10^(-6), binds like a product.
int niveauTexte(Pelement t, const QString &texte)
{
    if (texte.startsWith(u'-'))
        return 1;
    if (t->TypeElement == Operateur)
        return niveauOperateur(t->CodeOp);
    if (t->TypeElement == Fonction) {
        if (t->CodeF == inverse) return 2;
        if (t->CodeF == Carre) return 3;
    }
    if ((t->TypeElement == Grandeur || t->TypeElement == Nombre) && texte.contains(u'*')) // a value with its power of ten
        return 2;
    return 4;
}

// Codes missing here return null, which makes latexFonction and so the whole expression empty.
const char *nomTrace(CodeFonction code)
{
    switch (code) {
    case absolue: return "abs";
    case signe: return "sign";
    case ArcTangente: return "atan";
    case entier: return "int";
    case entierSup: return "ceil";
    case entierInf: return "floor";
    case fractionnaire: return "frac";
    case arrondi: return "round";
    case racine: return "sqrt";
    case exponentielle: return "exp";
    case lognep: return "ln";
    case logdec: return "log10";
    case sinus: return "sin";
    case cosinus: return "cos";
    case tangente: return "tan";
    case ArcSinus: return "asin";
    case arcCosinus: return "acos";
    case CosHyper: return "cosh";
    case sinHyper: return "sinh";
    case tanHyper: return "tanh";
    default: return nullptr;
    }
}

// Parametres is searched from index 1 to MaxParametres, and the first match gives the answer.
bool estParametreInverse(const Tgrandeur *g)
{
    for (int i = 1; i <= MaxParametres; ++i)
        if (Parametres[i] == g)
            return ParamInverse[i];
    return false;
}

// A value in the plotting expression: 7 significant digits, as many as pgfplots computes
// with, so that the curve drawn is the one fitted (the digits that a parameter's uncertainty
// allows are for reading it: b = 1.496 drawn as 1.50 is another curve); a power of ten as
// "*10^(-6)". Empty for a value that is not a number.
QString valeurTrace(double v)
{
    if (!std::isfinite(v))
        return {};
    // An exponent written with E is rewritten for pgfplots: 1.5E-6 becomes 1.5*10^(-6).
    QString t = affichenombre::Generale(v, 7, 0, u'.');
    if (const qsizetype e = t.indexOf(u'E'); e >= 0)
        t = t.left(e) + QStringLiteral("*10^(") + t.mid(e + 1) + u')';
    return t;
}

// The value of an inverse parameter as the user sees it: the inverse of its current value.
QString valeurMontree(const Tgrandeur &p) { return valeurTrace(1 / p.valCourante); }

QString latexFonction(Pelement t, CodeGrandeur abscisse, const QString &exposantX)
{
    const QString arg = ElementLatex(t->Operand, abscisse, exposantX);
    if (arg.isEmpty())
        return {};
    const QString a = u'(' + arg + u')';
    switch (t->CodeF) {
    case oppose: return u'-' + a;
    case inverse: return QStringLiteral("1/") + a;
    case Carre: return a + QStringLiteral("^2");
    default: break;
    }
    const char *nom = nomTrace(t->CodeF);
    if (nom == nullptr)
        return {};
    // pgfplots takes and gives its angles in degrees.
    const bool trigo = t->CodeF == sinus || t->CodeF == cosinus || t->CodeF == tangente;
    // When the program works in radians, arguments are turned into degrees for pgfplots, so sin(x)
    // is written sin(deg(x)). Inverse functions get rad() around their result instead.
    if (trigo && !AngleEnDegre)
        return QLatin1StringView(nom) + QStringLiteral("(deg") + a + u')';
    const bool arc = t->CodeF == ArcTangente || t->CodeF == ArcSinus || t->CodeF == arcCosinus;
    if (arc && !AngleEnDegre)
        return QStringLiteral("rad(") + QLatin1StringView(nom) + a + u')';
    return QLatin1StringView(nom) + a;
}

// Other operator codes, such as '@' and '#', make the expression empty.
QString latexOperateur(Pelement t, CodeGrandeur abscisse, const QString &exposantX)
{
    const char16_t op = t->CodeOp.unicode();
    if (op != '+' && op != '-' && op != '*' && op != '/' && op != '^')
        return {};
    // A parameter fitted through its inverse holds 1/p while it is shown as p: x*(1/p)
    // is written x/p, with the value shown.
    const bool inverse = op == '*' && t->OperD->TypeElement == Grandeur
                         && estParametreInverse(t->OperD->Pvar);
    const QChar ecrit = inverse ? QChar(u'/') : t->CodeOp;
    QString g = ElementLatex(t->OperG, abscisse, exposantX);
    // The right operand is written as the shown value 1/valCourante, so a parameter holding 0.25
    // makes x*p read x/4.
    QString d = inverse ? valeurMontree(*t->OperD->Pvar) : ElementLatex(t->OperD, abscisse, exposantX);
    if (g.isEmpty() || d.isEmpty())
        return {};
    const int niveau = niveauOperateur(ecrit);
    const int ng = niveauTexte(t->OperG, g);
    const int nd = niveauTexte(t->OperD, d);
    // Parentheses wherever the written form would otherwise be read differently:
    // a-(b-c), x/(a*b), (a+b)/c and (-x)^2 included.
    if (ng < niveau || (op == '^' && ng <= 3))
        g = u'(' + g + u')';
    if (nd < niveau || op == '^' || d.startsWith(u'-')
        || (nd == niveau && (ecrit == u'-' || ecrit == u'/')))
        d = u'(' + d + u')';
    return g + ecrit + d;
}

} // namespace

// Returns empty when any part cannot be written. That covers quantities other than normal
// parameters and the abscissa, conditionals, column-wide functions and pooled nodes other than j.
// The abscissa is written as x followed by exposantX.
QString ElementLatex(Pelement t, CodeGrandeur abscisse, const QString &exposantX)
{
    if (t == nullptr)
        return {};
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([&] { return ElementLatex(t, abscisse, exposantX); });
    switch (t->TypeElement) {
    case Nombre:
        if (t == ElementPi)
            return QStringLiteral("pi");
        return valeurTrace(t->Valeur);
    case Grandeur:
        if (t->Pvar == nullptr)
            return {};
        if (t->Pvar->genreG == ParamNormal)
            return valeurTrace(t->Pvar->valCourante);
        if (abscisse >= 0 && abscisse < grandeurInconnue && grandeurs[abscisse] == t->Pvar)
            return u'x' + exposantX;
        return {};
    case RacineMoinsUn:
        return QStringLiteral("j");
    case Fonction:
        return latexFonction(t, abscisse, exposantX);
    case Operateur:
        return latexOperateur(t, abscisse, exposantX);
    default:
        return {};
    }
}

// A second call does nothing, since ElementZero is already set. The constants exist before
// CreeGrandeursSpeciales runs, and LibereNoeudsPartages never frees them.
void InitElements()
{
    if (ElementZero != nullptr)
        return;
    ElementJ = nouveau(RacineMoinsUn);
    ElementZero = nouveauNombre(0);
    ElementUn = nouveauNombre(1);
    ElementDeux = nouveauNombre(2);
    ElementPi = nouveauNombre(std::numbers::pi);
    CreeGrandeursSpeciales();
}

// Every pooled node handed out so far is deleted, so any tree still pointing at one points at
// freed memory.
void LibereNoeudsPartages()
{
    partages().libere();
}
