/*
 * Writes a value known to ±u. EcritureIncertaine picks the engineering exponent and the digit
 * count, MantisseSignif scales the value by that exponent and sets its decimals through
 * DecimalesSignif, and TexteSignif appends the power of ten in LaTeX or display form.
 */
#include "document/formules/affichage.h"

#include "numerics/affichenombre.h"
#include "numerics/entiers.h"
#include "numerics/maths.h"

#include <charconv>
#include <cmath>

namespace {

QString texteEntier(int n)
{
    char buf[16];
    const auto fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return QString::fromLatin1(buf, fin - buf);
}

} // namespace

std::optional<int> ExposantIngenieur(double v)
{
    if (v == 0 || !std::isfinite(v))
        return std::nullopt;
    // Example: v = 12345 gives log10 ≈ 4.09, divided by 3 ≈ 1.36, floor 1, so the exponent is 3.
    const auto e = VersEntier<int>(std::floor(std::log10(std::abs(v)) / 3));
    if (!e)
        return std::nullopt;
    return 3 * *e;
}

int ChiffresUtiles(double n)
{
    // The test is written as a negation so that a NaN count, for which every comparison is false,
    // also gives 3.
    if (!(n >= 3))
        return 3;
    if (n > 15)
        return 15;
    return *VersEntier<int>(n);
}

bool IncertitudeUtilisable(double v, double u)
{
    // With u = 0 the bound |v| < 0 fails, and with a NaN u both comparisons fail. Example: v =
    // 0.05 and u = 0.3 pass, since 0.03 < 0.05 < 3·10⁷.
    return u / 10 < std::abs(v) && std::abs(v) < u * 1e8;
}

EcritureSignif EcritureIncertaine(double v, double u)
{
    EcritureSignif ecriture;
    ecriture.exposant = ExposantIngenieur(v).value_or(0);
    if (IncertitudeUtilisable(v, u))
        ecriture.chiffres = ChiffresUtiles(std::floor(std::log10(std::abs(v)) - std::floor(std::log10(u))));
    return ecriture;
}

double SansExposant(double v, int exposant)
{
    return exposant >= 0 ? v / PuissanceDeDix(exposant) : v * PuissanceDeDix(-exposant);
}

int DecimalesSignif(double w, int chiffres)
{
    int d = chiffres - 1;
    if (std::abs(w) >= 10)
        --d;
    if (std::abs(w) >= 100)
        --d;
    // Below 1 (a unit that takes no prefix keeps the value's own digits: 0,167 h), the
    // zeros after the separator are no significant digits.
    if (std::abs(w) > 0 && std::abs(w) < 1)
        d += std::min(-static_cast<int>(std::floor(std::log10(std::abs(w)))), 15);
    return d < 0 ? 0 : d;
}

QString MantisseSignif(double v, EcritureSignif ecriture, bool latex)
{
    const double w = SansExposant(v, ecriture.exposant);
    QString texte = ReelVersChaineFixe(w, ecriture.chiffres, DecimalesSignif(w, ecriture.chiffres));
    if (!latex)
        texte.replace(u'.', SeparateurDecimal);
    return texte;
}

QString TexteSignif(double v, EcritureSignif ecriture, bool latex)
{
    QString texte = MantisseSignif(v, ecriture, latex);
    if (ecriture.exposant != 0) {
        if (latex)
            texte += QStringLiteral("*10^(") + texteEntier(ecriture.exposant) + u')';
        else
            texte += QStringLiteral("·10") + ChiffresEnExposant(ecriture.exposant);
    }
    return texte;
}
