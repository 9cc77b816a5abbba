#include "numerics/affichenombre.h"

#include "numerics/fmath.h"
#include "numerics/mesutil.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace {

QChar separateurSysteme()
{
    return QLocale::system().decimalPoint().startsWith(u',') ? QChar(u',') : QChar(u'.');
}

} // namespace

QChar SeparateurDecimal = separateurSysteme();

namespace {

const QChar pointMedian(0x00B7);
const QString infini = QStringLiteral("∞");

// x rounded to `chiffres` significant digits: x = d1.d2d3... × 10^exposant.
struct Decimale
{
    bool negatif = false;
    std::string chiffres; // exactly `chiffres` digits
    int exposant = 0;
};

Decimale decompose(double x, int chiffres)
{
    char buf[64];
    auto fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, chiffres - 1).ptr;
    Decimale d;
    const char *p = buf;
    if (*p == '-') {
        d.negatif = true;
        ++p;
    }
    for (; p < fin && *p != 'e'; ++p)
        if (*p != '.')
            d.chiffres += *p;
    if (p < fin)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, fin, d.exposant);
    return d;
}

int borne(int n, int mini, int maxi) { return n < mini ? mini : (n > maxi ? maxi : n); }

QString entierTexte(long long n)
{
    char buf[24];
    auto fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return QString::fromLatin1(buf, fin - buf);
}

QString exposantTexte(int e, int chiffresExposant)
{
    QString t = entierTexte(e < 0 ? -e : e);
    while (t.size() < chiffresExposant)
        t.prepend(u'0');
    return (e < 0 ? QStringLiteral("E-") : QStringLiteral("E")) + t;
}

// Digits of d laid out in fixed notation with `decimales` decimals (missing digits are 0).
QString disposeFixe(const Decimale &d, int decimales, QChar sep)
{
    auto chiffre = [&](int rang) { // rang 0 is the units digit, -1 the tenths...
        int i = d.exposant - rang;
        return (i >= 0 && i < int(d.chiffres.size())) ? QChar::fromLatin1(d.chiffres[i]) : QChar(u'0');
    };
    QString t;
    for (int rang = d.exposant > 0 ? d.exposant : 0; rang >= 0; --rang)
        t += chiffre(rang);
    if (decimales > 0) {
        t += sep;
        for (int rang = -1; rang >= -decimales; --rang)
            t += chiffre(rang);
    }
    return t;
}

bool queDesZeros(const QString &t)
{
    for (QChar c : t)
        if (c.isDigit() && c != u'0')
            return false;
    return true;
}

QString signe(bool negatif, const QString &t)
{
    return negatif && !queDesZeros(t) ? u'-' + t : t;
}

// Significant digits of a mantissa: leading zeros do not count; a zero counts as one.
int chiffresSignificatifs(const QString &mantisse)
{
    int n = 0;
    bool debut = false;
    for (QChar c : mantisse) {
        if (!c.isDigit())
            continue;
        if (c != u'0')
            debut = true;
        if (debut)
            ++n;
    }
    return debut ? n : 1;
}

QString nonFini(double x) { return std::isnan(x) ? QString() : (x < 0 ? u'-' + infini : infini); }

// The general notation of a finite x, its mantissa apart from its exponent.
struct Parties
{
    QString mantisse;
    bool aExposant = false;
    int exposant = 0;
};

Parties generale(double x, int chiffres, QChar sep)
{
    if (x == 0)
        return {QStringLiteral("0")};
    chiffres = borne(chiffres, 1, 17);
    Decimale d = decompose(x, chiffres);
    while (d.chiffres.size() > 1 && d.chiffres.back() == '0')
        d.chiffres.pop_back();
    if (d.exposant + 1 > chiffres || d.exposant < -5) {
        QString m = QChar::fromLatin1(d.chiffres[0]);
        if (d.chiffres.size() > 1)
            m += sep + QString::fromLatin1(d.chiffres.substr(1));
        return {signe(d.negatif, m), true, d.exposant};
    }
    int decimales = int(d.chiffres.size()) - 1 - d.exposant;
    return {signe(d.negatif, disposeFixe(d, decimales > 0 ? decimales : 0, sep))};
}

} // namespace

namespace affichenombre {

QString Generale(double x, int chiffres, int chiffresExposant, QChar sep)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    auto g = generale(x, chiffres, sep);
    return g.aExposant ? g.mantisse + exposantTexte(g.exposant, chiffresExposant) : g.mantisse;
}

} // namespace affichenombre

using affichenombre::Generale;

QString ReelVersChaine(double x)
{
    return std::isnan(x) ? QString() : Generale(x, 15, 0, u'.');
}

QString ReelVersChaineCourt(double x)
{
    return std::isfinite(x) ? Generale(x, 4, 2, u'.') : QString();
}

QString ReelVersChaineFixe(double x, int precision, int digits)
{
    if (!std::isfinite(x))
        return ReelVersChaine(x);
    precision = borne(precision, 1, 17);
    digits = borne(digits, 0, 18);
    if (x == 0)
        return disposeFixe(decompose(0.0, 1), digits, u'.');
    Decimale d = decompose(x, precision);
    if (d.exposant + 1 > precision) {
        QString t = QChar::fromLatin1(d.chiffres[0]);
        if (d.chiffres.size() > 1)
            t += u'.' + QString::fromLatin1(d.chiffres.substr(1));
        return signe(d.negatif, t + exposantTexte(d.exposant, 0));
    }
    if (d.exposant + 1 + digits < precision) {
        // The decimals, not the significant digits, limit the text: round once, to them.
        char buf[400];
        auto fin = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, digits).ptr;
        return signe(x < 0, QString::fromLatin1(buf, fin - buf));
    }
    return signe(d.negatif, disposeFixe(d, digits, u'.'));
}

QString ChiffresEnExposant(int n)
{
    static const char16_t chiffres[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    if (n == 0)
        return {};
    QString t;
    for (QChar c : entierTexte(n)) {
        if (c == u'-')
            t += QChar(0x207B);
        else if (c == u'+')
            t += QChar(0x207A);
        else
            t += QChar(chiffres[c.unicode() - u'0']);
    }
    return t;
}

QString ExtraitExposant(int n) { return ChiffresEnExposant(n); }

QString FormatChiffres(double x, int n)
{
    if (!std::isfinite(x))
        return nonFini(x);
    n = borne(n, 1, 17);
    const QChar sep = SeparateurDecimal;
    auto [mantisse, aExposant, exposant] = generale(x, n, sep);
    int manque = n - chiffresSignificatifs(mantisse);
    if (manque > 0) {
        if (!mantisse.contains(sep))
            mantisse += sep;
        mantisse += QString(manque, u'0');
    }
    if (!aExposant)
        return mantisse;
    return mantisse + pointMedian + QStringLiteral("10") + ChiffresEnExposant(exposant);
}

QString FormatChiffresZeros(double x, int n)
{
    QString t = FormatChiffres(x, n);
    if (t.size() < n + 1 && t.contains(SeparateurDecimal))
        t += QString(n + 1 - t.size(), u'0');
    return t;
}

QString FormatPrecision(double x) { return FormatChiffresZeros(x, Precision); }

QString FormatPuissanceDix(double a, double b)
{
    const double p = a * b;
    if (std::isnan(a) || std::isnan(p))
        return {};
    if (std::isinf(p))
        return nonFini(p);
    if (p == 0)
        return QStringLiteral("0");
    const QChar sep = SeparateurDecimal;
    const Decimale d = decompose(p, 2);
    // Beyond two integer digits, or too small to show within 18 decimals: a power of ten.
    if (d.exposant + 1 > 2 || d.exposant < -18) {
        QString m = QString(QChar::fromLatin1(d.chiffres[0])) + sep + QChar::fromLatin1(d.chiffres[1]);
        return signe(d.negatif, m) + pointMedian + QStringLiteral("10") + ChiffresEnExposant(d.exposant);
    }
    const QString t = disposeFixe(d, 18, sep);
    int i = 0;
    while (i < t.size() && (t[i] == u'0' || t[i] == sep))
        ++i;
    int fin = i + 2; // the first non-zero digit and one more character
    if (fin <= t.size() && t[fin - 1] == sep)
        ++fin; // ...but never end on the separator
    return signe(d.negatif, t.left(fin));
}

QString FormatMultiplePi(double x)
{
    if (!std::isfinite(x))
        return nonFini(x);
    const QString s = x < 0 ? QStringLiteral("-") : QString();
    double a = std::fabs(x);
    if (AngleEnDegre)
        a = a * std::numbers::pi / 180;
    if (a < std::numbers::pi / 12)
        return QStringLiteral("0");
    // Whole numbers held in doubles: no conversion of a possibly huge value to an integer.
    double num = std::nearbyint(a * 12 / std::numbers::pi);
    double den = 12;
    for (double diviseur : {2.0, 2.0, 3.0})
        if (std::fmod(num, diviseur) == 0) {
            num /= diviseur;
            den /= diviseur;
        }
    auto entier = [](double v) { return ReelVersChaineFixe(v, 17, 0); };
    if (AngleEnDegre)
        return s + entier(std::floor(num * 180 / den));
    return s + (num == 1 ? QString() : entier(num)) + QStringLiteral("π") +
           (den == 1 ? QString() : u'/' + entier(den));
}

QString FormatIncertitudeRelative(double r)
{
    if (std::isnan(r) || r >= 1)
        return QStringLiteral(" ???");
    if (r <= 0.001)
        return QStringLiteral(" <0,1%");
    return u' ' + Generale(r * 100, 1, 0, SeparateurDecimal) + QStringLiteral(" %");
}

QString FormatDuree(double x)
{
    if (!std::isfinite(x))
        return nonFini(x);
    const double n = std::nearbyint(x);
    const double d = std::trunc(n / 86400);
    const double h = std::trunc(std::fmod(n, 86400) / 3600);
    const double m = std::trunc(std::fmod(n, 3600) / 60);
    auto entier = [](double v) { return ReelVersChaineFixe(v, 17, 0); };
    QString t;
    if (d > 0)
        t += entier(d) + u'j';
    if (h > 0)
        t += entier(h) + u'h';
    if (d == 0)
        t += entier(m);
    return t;
}
