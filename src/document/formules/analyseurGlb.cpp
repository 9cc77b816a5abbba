// Argument syntaxes of the column-wide functions and the nodes they build.
#include "document/formules/analyseur.h"

#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/formules/nomsFonctions.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <string_view>

using G = CodeFonctionGlb;
using namespace constmes;

namespace {

// The functions that define a whole column, computed by the page recalculation: they make
// sense only as the whole definition. AIRE is kept with them; INTG only without bounds.
bool estIsolee(CodeFonctionGlb code)
{
    switch (code) {
    case G::FreqInst: case G::Filtre: case G::DefinitionFiltre: case G::Enveloppe:
    case G::Harmonique: case G::Correlation: case G::Solve: case G::Aire: case G::Lisse:
    case G::RetardCorr: case G::PhaseContinue: case G::Integrale:
        return true;
    default:
        return false;
    }
}

int chercheNom(const std::array<QStringView, NbreFonctionsGlb> &noms, QStringView nom)
{
    for (int i = 0; i < NbreFonctionsGlb; ++i)
        if (!noms[i].isEmpty() && nom.compare(noms[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool estMot(QStringView token, QStringView mot)
{
    return token.compare(mot, Qt::CaseInsensitive) == 0;
}

// The argument syntaxes of the column-wide functions, one letter per argument:
//   G, D, F  an expression pushed as the operand, the start or the end
//   H        an expression of the frequency f, pushed as the operand
//   E        an equation (e, or e=e for their difference), pushed as the operand
//   X, Y     a Variable that is not a text: the first or the second quantity
//   A        a quantity of any genre (not a text): the first quantity
//   M        POS's search word: UP, DOWN, MINI or MAXI
//   V        ENV's mode: MAXI, MINI, FFT or an equation
//   T        CRENEAU's and TRIANGLE's time, or the document's first quantity
//   ,        a separator
//   [        what follows is there only after a separator
// FILTRE, SOLVE and INTGD have their own rules; the others (MOYP, EFF, INIT, TCORR, PHASEC
// and the codes built internally) take one Variable.
struct SyntaxeGlb {
    CodeFonctionGlb code;
    std::string_view arguments;
};

constexpr SyntaxeGlb syntaxes[] = {
    {G::Minimum, "G"},        {G::Maximum, "G"},          {G::Moyenne, "G"},
    {G::Somme, "G"},          {G::EcartType, "G"},        {G::MoyenneFreq, "H"},
    {G::SommeFreq, "H"},      {G::Position, "A,E[M"},     {G::Frequence, "X[F"},
    {G::FreqInst, "X[F"},     {G::Phase, "Y,X[F"},        {G::Bruit, "G[D"},
    {G::Cnp, "G[D"},          {G::Bessel, "G[D"},         {G::Pente, "Y,X"},
    {G::Origine, "Y,X"},      {G::Correlation, "Y,X"},    {G::DeriveeSeconde, "Y,X"},
    {G::Aire, "Y,X"},         {G::Creneau, "G,DT"},       {G::Triangle, "G,DT"},
    {G::Enveloppe, "A[V"},    {G::Harmonique, "X,G,D"},   {G::Gauss, "X,G,D"},
    {G::Binomiale, "X,G,D"},  {G::Modulo, "X,G,D"},       {G::Derivee, "Y,X[G,D"},
    {G::Lisse, "X[D"},        {G::Poisson, "X,G"},        {G::Integrale, "G,X[D,F"},
};

std::string_view syntaxeGlb(CodeFonctionGlb code)
{
    for (const SyntaxeGlb &s : syntaxes)
        if (s.code == code)
            return s.arguments;
    return "X";
}

} // namespace

// What the arguments of a column-wide function gave: its quantities, which of the operand,
// start and end expressions were pushed (in that order), and the value a keyword chose.
struct ArgumentsGlb {
    Tgrandeur *x = nullptr;
    Tgrandeur *y = nullptr;
    bool operande = false, debut = false, fin = false;
    double valeur = 0;
};

bool Tanalyseur::fonctionGlb()
{
    const QString nom = sc.token;
    if (nom == u"d" && sc.carCourant == u'(') {
        derivee();
        return true;
    }
    int i = chercheNom(nomFonctionGlb, nom);
    // An English name is a function only right before "(": it stays free for quantities.
    if (i < 0 && sc.carCourant == u'(')
        i = chercheNom(nomFonctionGlbAnglais, nom);
    if (i < 0)
        return false;
    CodeFonctionGlb code = static_cast<CodeFonctionGlb>(i);
    const int debut = sc.posErreur;
    const int longueurNom = sc.LongErreur;
    const int pileAvant = nbrePile;
    auto horsRacine = [&] { return pileAvant != 0 || debut != debutFormule; };
    if (estIsolee(code) && code != G::Integrale && horsRacine())
        erreur(erIsolement);
    suivant();
    ouvre();
    ArgumentsGlb a;
    switch (code) {
    case G::Filtre: case G::DefinitionFiltre: code = filtre(a); break;
    case G::Solve: solve(a); break;
    case G::IntegraleDefinie: integraleDefinie(); break;
    default: argumentsGlb(syntaxeGlb(code), a); break;
    }
    ferme();

    // Only INTG with bounds is a value that may stand inside an expression.
    if (estIsolee(code) && !(code == G::Integrale && a.debut)) {
        if (code == G::Integrale && horsRacine()) {
            sc.posErreur = debut;
            sc.LongErreur = longueurNom;
            erreur(erIsolement);
        }
        if (!sc.token.isEmpty())
            erreur(erIsolement);
    }
    if (code == G::IntegraleDefinie) { // arguments pushed in the order a, b, e
        Pelement e = depile();
        Pelement b = depile();
        Pelement debutIntegrale = depile();
        empile(CreeFonctionGlb(code, e, debutIntegrale, b, nullptr, nullptr));
        return true;
    }
    Pelement fin = a.fin ? depile() : nullptr;
    Pelement debutOp = a.debut ? depile() : nullptr;
    Pelement operande = a.operande ? depile() : nullptr;
    empile(CreeFonctionGlbValeur(code, operande, debutOp, fin, a.x, a.y, a.valeur, 0));
    return true;
}

void Tanalyseur::argumentsGlb(std::string_view syntaxe, ArgumentsGlb &a)
{
    for (const char lettre : syntaxe) {
        if (lettre == '[') {
            if (!estSeparateur())
                return;
            suivant();
        } else {
            argumentGlb(lettre, a);
        }
    }
}

void Tanalyseur::argumentGlb(char lettre, ArgumentsGlb &a)
{
    switch (lettre) {
    case 'G': expression(); a.operande = true; break;
    case 'D': expression(); a.debut = true; break;
    case 'F': expression(); a.fin = true; break;
    case 'E': equation(); a.operande = true; break;
    case 'H': {
        const bool frequenceAvant = permis.test(cFrequence);
        permis.set(cFrequence);
        expression();
        permis.set(cFrequence, frequenceAvant);
        a.operande = true;
        break;
    }
    case 'X': a.x = litGrandeur(false); break;
    case 'A': a.x = litGrandeur(true); break;
    case 'Y': a.y = litGrandeur(false); break;
    case 'M': a.valeur = modeRecherche(); break;
    case 'V': modeEnveloppe(a); break;
    case 'T': temps(a); break;
    case ',': separateur(); break;
    default: break;
    }
}

// CRENEAU and TRIANGLE: the third argument, or in the two-argument form the first quantity
// of the document as the time, placed under the two arguments read.
void Tanalyseur::temps(ArgumentsGlb &a)
{
    a.fin = true;
    if (estSeparateur()) {
        suivant();
        expression();
        return;
    }
    if (NbreGrandeurs == 0)
        erreur(erManqueVirgule);
    if (nbrePile >= TaillePile)
        erreur(erExpressionTropCompliquee);
    Pelement rapport = depile();
    Pelement frequence = depile();
    empile(CreeGrandeur(grandeurs[0]));
    f.depend.set(0);
    empile(frequence);
    empile(rapport);
}

// ENV's mode after its quantity: MAXI (0), MINI (1), FFT (3), or an equation (2) whose
// curve the envelope follows.
void Tanalyseur::modeEnveloppe(ArgumentsGlb &a)
{
    if (estMot(sc.token, u"MAXI")) {
        suivant();
    } else if (estMot(sc.token, u"MINI")) {
        a.valeur = 1;
        suivant();
    } else if (estMot(sc.token, u"FFT")) {
        a.valeur = 3;
        suivant();
    } else {
        equation();
        a.operande = true;
        a.valeur = 2;
    }
}

// FILTRE(X, H) filters a quantity; FILTRE(H) defines a filter.
CodeFonctionGlb Tanalyseur::filtre(ArgumentsGlb &a)
{
    CodeFonctionGlb code = G::DefinitionFiltre;
    if (sc.carCourant == u',' || sc.carCourant == u';') {
        code = G::Filtre;
        a.x = litGrandeur(false);
        separateur();
    }
    fonctionTransfert();
    a.operande = true;
    return code;
}

// SOLVE(e=e[, start, end]): the quantity solved for may be named in the equation.
void Tanalyseur::solve(ArgumentsGlb &a)
{
    a.y = f.addrY;
    const CodeGrandeur codeY = CodeDeGrandeur(a.y);
    if (codeY != grandeurInconnue)
        permis.set(codeY);
    dansSolve = true;
    equation();
    a.operande = true;
    if (!estSeparateur())
        return;
    suivant();
    expression();
    if (!estSeparateur())
        erreur(erManqueParametreSolve);
    suivant();
    expression();
    a.debut = a.fin = true;
}

double Tanalyseur::modeRecherche()
{
    static constexpr struct {
        QStringView mot;
        int mode;
    } mots[] = {{u"UP", 1}, {u"DOWN", 2}, {u"MINI", 3}, {u"MIN", 3}, {u"MAXI", 4}, {u"MAX", 4}};
    for (const auto &m : mots)
        if (estMot(sc.token, m.mot)) {
            suivant();
            return m.mode;
        }
    return 0; // another word is left unread and the closing parenthesis is missing
}

// d(Y)/d(X)
void Tanalyseur::derivee()
{
    suivant();
    ouvre();
    Tgrandeur *y = litGrandeur(false);
    ferme();
    attend(u"/", erManqueVirgule);
    attend(u"d", erManqueVirgule);
    ouvre();
    Tgrandeur *x = litGrandeur(false);
    ferme();
    empile(CreeFonctionGlb(G::Derivee, nullptr, nullptr, nullptr, x, y));
}

Tgrandeur *Tanalyseur::litGrandeur(bool toutGenre)
{
    const int pos = sc.posErreur;
    const int longueur = sc.LongErreur;
    if (sc.token.isEmpty() || !isLettre(sc.token[0]))
        erreur(erVariableAttendue);
    nomGrandeur();
    Parbre t(depile());
    auto refuse = [&](const QString &message) {
        sc.posErreur = pos; // the error points at the argument
        sc.LongErreur = longueur;
        erreur(message);
    };
    if (t->TypeElement != Grandeur)
        refuse(erVariableAttendue);
    Tgrandeur *g = t->Pvar;
    if (g->fonct.genreC == g_texte)
        refuse(erGrandeurTexte);
    if (!toutGenre && g->genreG != Variable)
        refuse(erVariableAttendue);
    return g;
}

// e or e=e, the latter standing for the difference of its sides.
void Tanalyseur::equation()
{
    expression();
    if (!tokenEst(u"="))
        return;
    suivant();
    expression();
    Pelement d = depile();
    Pelement g = depile();
    empile(CreeOperateur(u'-', g, d));
}

// A filter's transfer function: complex, of the frequency f, of the page values and of
// the filter definitions only.
void Tanalyseur::fonctionTransfert()
{
    const TsetGrandeur permisAvant = permis;
    const bool complexeAvant = complexe;
    const bool jAvant = jPermis;
    TsetGrandeur filtre;
    filtre.set(cFrequence);
    for (CodeGrandeur c = 0; c < grandeurInconnue; ++c) {
        const Tgrandeur *g = c < NbreGrandeurs || c > MaxGrandeurs ? grandeurs[c] : nullptr;
        if (c != cFrequence && permisAvant.test(c) && g != nullptr
            && (g->genreG != Variable || g->fonct.genreC == g_definitionFiltre))
            filtre.set(c);
    }
    permis = filtre;
    jPermis = true;
    expression();
    permis = permisAvant;
    complexe = complexeAvant; // the filter evaluates its j itself
    jPermis = jAvant;
}

// INTGD(t, a, b, e): t names the integration variable, quantity 123, while the four
// arguments are read.
void Tanalyseur::integraleDefinie()
{
    const QString nom = sc.token;
    if (nom.isEmpty() || !isLettre(nom[0]))
        erreur(erVariableAttendue);
    if (IndexNom(nom) != grandeurInconnue)
        erreur(erMuetteExistante);
    if (!VerifNom(nom, grandeurInconnue))
        erreur(MessageErreurCompile);
    Tgrandeur &muette = *grandeurs[cMuette];
    const bool muetteAvant = permis.test(cMuette);
    struct Efface {
        Tgrandeur &g;
        ~Efface() { g.nom.clear(); }
    } efface{muette};
    muette.nom = nom;
    permis.set(cMuette);
    suivant();
    separateur();
    expression();
    separateur();
    expression();
    separateur();
    expression();
    permis.set(cMuette, muetteAvant);
}
