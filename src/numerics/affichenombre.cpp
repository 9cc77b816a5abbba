#include "numerics/affichenombre.h"

#include "numerics/fmath.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"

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
QString FormatDateCourte = QLocale::system().dateFormat(QLocale::ShortFormat);

namespace {

const QChar pointMedian(0x00B7);
const QString infini = QStringLiteral("∞");

// x rounded to `chiffres` significant digits: x = d1.d2d3... × 10^exposant.
struct Decimale
{
    bool negatif = false;
    char chiffres[20]; // `nombre` digits, the first one not 0 unless x is 0
    int nombre = 0;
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
            d.chiffres[d.nombre++] = *p;
    if (p < fin)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, fin, d.exposant);
    return d;
}

int borne(int n, int mini, int maxi) { return n < mini ? mini : (n > maxi ? maxi : n); }

// A short ASCII text built on the stack, turned into a QString once.
struct Tampon
{
    char c[400];
    int n = 0;
    void ajoute(char x) { c[n++] = x; }
    void ajoute(const char *debut, const char *fin)
    {
        while (debut < fin)
            c[n++] = *debut++;
    }
    QString texte() const { return QString::fromLatin1(c, n); }
};

QString entierTexte(long long n)
{
    char buf[24];
    auto fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return QString::fromLatin1(buf, fin - buf);
}

void exposantTexte(Tampon &t, int e, int chiffresExposant)
{
    char buf[16];
    auto fin = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e).ptr;
    t.ajoute('E');
    if (e < 0)
        t.ajoute('-');
    for (int k = int(fin - buf); k < chiffresExposant; ++k)
        t.ajoute('0');
    t.ajoute(buf, fin);
}

// The sign, unless every digit is 0 (no "-0").
void signe(Tampon &t, const Decimale &d)
{
    if (!d.negatif)
        return;
    for (int i = 0; i < d.nombre; ++i)
        if (d.chiffres[i] != '0') {
            t.ajoute('-');
            return;
        }
}

// Digits of d laid out in fixed notation with `decimales` decimals (missing digits are 0).
void disposeFixe(Tampon &t, const Decimale &d, int decimales, char sep)
{
    auto chiffre = [&](int rang) { // rang 0 is the units digit, -1 the tenths...
        int i = d.exposant - rang;
        return (i >= 0 && i < d.nombre) ? d.chiffres[i] : '0';
    };
    for (int rang = d.exposant > 0 ? d.exposant : 0; rang >= 0; --rang)
        t.ajoute(chiffre(rang));
    if (decimales > 0) {
        t.ajoute(sep);
        for (int rang = -1; rang >= -decimales; --rang)
            t.ajoute(chiffre(rang));
    }
}

QString signeTexte(bool negatif, const QString &t)
{
    for (QChar c : t)
        if (c.isDigit() && c != u'0')
            return negatif ? u'-' + t : t;
    return t;
}

QString nonFini(double x) { return std::isnan(x) ? QString() : (x < 0 ? u'-' + infini : infini); }

// The general notation of a finite x into t; true when it takes an exponent, given apart.
bool generale(Tampon &t, double x, int chiffres, char sep, int &exposant)
{
    if (x == 0) {
        t.ajoute('0');
        return false;
    }
    chiffres = borne(chiffres, 1, 17);
    Decimale d = decompose(x, chiffres);
    while (d.nombre > 1 && d.chiffres[d.nombre - 1] == '0')
        --d.nombre;
    signe(t, d);
    if (d.exposant + 1 > chiffres || d.exposant < -5) {
        t.ajoute(d.chiffres[0]);
        if (d.nombre > 1) {
            t.ajoute(sep);
            t.ajoute(d.chiffres + 1, d.chiffres + d.nombre);
        }
        exposant = d.exposant;
        return true;
    }
    int decimales = d.nombre - 1 - d.exposant;
    disposeFixe(t, d, decimales > 0 ? decimales : 0, sep);
    return false;
}

char ascii(QChar sep) { return sep == u',' ? ',' : '.'; }

} // namespace

namespace affichenombre {

QString Generale(double x, int chiffres, int chiffresExposant, QChar sep)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    Tampon t;
    int e;
    if (generale(t, x, chiffres, ascii(sep), e))
        exposantTexte(t, e, chiffresExposant);
    return t.texte();
}

QString Fichier(double x, QChar sep)
{
    if (!std::isfinite(x) || std::fabs(x) < 1e308)
        return Generale(x, 15, 0, sep);
    char buf[64];
    auto fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14).ptr;
    double relu;
    if (std::from_chars(buf, fin, relu).ec == std::errc())
        return Generale(x, 15, 0, sep);
    // The shortest text that reads back as x, in the file's own notation.
    fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr;
    int chiffres = 0;
    for (const char *p = buf; p < fin && *p != 'e'; ++p)
        chiffres += *p >= '0' && *p <= '9';
    return Generale(x, chiffres, 0, sep);
}

} // namespace affichenombre

using affichenombre::Generale;

QString ReelVersChaine(double x)
{
    return std::isnan(x) ? QString() : affichenombre::Fichier(x, u'.');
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
    Tampon t;
    if (x == 0) {
        disposeFixe(t, decompose(0.0, 1), digits, '.');
        return t.texte();
    }
    Decimale d = decompose(x, precision);
    if (d.exposant + 1 > precision) {
        signe(t, d);
        t.ajoute(d.chiffres[0]);
        if (d.nombre > 1) {
            t.ajoute('.');
            t.ajoute(d.chiffres + 1, d.chiffres + d.nombre);
        }
        exposantTexte(t, d.exposant, 0);
        return t.texte();
    }
    if (d.exposant + 1 + digits < precision) {
        // The decimals, not the significant digits, limit the text: round once, to them.
        char buf[400];
        auto fin = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, digits).ptr;
        return signeTexte(x < 0, QString::fromLatin1(buf, fin - buf));
    }
    signe(t, d);
    disposeFixe(t, d, digits, '.');
    return t.texte();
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
    const char sep = ascii(SeparateurDecimal);
    Tampon t;
    int exposant = 0;
    const bool aExposant = generale(t, x, n, sep, exposant);
    // Zeros up to n significant digits (leading zeros do not count, a lone 0 does).
    int significatifs = 0;
    bool debut = false, separateur = false;
    for (int i = 0; i < t.n; ++i) {
        char c = t.c[i];
        separateur = separateur || c == sep;
        if (c >= '1' && c <= '9')
            debut = true;
        if (debut && c >= '0' && c <= '9')
            ++significatifs;
    }
    int manque = n - (debut ? significatifs : 1);
    if (manque > 0) {
        if (!separateur)
            t.ajoute(sep);
        while (manque-- > 0)
            t.ajoute('0');
    }
    if (!aExposant)
        return t.texte();
    return t.texte() + pointMedian + QStringLiteral("10") + ChiffresEnExposant(exposant);
}

QString FormatChiffresZeros(double x, int n)
{
    n = borne(n, 1, 17);
    QString t = FormatChiffres(x, n);
    if (t.size() < n + 1 && t.contains(SeparateurDecimal))
        t += QString(n + 1 - t.size(), u'0');
    return t;
}

QString FormatPrecision(double x) { return FormatChiffresZeros(x, ReglagesCalcul.Precision); }

QString FormatPuissanceDix(double a, double b)
{
    const double p = a * b;
    if (std::isnan(a) || std::isnan(p))
        return {};
    if (std::isinf(p))
        return nonFini(p);
    if (p == 0)
        return QStringLiteral("0");
    const char sep = ascii(SeparateurDecimal);
    const Decimale d = decompose(p, 2);
    Tampon t;
    signe(t, d);
    // Beyond two integer digits, or too small to show within 18 decimals: a power of ten.
    if (d.exposant + 1 > 2 || d.exposant < -18) {
        t.ajoute(d.chiffres[0]);
        t.ajoute(sep);
        t.ajoute(d.chiffres[1]);
        return t.texte() + pointMedian + QStringLiteral("10") + ChiffresEnExposant(d.exposant);
    }
    const int debut = t.n;
    disposeFixe(t, d, 18, sep);
    int i = debut;
    while (i < t.n && (t.c[i] == '0' || t.c[i] == sep))
        ++i;
    int fin = i + 2; // the first non-zero digit and one more character
    if (fin <= t.n && t.c[fin - 1] == sep)
        ++fin; // ...but never end on the separator
    t.n = fin < t.n ? fin : t.n;
    return t.texte();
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
