/*
 * Turns a formula's text into an expression tree by recursive descent. compileF builds a
 * Tanalyseur whose grammar rules each push the node they build on a fixed operand stack and pop
 * the operands they combine, leaving one tree for Compile to return. The set permis limits the
 * quantity codes a name may resolve to, and some rules widen it, mostly only while they read their
 * arguments; f.depend collects the codes the tree reads. Every error throws ECompile, which
 * compileF catches to restore the parameter counts. Differential equations and recurrences
 * (ordreEqua 1, 2 or −1) get their derivative and initial-value quantities before parsing, and
 * equations are wrapped afterwards.
 */
#include "document/formules/analyseur.h"

#include "document/formules/compileComplexe.h"
#include "document/formules/document.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/formules/nomsFonctions.h"
#include "document/reglagesAjustement.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/pile.h"
#include "numerics/saisienombre.h"

#include <cmath>
#include <utility>

using enum CodeFonction;
using namespace constmes;

namespace {

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool estComparaison(QChar op)
{
    return op == u'<' || op == u'>' || op == u'=' || op == QChar(0x2264) || op == QChar(0x2265);
}

} // namespace

// The lookup tries the user quantities first, then the parameters by slot, then the special codes
// cFrequence to cNpoints.
CodeGrandeur CodeDeGrandeur(const Tgrandeur *g)
{
    if (g == nullptr)
        return grandeurInconnue;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i] == g)
            return i;
    for (int i = 1; i <= MaxParametres; ++i)
        if (Parametres[i] == g)
            return IndexParam(i);
    for (CodeGrandeur i = cFrequence; i <= cNpoints; ++i)
        if (grandeurs[i] == g)
            return i;
    return grandeurInconnue;
}

namespace {

Tgrandeur *grandeurDeCode(CodeGrandeur code)
{
    // This is the inverse of CodeDeGrandeur: a parameter code maps to its Parametres slot, any
    // other code in 0..grandeurInconnue−1 indexes grandeurs, and anything else gives null.
    const int p = NumeroParam(code);
    if (p != grandeurInconnue)
        return Parametres[p];
    return code >= 0 && code < grandeurInconnue ? grandeurs[code] : nullptr;
}

bool existeGrandeurI()
{
    return IndexNomGrandeur(QStringLiteral("i")) < MaxGrandeurs;
}

} // namespace

// --- compilation

bool Tfonction::compileF(int &posErreur, int &LongErreur, bool Ajuste, int ordreEqua)
{
    // An empty formula compiles to no tree and counts as evaluated row by row. For a first- or
    // second-order equation, y's derivatives against the document's first quantity are still found
    // or created, so the quantity stays a system.
    if (expression.isEmpty()) {
        posErreur = 0;
        LongErreur = 1;
        LibereElement(calcul);
        depend.reset();
        genreC = g_forward;
        if ((ordreEqua == 1 || ordreEqua == 2) && addrY != nullptr && NbreGrandeurs > 0) {
            Tgrandeur &x = *grandeurs[0];
            addrYp = grandeurDeCode(DeriveeGrandeur(*addrY, x, Ajuste, true));
            if (ordreEqua == 2 && addrYp != nullptr)
                addrYp2 = grandeurDeCode(DeriveeGrandeur(*addrYp, x, Ajuste, true));
            isSysteme = true;
        }
        MessageErreurCompile.clear();
        return true;
    }
    // New names raise these counts while parsing, so they are saved first.
    const int NbreParamAvant = NbreParam;
    const int NbreParamGlbAvant = NbreParamGlb;
    try {
        Tanalyseur analyseur(*this, posErreur, LongErreur, Ajuste, ordreEqua);
        // Compile frees the previous tree before parsing. On ECompile, the analyser's destructor
        // frees every partial tree still on its stack.
        calcul = analyseur.Compile();
        return true;
    } catch (const ECompile &e) {
        MessageErreurCompile = e.Message;
        NbreParam = NbreParamAvant; // the parameters this formula created are forgotten
        NbreParamGlb = NbreParamGlbAvant;
        LibereElement(calcul);
        return false;
    }
}

Tanalyseur::Tanalyseur(Tfonction &f, int &posErreur, int &LongErreur, bool Ajuste, int ordreEqua)
    : f(f), sc(f.expression, posErreur, LongErreur), Ajuste(Ajuste), ordreEqua(ordreEqua)
{
}

Tanalyseur::~Tanalyseur()
{
    for (int i = 0; i < nbrePile; ++i)
        LibereArbre(pile[i]);
}

Pelement Tanalyseur::Compile()
{
    LibereElement(f.calcul);
    // The allowed codes start from depend as the caller left it; depend is then cleared so that it
    // collects only what this text reads.
    permis = f.depend;
    // The time step is a name only in simulation acquisition, and the row index only when no
    // quantity is named i; the row count is always allowed.
    if (ModeAcquisition == AcqSimulation)
        permis.set(cDeltaT);
    if (!existeGrandeurI())
        permis.set(cIndice);
    permis.set(cNpoints);
    f.depend.reset();
    f.genreC = g_forward;

    sc.LitCaractere();
    suivant();
    debutFormule = sc.posErreur;
    if (sc.token.isEmpty())
        erreur(erExpressionVide);
    prepareEquations();
    expression();
    // A unit may follow after "_"; anything else left over is an error.
    if (!sc.token.isEmpty() || (sc.position <= sc.longueur && sc.texte[sc.position - 1] != u'_'))
        erreur(erSyntaxe);
    // When every rule balanced its pushes and pops, exactly one tree remains; an empty stack
    // raises an internal error in depile.
    Parbre arbre(depile());
    // A chain of operators (x+x+...+x, pasted) fills no stack of the parser, yet makes a
    // tree as deep as it is long: refused at the formula's end, before any walk runs on it.
    if (ProfondeurArbre(arbre.get()) > ProfondeurMaxArbre)
        erreur(erExpressionTropCompliquee);
    if (complexe) {
        // After a j was read, EnReel rewrites the tree; a j still present after that is refused as
        // a non-real result.
        Parbre reel(EnReel(arbre.get()));
        arbre = std::move(reel);
        if (ContientJ(arbre.get()))
            erreur(erResultatReel);
    }
    Pelement t = enveloppeEquation(arbre.release());
    // Parameter objects are copied into the grandeurs slots after 100 and after 111 only once
    // parsing is over, since nouveauParametreGlb may have swapped them between slots.
    for (int i = 1; i <= MaxParametres; ++i) {
        grandeurs[100 + i] = Parametres[i];
        grandeurs[111 + i] = ParametresGlb[i];
    }
    return t;
}

// --- differential equations and recurrences

CodeGrandeur Tanalyseur::valeurInitiale(Tgrandeur &y, Tgrandeur *&initiale)
{
    initiale = nullptr;
    // A found or created initial-value quantity becomes a dependency and is returned through
    // initiale; otherwise initiale stays null.
    const CodeGrandeur code = GrandeurInitiale(y, nullptr, Ajuste, false);
    if (code != grandeurInconnue) {
        f.depend.set(code);
        initiale = grandeurDeCode(code);
    }
    return code;
}

void Tanalyseur::prepareEquations()
{
    Tgrandeur *y = f.addrY;
    // Order 0 is a plain formula. Order −1, a recurrence, only needs the initial value of y.
    if (ordreEqua == 0 || y == nullptr)
        return;
    if (ordreEqua == -1) {
        Tgrandeur *initiale = nullptr;
        valeurInitiale(*y, initiale);
        return;
    }
    // y, y' (and y'') may be named in the equation
    const CodeGrandeur codeY = CodeDeGrandeur(y);
    if (codeY != grandeurInconnue)
        permis.set(codeY);
    // Derivatives are taken against the document's first quantity and created when missing; each
    // one found becomes a name the equation may use.
    auto derivee = [this](Tgrandeur &g) -> Tgrandeur * {
        if (NbreGrandeurs == 0)
            return nullptr;
        const CodeGrandeur code = DeriveeGrandeur(g, *grandeurs[0], Ajuste, true);
        if (code == grandeurInconnue)
            return nullptr;
        permis.set(code);
        return grandeurDeCode(code);
    };
    f.addrYp = derivee(*y);
    if (ordreEqua == 2 && f.addrYp != nullptr)
        f.addrYp2 = derivee(*f.addrYp);
    // A fit that does not adjust the origin lets y's data stand for its initial value.
    if (Ajuste && !ReglagesAjustement.AjusteOrigine)
        initialeY = y;
    else
        valeurInitiale(*y, initialeY);
    if (ordreEqua == 2 && f.addrYp != nullptr)
        valeurInitiale(*f.addrYp, initialeYp);
}

Pelement Tanalyseur::enveloppeEquation(Pelement t)
{
    // The equation's tree becomes the operand of an EquaDiff node that also holds the
    // initial-value quantities; recurrences and plain formulas are returned unchanged.
    if (ordreEqua == 1)
        return CreeFonctionGlb(CodeFonctionGlb::EquaDiff1, t, nullptr, nullptr, initialeY, nullptr);
    if (ordreEqua == 2)
        return CreeFonctionGlb(CodeFonctionGlb::EquaDiff2, t, nullptr, nullptr, initialeY, initialeYp);
    return t;
}

// --- operand stack and tokens

void Tanalyseur::empile(Pelement t)
{
    // The node is not on the stack yet, so it is freed here; the destructor would never reach it.
    if (nbrePile >= TaillePile) {
        LibereArbre(t);
        erreur(erExpressionTropCompliquee);
    }
    pile[nbrePile++] = t;
}

Pelement Tanalyseur::depile()
{
    // An empty stack means a rule popped more than it pushed, hence an internal error rather than
    // a syntax one.
    if (nbrePile == 0)
        erreur(erInterne);
    Pelement t = pile[--nbrePile];
    pile[nbrePile] = nullptr;
    return t;
}

void Tanalyseur::erreur(const QString &message) const
{
    throw ECompile(message);
}

void Tanalyseur::attend(QStringView s, const QString &message)
{
    if (!tokenEst(s))
        erreur(message);
    suivant();
}

void Tanalyseur::ouvre()
{
    attend(u"(", erManqueParOuvrante);
}

void Tanalyseur::ferme()
{
    attend(u")", erManqueParFermante);
}

void Tanalyseur::separateur()
{
    if (!estSeparateur())
        erreur(erManqueVirgule);
    suivant();
}

// --- grammar

bool Tanalyseur::comparaison()
{
    expression();
    // The left side is read first; without a comparison operator it stays alone on the stack and
    // false is returned.
    const QChar op = sc.OperateurToken(dansTest);
    if (!estComparaison(op))
        return false;
    // The operator's place is kept so that pieceWise can point its error at it.
    posOperateur = sc.posErreur;
    longOperateur = sc.LongErreur;
    suivant();
    expression();
    Pelement d = depile();
    Pelement g = depile();
    empile(CreeOperateur(op, g, d));
    return true;
}

bool Tanalyseur::testComparaison()
{
    // Both flags are restored afterwards, so a test nested in another leaves the outer state as it
    // was; during the test the scanner accepts texts.
    const bool testAvant = dansTest;
    const bool texteAvant = sc.textePermis;
    dansTest = true;
    sc.textePermis = true;
    const bool operateur = comparaison();
    dansTest = testAvant;
    sc.textePermis = texteAvant;
    return operateur;
}

void Tanalyseur::expression()
{
    // A leading plus is skipped. A leading minus wraps the first term only, so -a*b becomes
    // OPP(a*b) and -a+b becomes OPP(a)+b.
    if (tokenEst(u"+")) {
        suivant();
        terme();
    } else if (tokenEst(u"-")) {
        suivant();
        terme();
        empile(CreeFonction(oppose, depile())); // -2 stays OPP(2)
    } else {
        terme();
    }
    for (;;) {
        const QChar op = sc.OperateurToken(dansTest);
        // Besides + and −, the scanner's codes 'O' and 'X' bind at this level. The loop makes each
        // of them left-associative: a−b−c gives (a−b)−c, the right operand being popped first.
        if (op != u'+' && op != u'-' && op != u'O' && op != u'X')
            return;
        suivant();
        terme();
        Pelement d = depile();
        Pelement g = depile();
        empile(CreeOperateur(op, g, d));
    }
}

void Tanalyseur::terme()
{
    puissance();
    for (;;) {
        const QChar op = sc.OperateurToken(dansTest);
        if (op != u'*' && op != u'/' && op != u'A')
            return;
        suivant();
        puissance();
        Pelement d = depile();
        Pelement g = depile();
        empile(CreeOperateur(op, g, d));
    }
}

void Tanalyseur::puissance()
{
    facteur();
    while (sc.OperateurToken(dansTest) == u'^') { // left-associative: a^b^c is (a^b)^c
        suivant();
        bool moins = false;
        if (tokenEst(u"+")) {
            suivant();
        } else if (tokenEst(u"-")) {
            moins = true;
            suivant();
        }
        facteur();
        Pelement e = depile();
        if (moins) {
            // A negated literal is folded into one number, so x^-2 keeps its exponent as the
            // Nombre −2; any other exponent is wrapped in OPP.
            if (e->TypeElement == Nombre) {
                const double v = -e->Valeur;
                LibereArbre(e);
                e = CreeNombre(v);
            } else {
                e = CreeFonction(oppose, e);
            }
        }
        Pelement base = depile();
        // Only an exponent node that is ElementDeux itself (a pointer comparison) becomes the
        // square function.
        empile(e == ElementDeux ? CreeFonction(Carre, base) : CreeOperateur(u'^', base, e));
    }
}

void Tanalyseur::facteur()
{
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([this] { facteur(); });
    // The guard undoes the increment on every exit, exceptions included, so profondeur counts only
    // the factors still being read.
    struct Niveau {
        int &n;
        ~Niveau() { --n; }
    } niveau{++profondeur};
    if (profondeur > ProfondeurMax)
        erreur(erExpressionTropCompliquee);
    if (sc.token.isEmpty())
        erreur(erExpressionVide);
    const QChar c = sc.token[0];
    // The first character chooses the rule: a letter starts a name, a digit a number and "(" a
    // group. Anything else, ")" of "()" included, is a syntax error.
    if (isLettre(c)) {
        facteurNom();
        return;
    }
    if (estChiffre(c)) {
        double v = 0;
        try {
            v = ChaineVersReel(sc.token);
        } catch (const EGetFloatError &) {
            erreur(erNombreMalEcrit);
        }
        // Beyond the largest double the reader gives an infinity: refused as the number
        // fields refuse it, not turned into a value that no computation can use.
        if (!std::isfinite(v))
            erreur(erNombreMalEcrit);
        empile(CreeNombre(v));
        suivant();
        return;
    }
    if (tokenEst(u"(")) {
        suivant();
        if (dansTest)
            comparaison();
        else
            expression();
        ferme();
        return;
    }
    // An operator, a separator or a text where an operand is expected, "()" included.
    erreur(erSyntaxe);
}

void Tanalyseur::facteurNom()
{
    const QString nom = sc.token;
    if (nom == u"pi" || nom == u"Pi" || nom == u"π" || nom == u"Π") {
        empile(ElementPi);
        suivant();
        return;
    }
    if (nom == u"j") {
        // j is accepted only inside the arguments of absolue, reelle, imaginaire and argument,
        // where fonction sets jPermis; reading it marks the formula complex for Compile.
        if (!jPermis)
            erreur(erResultatReel);
        complexe = true;
        empile(ElementJ);
        suivant();
        return;
    }
    if (grandeurs[cNpoints] != nullptr && nom == grandeurs[cNpoints]->nom) {
        empile(CreeGrandeur(grandeurs[cNpoints]));
        suivant();
        return;
    }
    if (nom == u"u" && sc.carCourant == u'(') {
        incertitude();
        return;
    }
    CodeFonction code{};
    // Built-in functions, then column-wide ones, then IF/SI and PIECEWISE are tried before the
    // quantities, so a name they recognise is never read as a quantity.
    if (ChercheFonction(nom, code)) {
        fonction(code);
        return;
    }
    if (fonctionGlb())
        return;
    if (nom.compare(u"IF", Qt::CaseInsensitive) == 0 || nom.compare(u"SI", Qt::CaseInsensitive) == 0) {
        siAlorsSinon();
        return;
    }
    if (nom.compare(u"PIECEWISE", Qt::CaseInsensitive) == 0) {
        pieceWise();
        return;
    }
    nomGrandeur();
}

void Tanalyseur::fonction(CodeFonction code)
{
    suivant();
    if (!tokenEst(u"(")) // the argument is always in parentheses
        erreur(erSyntaxe);
    const bool jAvant = jPermis;
    // absolue accepts j without marking the formula complex; reelle, imaginaire and argument also
    // set complexe.
    if (code == absolue || code == reelle || code == imaginaire || code == argument)
        jPermis = true;
    if (code == reelle || code == imaginaire || code == argument)
        complexe = true;
    suivant();
    expression();
    ferme();
    jPermis = jAvant;
    empile(CreeFonction(code, depile()));
}

void Tanalyseur::incertitude()
{
    suivant();
    ouvre();
    expression();
    ferme();
    Parbre t(depile());
    // The argument must reduce to one quantity node: u(x) passes, while u(x+1) is refused and its
    // tree freed by Parbre.
    if (t->TypeElement != Grandeur)
        erreur(erSyntaxeIncertitude);
    empile(CreeIncert(t->Pvar));
}

void Tanalyseur::siAlorsSinon()
{
    suivant();
    ouvre();
    testComparaison();
    const bool testAvant = dansTest;
    dansTest = false; // the branches are plain expressions
    separateur();
    expression();
    separateur();
    expression();
    ferme();
    dansTest = testAvant;
    Pelement neg = depile();
    Pelement pos = depile();
    Pelement test = depile();
    empile(CreeIfThenElse(test, pos, neg));
}

void Tanalyseur::pieceWise()
{
    suivant();
    ouvre();
    const bool testAvant = dansTest;
    int paires = 0;
    for (;;) {
        // Each part is read as a test; the token after it tells whether it was one (a
        // separator: its value follows) or the final else-expression (")").
        if (testComparaison() && !estSeparateur() && paires > 0) {
            // A comparison in last place after at least one pair would be an else-expression that
            // is a test; the error span is moved to its operator.
            sc.posErreur = posOperateur;
            sc.LongErreur = longOperateur;
            erreur(erOperateurHorsIf);
        }
        // Example: PIECEWISE(x<0, −x, x>5, 5, x) reads two pairs, then x is followed by ")" and
        // the loop ends. A separator is required after the first test and after each value, so the
        // final else-expression cannot be left out.
        if (!estSeparateur() && paires > 0)
            break;
        separateur();
        dansTest = false;
        expression();
        dansTest = testAvant;
        separateur();
        ++paires;
    }
    ferme();
    // The chain is built from the end: the last link holds the final else-expression.
    Parbre suite(CreePieceWise(nullptr, nullptr, depile()));
    for (int k = 0; k < paires; ++k) {
        Pelement alors = depile();
        Pelement test = depile();
        suite.reset(CreePieceWise(test, alors, suite.release()));
    }
    empile(suite.release());
}

// --- names

void Tanalyseur::nomGrandeur()
{
    const QString nom = sc.token;
    // The special quantities answer to their names only where the formula may use them.
    for (CodeGrandeur c = cFrequence; c <= cNpoints; ++c)
        if (permis.test(c) && grandeurs[c] != nullptr && grandeurs[c]->nom == nom) {
            empile(CreeGrandeur(grandeurs[c]));
            suivant();
            return;
        }
    const CodeGrandeur code = IndexNomGrandeur(nom);
    if (code != grandeurInconnue) {
        Tgrandeur *g = grandeurs[code];
        const QChar apres = sc.carCourant;
        // The formula's own quantity followed by ")" or "[" passes even when it is not allowed, as
        // in a recurrence's s[i-1].
        const bool elleMeme = g == f.addrY && (apres == u')' || apres == u'[');
        if (!permis.test(code) && !elleMeme)
            erreur(erVariableInterdite);
        if (apres == u'(') // a value on another page is written X[n]
            erreur(erPageNombre);
        // A quantity computed from its own value (s=s*2+x) has none to start from: said,
        // not left as an empty column. Differential equations, recurrences (s[i-1]) and
        // SOLVE name it on purpose, and an uncertainty formula may read its value.
        if (g == f.addrY && &f == &g->fonct && ordreEqua == 0 && !dansSolve && apres != u'[') {
            sc.LongErreur = int(nom.size());
            erreur(erDefinitionCirculaire.arg(nom));
        }
        pousseGrandeur(g, code);
        return;
    }
    for (int i = 1; i <= NbreParam; ++i)
        if (Parametres[i] != nullptr && Parametres[i]->nom == nom) {
            if (CompilationGlobale) // a value per page, like a constant
                pousseGrandeur(Parametres[i], IndexParam(i));
            else
                pousseParametre(i);
            return;
        }
    if (CompilationGlobale) {
        for (int i = 1; i <= NbreParamGlb; ++i)
            if (ParametresGlb[i] != nullptr && ParametresGlb[i]->nom == nom) {
                pousseGrandeur(ParametresGlb[i], IndexParamGlb(i));
                return;
            }
        // In a global fit an unknown name becomes a new global parameter, in a page fit a new
        // parameter; outside fits it is an error.
        if (Ajuste) {
            nouveauParametreGlb(nom);
            return;
        }
    }
    if (Ajuste) {
        nouveauParametre(nom);
        return;
    }
    if (nom.compare(u"POSMIN", Qt::CaseInsensitive) == 0
        || nom.compare(u"POSMAX", Qt::CaseInsensitive) == 0)
        erreur(erPosminPosmax);
    sc.LongErreur = int(nom.size());
    erreur(erVariableNonReconnue.arg(nom));
}

void Tanalyseur::pousseGrandeur(Tgrandeur *g, CodeGrandeur code)
{
    empile(CreeGrandeur(g));
    f.depend.set(code);
    suivant();
    if (tokenEst(u"["))
        indice(g);
}

void Tanalyseur::pousseParametre(int i)
{
    const CodeGrandeur code = IndexParam(i);
    // The first use of a parameter not yet allowed sets ParamModeleUtilise; allowing it keeps
    // later uses of the name from setting it again.
    if (!permis.test(code))
        ParamModeleUtilise = true;
    permis.set(code);
    pousseGrandeur(Parametres[i], code);
}

void Tanalyseur::nouveauParametre(const QString &nom)
{
    if (NbreParam >= MaxParametres)
        erreur(erTropDeParametres);
    const int n = ++NbreParam;
    // A name keeps its parameter object, and so its values, from one compilation to the next.
    if (Parametres[n]->nom != nom) {
        // Slot n is kept if it already bears the name. Otherwise a later slot with that name is
        // swapped into n, or, when n is named otherwise, an empty later slot. Example: slot 1
        // holds b and slot 3 holds a, so a first new "a" swaps slots 1 and 3.
        int k = 0;
        for (int i = n + 1; i <= MaxParametres && k == 0; ++i)
            if (Parametres[i]->nom == nom)
                k = i;
        if (k == 0 && !Parametres[n]->nom.isEmpty())
            for (int i = n + 1; i <= MaxParametres && k == 0; ++i)
                if (Parametres[i]->nom.isEmpty())
                    k = i;
        if (k != 0)
            EchangeParametres(n, k);
    }
    Parametres[n]->nom = nom;
    pousseParametre(n);
}

void Tanalyseur::nouveauParametreGlb(const QString &nom)
{
    if (NbreParamGlb >= MaxParametres)
        erreur(erTropDeParametres);
    const int n = ++NbreParamGlb;
    // As for the page models, a name keeps its object, and so its value, between compilations.
    for (int i = n + 1; i <= MaxParametres && ParametresGlb[n]->nom != nom; ++i)
        if (ParametresGlb[i]->nom == nom)
            std::swap(ParametresGlb[n], ParametresGlb[i]);
    ParametresGlb[n]->nom = nom;
    pousseGrandeur(ParametresGlb[n], IndexParamGlb(n));
}

void Tanalyseur::indice(Tgrandeur *g)
{
    if (g->genreG == ConstanteGlb)
        erreur(erInterditHorsVariables);
    // Inside the brackets "i" is the row index, even when a quantity bears that name.
    const bool indiceAvant = permis.test(cIndice);
    permis.set(cIndice);
    suivant();
    expression();
    attend(u"]", erCrochetAttendu);
    permis.set(cIndice, indiceAvant);
    Parbre index(depile());
    // The plain node pushed by pousseGrandeur lies under the index; it is freed, and the indexed
    // node takes its place.
    LibereArbre(depile()); // the plain quantity node is replaced
    if (ordreEqua == -1) {
        empile(CreeGrandeurEuler(g, index.release()));
        return;
    }
    // A non-constant index keeps its tree. x[-1] also takes this path, since the leading minus
    // gives OPP(1), not a number.
    if (index->TypeElement != Nombre) {
        empile(CreeGrandeurIndicee(g, index.release(), 0));
        return;
    }
    const double numero = index->Valeur;
    if (numero == 0) { // x[0] is the initial value when a quantity of that name exists
        const CodeGrandeur initiale = IndexNom(g->nom + QStringLiteral("[0]"));
        if (initiale != grandeurInconnue) {
            empile(CreeGrandeur(grandeurDeCode(initiale)));
            f.depend.set(initiale);
            return;
        }
    }
    empile(CreeGrandeurIndicee(g, nullptr, numero));
}
