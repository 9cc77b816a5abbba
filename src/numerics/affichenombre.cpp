#include "numerics/affichenombre.h"

#include "numerics/fmath.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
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

QLocale LocaleSeparateur()
{
    const QLocale defaut;
    return defaut.decimalPoint() == QString(SeparateurDecimal) ? defaut : QLocale::c();
}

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

// The digits and exponent of a text in scientific notation ("-d.ddde+xx") into d.
void litScientifique(const char *buf, const char *fin, Decimale &d)
{
    const char *p = buf;
    if (*p == '-') {
        d.negatif = true;
        ++p;
    }
    int n = 0; // counted apart: a char store could alias the count
    for (; p < fin && *p != 'e'; ++p)
        if (*p != '.')
            d.chiffres[n++] = *p;
    d.nombre = n;
    if (p < fin) {
        // "e+dd" or "e-ddd"
        const bool negatif = p[1] == '-';
        int e = 0;
        for (const char *q = p + 2; q < fin; ++q)
            e = e * 10 + (*q - '0');
        d.exposant = negatif ? -e : e;
    }
}

// x rounded to `chiffres` <= 15 digits from its shortest text, which is quicker to get than a
// text of given precision: a shortest text of at most `chiffres` digits is that rounding
// itself (a normal double holds more than 15 digits); a longer one is x rounded to its
// length, and rounding it again gives the same digits unless its tail is exactly 5 (x may
// then lie on either side of the midpoint): false in that case only.
bool decomposeCourt(double x, int chiffres, Decimale &d)
{
    char buf[64];
    const char *fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr;
    litScientifique(buf, fin, d);
    if (d.nombre > chiffres) {
        const char *queue = d.chiffres + chiffres;
        if (queue[0] == '5' && d.nombre == chiffres + 1)
            return false;
        const bool plus = queue[0] >= '5';
        d.nombre = chiffres;
        if (plus) {
            int i = chiffres - 1;
            while (i >= 0 && d.chiffres[i] == '9')
                d.chiffres[i--] = '0';
            if (i >= 0)
                ++d.chiffres[i];
            else { // 9.99... became 10.0...
                d.chiffres[0] = '1';
                ++d.exposant;
            }
        }
    }
    while (d.nombre < chiffres)
        d.chiffres[d.nombre++] = '0';
    return true;
}

// Powers of ten held exactly in extended precision: 10^0 ... 10^27 (5^27 < 2^64).
constexpr int puissanceExacte = 27;
struct Puissances
{
    long double p[puissanceExacte + 1];
    std::uint64_t entiers[18]; // 10^0 ... 10^17
    constexpr Puissances() : p(), entiers()
    {
        long double v = 1;
        for (long double &q : p) {
            q = v;
            v *= 10;
        }
        std::uint64_t n = 1;
        for (std::uint64_t &q : entiers) {
            q = n;
            n *= 10;
        }
    }
};
constexpr Puissances puissances;

// Whether long double is the 80-bit extended format, stored little-endian, whose 64-bit
// mantissa the quick rounding below counts on (and not cut to double precision by the unit).
bool etenduFiable()
{
    if constexpr (std::numeric_limits<long double>::digits != 64 || std::endian::native != std::endian::little)
        return false;
    volatile long double un = 1, petit = 0x1p-63L;
    return un + petit != un;
}
const bool etendu = etenduFiable();

// |x| × 10^k in extended precision, by at most two roundings; false beyond the exact powers.
bool echelle(double a, int k, long double &y)
{
    const auto &p = puissances.p;
    if (k >= 0 && k <= puissanceExacte)
        y = a * p[k];
    else if (k > puissanceExacte && k <= 2 * puissanceExacte)
        y = (a * p[puissanceExacte]) * p[k - puissanceExacte];
    else if (k < 0 && k >= -puissanceExacte)
        y = a / p[-k];
    else
        return false;
    return true;
}

// x rounded to `chiffres` <= 17 digits without any text: y = |x| × 10^k is brought between
// 10^(chiffres-1) and 10^chiffres and rounded to an integer. y carries an error below
// y × 2^-62 (two roundings of 2^-64), so the rounding is certain unless the fraction of y
// lies that close to one half, or y that close to a power of ten: false in those cases, and
// for zero, subnormal and non-finite x, left to the library's conversion.
bool decomposeRapide(double x, int chiffres, Decimale &d)
{
    const double a = std::fabs(x);
    if (!etendu || chiffres > 17 || !(a >= std::numeric_limits<double>::min())
        || !(a <= std::numeric_limits<double>::max()))
        return false;
    // floor(log10 a) within one, from the binary exponent (78913 / 2^18 is log10 2).
    const int e2 = int(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
    int e10 = (e2 * 78913) >> 18;
    const long double bas = puissances.p[chiffres - 1], haut = puissances.p[chiffres];
    long double y;
    if (!echelle(a, chiffres - 1 - e10, y))
        return false;
    if (y >= haut || y < bas) {
        e10 += y >= haut ? 1 : -1;
        if (!echelle(a, chiffres - 1 - e10, y))
            return false;
    }
    const long double marge = y * 0x1p-60L;
    if (y - bas <= marge || haut - y <= marge)
        return false;
    // y + 2^63 has the units as its last bit: the sum rounds y to the nearest integer, and its
    // 64-bit mantissa is that integer plus 2^63 (no conversion, which would switch the
    // rounding mode of the unit for a truncation).
    const long double decale = y + 0x1p63L;
    const long double ecart = y - (decale - 0x1p63L); // exact, within one half
    if (0.5L - std::fabs(ecart) <= marge)
        return false;
    std::uint64_t m;
    std::memcpy(&m, &decale, sizeof m);
    m -= std::uint64_t(1) << 63;
    if (m == puissances.entiers[chiffres]) { // 9.99... became 10.0...
        m /= 10;
        ++e10;
    }
    d.negatif = x < 0;
    d.nombre = chiffres;
    d.exposant = e10;
    // Two digits per division, and beyond 8 digits the last 8 and the others as two 32-bit
    // numbers: two short chains of dependent divisions side by side instead of one long one.
    static constexpr char paires[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    const auto chiffresDe = [](char *fin, std::uint32_t v, int n) { // n digits ending at fin, zeros first
        for (; n >= 2; n -= 2) {
            const char *p = paires + 2 * (v % 100);
            fin -= 2;
            fin[0] = p[0];
            fin[1] = p[1];
            v /= 100;
        }
        if (n == 1)
            fin[-1] = char('0' + v);
    };
    constexpr std::uint64_t cent_millions = 100000000;
    if (chiffres > 8) { // m < 10^17: the leading part below 10^9
        chiffresDe(d.chiffres + chiffres, std::uint32_t(m % cent_millions), 8);
        chiffresDe(d.chiffres + chiffres - 8, std::uint32_t(m / cent_millions), chiffres - 8);
    } else
        chiffresDe(d.chiffres + chiffres, std::uint32_t(m), chiffres);
    return true;
}

// x rounded to `chiffres` digits; `rapide` false leaves the quick route aside (for the checks).
Decimale decompose(double x, int chiffres, bool rapide = true)
{
    // Subnormal numbers hold fewer digits than their shortest text suggests.
    Decimale d; // one object, built in place of the result
    if (rapide && decomposeRapide(x, chiffres, d))
        return d;
    if (chiffres <= 15 && std::isfinite(x) && (x == 0 || std::abs(x) >= std::numeric_limits<double>::min())
        && decomposeCourt(x, chiffres, d))
        return d;
    d = Decimale{};
    char buf[64];
    auto fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, chiffres - 1).ptr;
    litScientifique(buf, fin, d);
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
    // Written through a local pointer: a char store could alias the counts.
    char *o = t.c + t.n;
    const int e = d.exposant, nombre = d.nombre;
    const auto chiffre = [&](int i) { return i >= 0 && i < nombre ? d.chiffres[i] : '0'; };
    for (int rang = e > 0 ? e : 0; rang >= 0; --rang) // rang 0 is the units digit
        *o++ = chiffre(e - rang);
    if (decimales > 0) {
        *o++ = sep;
        for (int k = 1; k <= decimales; ++k) // the tenths, the hundredths...
            *o++ = chiffre(e + k);
    }
    t.n = int(o - t.c);
}

QString signeTexte(bool negatif, const QString &t)
{
    for (QChar c : t)
        if (c.isDigit() && c != u'0')
            return negatif ? u'-' + t : t;
    return t;
}

QString nonFini(double x) { return std::isnan(x) ? QString() : (x < 0 ? u'-' + infini : infini); }

// What the general notation wrote: its significant digits (a lone 0 counts as one), and
// whether it holds the separator.
struct Ecrit
{
    int significatifs = 1;
    bool separateur = false;
};

// The general notation of a finite x into t; true when it takes an exponent, given apart.
bool generale(Tampon &t, double x, int chiffres, char sep, int &exposant, Ecrit *ecrit = nullptr,
              bool rapide = true)
{
    Ecrit e;
    if (x == 0) {
        t.ajoute('0');
        if (ecrit)
            *ecrit = e;
        return false;
    }
    chiffres = borne(chiffres, 1, 17);
    Decimale d = decompose(x, chiffres, rapide);
    while (d.nombre > 1 && d.chiffres[d.nombre - 1] == '0')
        --d.nombre;
    signe(t, d);
    bool aExposant = false;
    if (d.exposant + 1 > chiffres || d.exposant < -5) {
        t.ajoute(d.chiffres[0]);
        if (d.nombre > 1) {
            t.ajoute(sep);
            t.ajoute(d.chiffres + 1, d.chiffres + d.nombre);
        }
        exposant = d.exposant;
        aExposant = true;
        e = {d.nombre, d.nombre > 1};
    } else {
        int decimales = d.nombre - 1 - d.exposant;
        disposeFixe(t, d, decimales > 0 ? decimales : 0, sep);
        // The leading zeros of 0.00ddd do not count, the trailing ones of dd00 do.
        e = {d.exposant >= d.nombre ? d.exposant + 1 : d.nombre, decimales > 0};
    }
    if (ecrit)
        *ecrit = e;
    return aExposant;
}

char ascii(QChar sep) { return sep == u',' ? ',' : '.'; }

// n in superscript digits into u (at most 12 characters), nothing for 0; their number.
int exposantSuperieur(int n, char16_t *u)
{
    static const char16_t chiffres[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    if (n == 0)
        return 0;
    char buf[16];
    const char *const fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
    int k = 0;
    for (const char *c = buf; c < fin; ++c)
        u[k++] = *c == '-' ? char16_t(0x207B) : chiffres[*c - '0'];
    return k;
}

int generaleOctets(char *buf, double x, int chiffres, int chiffresExposant, char sep, bool rapide)
{
    const auto copie = [buf](const char *texte, int n) {
        std::copy_n(texte, n, buf);
        return n;
    };
    if (std::isnan(x))
        return copie("NAN", 3);
    if (std::isinf(x))
        return x < 0 ? copie("-INF", 4) : copie("INF", 3);
    Tampon t;
    int e;
    if (generale(t, x, chiffres, sep, e, nullptr, rapide))
        exposantTexte(t, e, borne(chiffresExposant, 0, 20));
    return copie(t.c, t.n);
}

// The text of a value in a file (15 digits, no exponent padding) written straight into buf from
// the quick rounding: the bytes generale lays out through its buffer, without that buffer, the
// copy out of it and the digit-by-digit layout. 0 when the quick rounding cannot decide (zero,
// subnormal, huge values or a rounding too close to call), left to the general route.
int fichierDirect(char *buf, double x, char sep)
{
    constexpr int chiffres = 15;
    Decimale d;
    if (!decomposeRapide(x, chiffres, d))
        return 0;
    int n = d.nombre; // the first digit is not 0: the sign is never that of a "-0"
    while (n > 1 && d.chiffres[n - 1] == '0')
        --n;
    const int e = d.exposant;
    char *o = buf;
    if (d.negatif)
        *o++ = '-';
    if (e + 1 > chiffres || e < -5) {
        *o++ = d.chiffres[0];
        if (n > 1) {
            *o++ = sep;
            std::memcpy(o, d.chiffres + 1, std::size_t(n - 1));
            o += n - 1;
        }
        *o++ = 'E';
        if (e < 0)
            *o++ = '-';
        o = std::to_chars(o, o + 8, e < 0 ? -e : e).ptr;
    } else if (e < 0) { // 0.000ddd
        *o++ = '0';
        *o++ = sep;
        for (int k = e + 1; k < 0; ++k)
            *o++ = '0';
        std::memcpy(o, d.chiffres, std::size_t(n));
        o += n;
    } else if (n <= e + 1) { // an integer, its trailing zeros written back
        std::memcpy(o, d.chiffres, std::size_t(n));
        o += n;
        for (int k = n; k <= e; ++k)
            *o++ = '0';
    } else {
        std::memcpy(o, d.chiffres, std::size_t(e + 1));
        o += e + 1;
        *o++ = sep;
        std::memcpy(o, d.chiffres + e + 1, std::size_t(n - 1 - e));
        o += n - 1 - e;
    }
    return int(o - buf);
}

} // namespace

namespace affichenombre {

QString Generale(double x, int chiffres, int chiffresExposant, QChar sep)
{
    char buf[64];
    return QString::fromLatin1(buf, GeneraleOctets(buf, x, chiffres, chiffresExposant, ascii(sep)));
}

int GeneraleOctets(char *buf, double x, int chiffres, int chiffresExposant, char sep)
{
    return generaleOctets(buf, x, chiffres, chiffresExposant, sep, true);
}

int GeneraleOctetsParTexte(char *buf, double x, int chiffres, int chiffresExposant, char sep)
{
    return generaleOctets(buf, x, chiffres, chiffresExposant, sep, false);
}

QString Fichier(double x, QChar sep)
{
    char buf[64];
    return QString::fromLatin1(buf, FichierOctets(buf, x, ascii(sep)));
}

int FichierOctets(char *buf, double x, char sep)
{
    if (const int n = fichierDirect(buf, x, sep); n > 0)
        return n;
    return FichierOctetsGeneral(buf, x, sep);
}

int FichierOctetsGeneral(char *buf, double x, char sep)
{
    if (!std::isfinite(x) || std::fabs(x) < 1e308)
        return GeneraleOctets(buf, x, 15, 0, sep);
    auto fin = std::to_chars(buf, buf + 64, x, std::chars_format::scientific, 14).ptr;
    double relu;
    if (std::from_chars(buf, fin, relu).ec == std::errc())
        return GeneraleOctets(buf, x, 15, 0, sep);
    // The shortest text that reads back as x, in the file's own notation.
    Decimale court;
    litScientifique(buf, std::to_chars(buf, buf + 64, x, std::chars_format::scientific).ptr, court);
    return GeneraleOctets(buf, x, court.nombre, 0, sep);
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
    char16_t u[16];
    return QString(reinterpret_cast<const QChar *>(u), exposantSuperieur(n, u));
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
    Ecrit ecrit;
    const bool aExposant = generale(t, x, n, sep, exposant, &ecrit);
    // Zeros up to n significant digits.
    int manque = n - ecrit.significatifs;
    if (manque > 0) {
        if (!ecrit.separateur)
            t.ajoute(sep);
        while (manque-- > 0)
            t.ajoute('0');
    }
    if (!aExposant)
        return t.texte();
    // "·10" and the superscript exponent, on the stack too: the text is built once.
    char16_t u[440];
    int n16 = 0;
    for (int i = 0; i < t.n; ++i)
        u[n16++] = static_cast<unsigned char>(t.c[i]);
    u[n16++] = pointMedian.unicode();
    u[n16++] = u'1';
    u[n16++] = u'0';
    n16 += exposantSuperieur(exposant, u + n16);
    return QString(reinterpret_cast<const QChar *>(u), n16);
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
    // Beyond two integer digits, or too small to show both digits within 18 decimals: a
    // power of ten (5.9E-18 would show 0.000000000000000005).
    if (d.exposant + 1 > 2 || d.exposant < -17) {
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
    // One significant digit, and a percentage reads as a plain number: "30 %", not "3E1 %".
    const Decimale d = decompose(r * 100, 1);
    Tampon t;
    t.ajoute(' ');
    disposeFixe(t, d, std::max(0, -d.exposant), ascii(SeparateurDecimal));
    return t.texte() + QStringLiteral(" %");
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
