// Argument syntaxes of the column-wide functions and the nodes they build.
#include "document/formules/analyseur.h"

#include "document/formules/fonction.h"
#include "document/modele/grandeurs.h"
#include "document/formules/nomsFonctions.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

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

} // namespace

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

    Tgrandeur *x = nullptr;
    Tgrandeur *y = nullptr;
    bool aG = false, aD = false, aF = false;
    double valeur = 0;
    auto optionnel = [&](bool &present) {
        if (estSeparateur()) {
            suivant();
            expression();
            present = true;
        }
    };
    switch (code) {
    case G::Minimum: case G::Moyenne: case G::Somme: case G::EcartType: case G::Maximum:
        expression();
        aG = true;
        break;
    case G::MoyenneFreq: case G::SommeFreq: {
        const bool frequenceAvant = permis.test(cFrequence);
        permis.set(cFrequence);
        expression();
        permis.set(cFrequence, frequenceAvant);
        aG = true;
        break;
    }
    case G::Position:
        x = litGrandeur(true);
        separateur();
        equation();
        aG = true;
        if (estSeparateur()) {
            suivant();
            valeur = modeRecherche();
        }
        break;
    case G::Frequence: case G::FreqInst:
        x = litGrandeur(false);
        optionnel(aF);
        break;
    case G::Phase:
        y = litGrandeur(false);
        separateur();
        x = litGrandeur(false);
        optionnel(aF);
        break;
    case G::Bruit: case G::Cnp: case G::Bessel:
        expression();
        aG = true;
        optionnel(aD);
        break;
    case G::Pente: case G::Origine: case G::Correlation: case G::DeriveeSeconde: case G::Aire:
        y = litGrandeur(false);
        separateur();
        x = litGrandeur(false);
        break;
    case G::Creneau: case G::Triangle:
        expression();
        separateur();
        expression();
        aG = aD = aF = true;
        if (estSeparateur()) {
            suivant();
            expression();
        } else {
            // The two-argument form: the first quantity of the document is the time.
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
        break;
    case G::Filtre: case G::DefinitionFiltre:
        // FILTRE(X, H) filters a quantity; FILTRE(H) defines a filter.
        if (sc.carCourant == u',' || sc.carCourant == u';') {
            code = G::Filtre;
            x = litGrandeur(false);
            separateur();
        } else {
            code = G::DefinitionFiltre;
        }
        fonctionTransfert();
        aG = true;
        break;
    case G::Enveloppe:
        x = litGrandeur(true);
        if (estSeparateur()) {
            suivant();
            if (estMot(sc.token, u"MAXI")) {
                suivant();
            } else if (estMot(sc.token, u"MINI")) {
                valeur = 1;
                suivant();
            } else if (estMot(sc.token, u"FFT")) {
                valeur = 3;
                suivant();
            } else {
                equation();
                aG = true;
                valeur = 2;
            }
        }
        break;
    case G::Harmonique: case G::Gauss: case G::Binomiale: case G::Modulo:
        x = litGrandeur(false);
        separateur();
        expression();
        separateur();
        expression();
        aG = aD = true;
        break;
    case G::Solve: {
        y = f.addrY; // the quantity solved for may be named in the equation
        const CodeGrandeur codeY = CodeDeGrandeur(y);
        if (codeY != grandeurInconnue)
            permis.set(codeY);
        equation();
        aG = true;
        if (estSeparateur()) {
            suivant();
            expression();
            if (!estSeparateur())
                erreur(erManqueParametreSolve);
            suivant();
            expression();
            aD = aF = true;
        }
        break;
    }
    case G::Derivee:
        y = litGrandeur(false);
        separateur();
        x = litGrandeur(false);
        if (estSeparateur()) {
            suivant();
            expression();
            separateur();
            expression();
            aG = aD = true;
        }
        break;
    case G::Lisse:
        x = litGrandeur(false);
        optionnel(aD);
        break;
    case G::Poisson:
        x = litGrandeur(false);
        separateur();
        expression();
        aG = true;
        break;
    case G::Integrale:
        expression();
        aG = true;
        separateur();
        x = litGrandeur(false);
        if (estSeparateur()) {
            suivant();
            expression();
            separateur();
            expression();
            aD = aF = true;
        }
        break;
    case G::IntegraleDefinie:
        integraleDefinie();
        break;
    default: // MOYP, EFF, INIT, TCORR, PHASEC and the codes built internally
        x = litGrandeur(false);
        break;
    }
    ferme();

    // Only INTG with bounds is a value that may stand inside an expression.
    if (estIsolee(code) && !(code == G::Integrale && aD)) {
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
        Pelement a = depile();
        empile(CreeFonctionGlb(code, e, a, b, nullptr, nullptr));
        return true;
    }
    Pelement fin = aF ? depile() : nullptr;
    Pelement debutOp = aD ? depile() : nullptr;
    Pelement operande = aG ? depile() : nullptr;
    empile(CreeFonctionGlbValeur(code, operande, debutOp, fin, x, y, valeur, 0));
    return true;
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
    if (MoteurFormules.verifNom != nullptr && !MoteurFormules.verifNom(nom, grandeurInconnue))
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
