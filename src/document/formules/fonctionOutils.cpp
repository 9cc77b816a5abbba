// Services on quantities and formulas: code of a quantity object, check of a new name,
// availability of a chi² test, crossing of two curves.
#include "document/formules/evalue.h"
#include "document/formules/fonction.h"
#include "document/modele/grandeurs.h"
#include "document/formules/nomsFonctions.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"

#include <cmath>
#include <limits>

CodeGrandeur IndexGrandeur(const Tgrandeur *g)
{
    if (g == nullptr)
        return grandeurInconnue;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        if (grandeurs[i] == g)
            return i;
    for (int i = 1; i <= NbreParam; ++i)
        if (Parametres[i] == g)
            return IndexParam(i);
    if (grandeurs[cFrequence] == g)
        return cFrequence;
    return grandeurInconnue;
}

namespace {

constexpr qsizetype LongueurNomMax = 16;

bool refuse(const QString &message)
{
    MessageErreurCompile = message;
    return false;
}

// Names of functions and keywords of the language, French and English, in capitals.
bool estNomDeFonction(const QString &nom)
{
    const QString majuscules = nom.toUpper();
    auto dans = [&](const auto &noms) {
        for (QStringView n : noms)
            if (!n.isEmpty() && n == majuscules)
                return true;
        return false;
    };
    static constexpr QStringView motsCles[] = {u"IF", u"SI", u"PIECEWISE"};
    return dans(nomFonction) || dans(nomFonctionGlb) || dans(nomFonctionGlbAnglais) || dans(motsCles);
}

} // namespace

bool VerifNom(const QString &nom, CodeGrandeur code)
{
    // A final "[0]" (an initial value, x[0]) is neither counted nor examined.
    qsizetype longueur = nom.size();
    if (nom.endsWith(QStringLiteral("[0]")) && nom.lastIndexOf(QStringLiteral("[0]")) >= 1)
        longueur -= 3;
    if (longueur > LongueurNomMax)
        return refuse(constmes::erIdentificateurTropLong);
    if (nom.isEmpty())
        return refuse(constmes::erNomVide);
    if (!isLettre(nom[0]))
        return refuse(constmes::erNomLettre);
    for (QStringView interdit : {u"j", u"\u03C0", u"\u03A0", u"pi", u"Pi"})
        if (nom == interdit)
            return refuse(constmes::erNomConstante);
    if (estNomDeFonction(nom))
        return refuse(constmes::erNomFonction);
    const CodeGrandeur existant = IndexNom(nom);
    if (existant < MaxGrandeurs && existant != code && grandeurs[existant]->fonct.genreC != g_forward)
        return refuse(constmes::erNomExistant);
    if (ModeAcquisition == AcqSimulation && grandeurs[cDeltaT] != nullptr
        && nom == grandeurs[cDeltaT]->nom)
        return refuse(constmes::erNomExistant);
    for (qsizetype k = 1; k < longueur; ++k)
        if (!isCaractereNom(nom[k]))
            return refuse(constmes::erCaractereNom);
    return true;
}

void Chi2PermisGrandeur(bool &ok, CodeGrandeur code)
{
    if (code < 0 || code >= NbreGrandeurs)
        return;
    const Tgrandeur &g = *grandeurs[code];
    if (g.fonct.genreC != g_experimentale || !g.IncertCalc.expression.isEmpty())
        return;
    if (g.genreG == Variable) {
        if (pageCourante < 1 || pageCourante > NbrePages)
            return;
        const Tpage &p = *pages[pageCourante];
        const PVecteur &incert = p.IncertVar[code];
        for (int i = 0; incert && i < p.nmes(); ++i)
            if (std::isnan((*incert)[i]))
                ok = false;
    } else if (g.genreG == Constante) {
        for (int i = 1; i <= NbrePages; ++i)
            if (pages[i]->Active && std::isnan(pages[i]->IncertConst[code]))
                ok = false;
    }
}

void CalculIntersection(CodePage p, CodeGrandeur code, Pelement f, Pelement g, double &x,
                        double &y, double x1, double x2)
{
    x = std::numeric_limits<double>::quiet_NaN();
    y = x;
    if (p < 0 || p > NbrePages || pages[p] == nullptr || code < 0 || code >= grandeurInconnue
        || grandeurs[code] == nullptr)
        return;
    pages[p]->affecteConstParam();
    Tgrandeur &t = *grandeurs[code];
    auto ecart = [&](double v) {
        t.valCourante = v;
        return Evalue(f) - Evalue(g);
    };
    double d1 = ecart(x1);
    double d2 = ecart(x2);
    if (d1 == 0) { // a root at an end is the crossing
        x = x1;
    } else if (d2 == 0) {
        x = x2;
    } else {
        for (int k = 0; k < 15 && d1 * d2 < 0; ++k) {
            x = (x1 + x2) / 2;
            const double d = ecart(x);
            if (d * d2 < 0) {
                x1 = x;
                d1 = d;
            } else {
                x2 = x;
                d2 = d;
            }
        }
    }
    if (std::isnan(x))
        return;
    t.valCourante = x;
    y = Evalue(f);
}
