// Services on quantities and formulas: code of a quantity object, check of a new name.
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/formules/nomsFonctions.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"

#include <algorithm>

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

// The constants of the language: j and pi.
bool estConstanteFormule(const QString &nom)
{
    for (QStringView constante : {u"j", u"\u03C0", u"\u03A0", u"pi", u"Pi"})
        if (nom == constante)
            return true;
    return false;
}

// The number of points of the page, which a formula names before any quantity.
bool estNombrePoints(const QString &nom) { return grandeurs[cNpoints] != nullptr && nom == grandeurs[cNpoints]->nom; }

} // namespace

bool NomReserve(const QString &nom) { return estConstanteFormule(nom) || estNombrePoints(nom); }

bool NomLisibleEnFormule(const QString &nom)
{
    QStringView n(nom);
    if (n.endsWith(u"[0]") && n.size() > 3)
        n.chop(3);
    if (n.isEmpty() || n.size() > LongueurNomMax || !isLettre(n[0]) || NomReserve(nom) || estNomDeFonction(nom))
        return false;
    return std::all_of(n.begin() + 1, n.end(), isCaractereNom);
}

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
    if (estConstanteFormule(nom))
        return refuse(constmes::erNomConstante);
    if (estNomDeFonction(nom))
        return refuse(constmes::erNomFonction);
    const CodeGrandeur existant = IndexNom(nom);
    if (existant < MaxGrandeurs && existant != code && grandeurs[existant]->fonct.genreC != g_forward)
        return refuse(constmes::erNomExistant);
    if (estNombrePoints(nom)
        || (ModeAcquisition == AcqSimulation && grandeurs[cDeltaT] != nullptr && nom == grandeurs[cDeltaT]->nom))
        return refuse(constmes::erNomExistant);
    for (qsizetype k = 1; k < longueur; ++k)
        if (!isCaractereNom(nom[k]))
            return refuse(constmes::erCaractereNom);
    return true;
}
