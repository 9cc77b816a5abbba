#include "numerics/affichenombre.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"

#include "numerics/reglagesCalcul.h"
#include "qstringprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "commun/nombres.h"

namespace {

const double nanv = std::numeric_limits<double>::quiet_NaN();

struct CasNombre
{
    double x;
    int n;
    const char16_t *attendu;
};

} // namespace

TEST(ReelVersChaine, PointInEveryLocaleEmptyForNaN)
{
    for (QChar sep : {u',', u'.'}) {
        SeparateurDecimal = sep;
        EXPECT_EQ(ReelVersChaine(1.5), u"1.5");
        EXPECT_EQ(ReelVersChaine(-0.25), u"-0.25");
        EXPECT_EQ(ReelVersChaine(nanv), u"");
    }
    EXPECT_EQ(ReelVersChaine(0.1 + 0.2), u"0.3"); // 15 significant digits
    EXPECT_EQ(ReelVersChaine(123456789012345.0), u"123456789012345");
    EXPECT_EQ(ReelVersChaine(1234567890123456.0), u"1.23456789012346E15");
    EXPECT_EQ(ReelVersChaine(0.00001), u"0.00001");
    EXPECT_EQ(ReelVersChaine(0.0000015), u"1.5E-6");
    EXPECT_EQ(ReelVersChaine(-0.0), u"0");
    EXPECT_EQ(ReelVersChaine(inf), u"INF");
    EXPECT_EQ(ReelVersChaine(-inf), u"-INF");
}

TEST(ReelVersChaine, ShortAndFixedForms)
{
    SeparateurDecimal = u',';
    EXPECT_EQ(ReelVersChaineCourt(3.14159), u"3.142");
    EXPECT_EQ(ReelVersChaineCourt(12346), u"1.235E04");
    EXPECT_EQ(ReelVersChaineCourt(-0.0000012346), u"-1.235E-06");
    EXPECT_EQ(ReelVersChaineCourt(nanv), u"");
    EXPECT_EQ(ReelVersChaineCourt(inf), u"");
    EXPECT_EQ(ReelVersChaineFixe(3.14159, 3, 5), u"3.14000");
    EXPECT_EQ(ReelVersChaineFixe(1.23456, 6, 2), u"1.23");
    EXPECT_EQ(ReelVersChaineFixe(-0.001, 6, 2), u"0.00");
    EXPECT_EQ(ReelVersChaineFixe(1234567, 3, 2), u"1.23E6");
    EXPECT_EQ(ReelVersChaineFixe(0, 3, 2), u"0.00");
}

TEST(ChiffresEnExposant, SuperscriptDigitsAndSigns)
{
    EXPECT_EQ(ChiffresEnExposant(0), u"");
    EXPECT_EQ(ChiffresEnExposant(4), u"⁴");
    EXPECT_EQ(ChiffresEnExposant(-1234567890), u"⁻¹²³⁴⁵⁶⁷⁸⁹⁰");
    for (const auto &[n, texte] : {std::pair{-5, u"⁻⁵"}, {12, u"¹²"}, {0, u""}})
        EXPECT_EQ(ExtraitExposant(n), QString::fromUtf16(texte)) << n;
}

TEST(FormatChiffres, SignificantDigitsWithTheLocaleSeparator)
{
    SeparateurDecimal = u'.';
    const CasNombre cas[] = {
        {0.5, 3, u"0.500"},     {12, 4, u"12.00"},      {-12, 4, u"-12.00"},
        {12345, 3, u"1.23·10⁴"}, {0, 4, u"0.000"},      {1e4, 3, u"1.00·10⁴"},
        {1.5e-7, 3, u"1.50·10⁻⁷"}, {123.456, 4, u"123.5"}, {100, 3, u"100"},
        {0.05, 3, u"0.0500"},   {0.000012, 2, u"0.000012"}, {9.999, 2, u"10"},
    };
    for (const CasNombre &c : cas)
        EXPECT_EQ(FormatChiffres(c.x, c.n), QString::fromUtf16(c.attendu)) << c.x << " " << c.n;
    SeparateurDecimal = u',';
    EXPECT_EQ(FormatChiffres(0.5, 3), u"0,500");
    EXPECT_EQ(FormatChiffres(12345, 3), u"1,23·10⁴");
}

TEST(FormatChiffres, NeverThrowsOnMissingOrInfiniteValues)
{
    SeparateurDecimal = u'.';
    EXPECT_EQ(FormatChiffres(nanv, 3), u"");
    EXPECT_EQ(FormatChiffres(inf, 3), u"∞");
    EXPECT_EQ(FormatChiffres(-inf, 3), u"-∞");
    EXPECT_EQ(FormatChiffres(1.5, 0), u"2"); // digits brought into 1..17
    EXPECT_EQ(FormatChiffresZeros(0.5, 1000000000), u"0.50000000000000000"); // 17 digits at most
    EXPECT_EQ(FormatPrecision(nanv), u"");
    EXPECT_EQ(FormatPuissanceDix(nanv, 2), u"");
    EXPECT_EQ(FormatPuissanceDix(2, nanv), u"");
    EXPECT_EQ(FormatIncertitudeRelative(nanv), u" ???");
    EXPECT_EQ(FormatDuree(nanv), u"");
    EXPECT_EQ(FormatDuree(inf), u"∞");
}

TEST(FormatChiffres, ZerosAndPrecision)
{
    SeparateurDecimal = u'.';
    ReglagesCalcul.Precision = 4;
    EXPECT_EQ(FormatPrecision(1.5), u"1.500");
    EXPECT_EQ(FormatPrecision(12), u"12.00");
    EXPECT_EQ(FormatChiffresZeros(0.5, 3), u"0.500");
    ReglagesCalcul.Precision = 2;
    EXPECT_EQ(FormatPrecision(3.14159), u"3.1");
    ReglagesCalcul.Precision = 4;
}

// The display form built on the stack against the same text composed from the general
// notation: its mantissa padded with zeros up to n significant digits (a lone 0 counting as
// one), then "·10" and the exponent in superscript.
TEST(FormatChiffres, MatchesTheGeneralNotationPaddedOnRandomValues)
{
    const auto compose = [](double x, int n) {
        const QString g = affichenombre::Generale(x, n, 0, SeparateurDecimal);
        const qsizetype e = g.indexOf(u'E');
        QString t = e < 0 ? g : g.left(e);
        int significatifs = 0;
        bool debut = false;
        for (QChar c : t) {
            debut = debut || (c >= u'1' && c <= u'9');
            significatifs += debut && c.isDigit();
        }
        int manque = n - (debut ? significatifs : 1);
        if (manque > 0 && !t.contains(SeparateurDecimal))
            t += SeparateurDecimal;
        for (; manque > 0; --manque)
            t += u'0';
        return e < 0 ? t : t + QChar(0x00B7) + QStringLiteral("10") + ChiffresEnExposant(g.mid(e + 1).toInt());
    };
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-30, 30), chiffres(1, 17);
    for (QChar sep : {u',', u'.'}) {
        SeparateurDecimal = sep;
        for (int i = 0; i < 20000; ++i) {
            double x = mantisse(gen) * std::pow(10.0, exposant(gen));
            if (i % 7 == 0)
                x = std::round(x); // whole numbers, 0 among them
            const int n = chiffres(gen);
            ASSERT_EQ(FormatChiffres(x, n), compose(x, n)) << x << " " << n;
        }
    }
}

// Rounding to n digits from the shortest text against rounding by a text of precision n,
// on random doubles of every magnitude and on exact halves (x.5 with n digits before it),
// where the shortest text cannot decide.
TEST(ReelVersChaine, DigitsRoundedFromTheShortestTextAreTheDigitsOfPrecisionN)
{
    std::mt19937_64 gen(13);
    std::uniform_int_distribution<int> chiffres(1, 15), entiers(1, 20);
    // The significant digits of a text, without its leading and trailing zeros.
    const auto chiffresDe = [](QByteArrayView t) {
        t = t.first(t.indexOf('e') < 0 ? t.size() : t.indexOf('e'));
        QByteArray c;
        for (char o : t.first(t.indexOf('E') < 0 ? t.size() : t.indexOf('E')))
            if (o >= '0' && o <= '9' && (o != '0' || !c.isEmpty()))
                c += o;
        while (c.endsWith('0'))
            c.chop(1);
        return c;
    };
    for (int i = 0; i < 200000; ++i) {
        double x;
        const int n = chiffres(gen);
        if (i % 4 == 0) { // k.5 scaled by a power of two: exact, and a tie at digit n + 1
            double k = 1;
            for (int c = 1; c < n; ++c)
                k = k * 10 + double(gen() % 10);
            x = std::ldexp(k + 0.5, -int(gen() % 3));
        } else {
            const std::uint64_t bits = i % 4 == 1 ? gen() >> 12 : gen(); // subnormal, or any
            if (i % 4 == 1 && bits == 0)
                continue;
            std::memcpy(&x, &bits, sizeof x);
            if (!std::isfinite(x))
                continue;
        }
        char buf[64];
        const char *fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, n - 1).ptr;
        const QByteArray texte = affichenombre::Generale(x, n, 0, u'.').toLatin1();
        ASSERT_EQ(chiffresDe(texte), chiffresDe(QByteArrayView(buf, fin - buf))) << texte.constData() << " n " << n;
        double lu = 0, attendu = 0; // and the same magnitude
        std::from_chars(texte.constData(), texte.constData() + texte.size(), lu);
        std::from_chars(buf, fin, attendu);
        ASSERT_EQ(lu, attendu) << texte.constData() << " n " << n;
    }
}

// The digits rounded without any text against the digits of the library's conversion, for
// every count of digits the display and the files use: special values, the neighbours of
// every power of ten (where the decimal exponent is decided), exact ties at every count,
// carries (9.99... becoming 10.0...), large integers, then random bit patterns and random
// values of every magnitude.
TEST(GeneraleOctets, QuickDigitsMatchTheLibraryConversion)
{
    const double mini = std::numeric_limits<double>::min(), maxi = std::numeric_limits<double>::max();
    const double denorm = std::numeric_limits<double>::denorm_min();
    std::vector<double> valeurs = {nanv, -nanv, inf, -inf, 0.0, -0.0, denorm, -denorm, mini, -mini,
                                   std::nextafter(mini, 0.0), std::nextafter(mini, 1.0), maxi, -maxi,
                                   std::nextafter(maxi, 0.0), 1.0, -1.0, 0.1, 0.3, 0.1 + 0.2, 2.5, 0.125,
                                   1e15, 1e16, 1e17, 9007199254740993.0, 123456789012345678.0, 1e-5, 1e-6};
    for (int k = -330; k <= 310; ++k) {
        const double p = std::pow(10.0, k); // and the doubles on either side
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), std::nextafter(std::nextafter(p, 0.0), 0.0)})
            if (std::isfinite(v))
                valeurs.insert(valeurs.end(), {v, -v});
    }
    std::mt19937_64 gen(17);
    for (int n = 1; n <= 17; ++n) // n digits then 5, scaled by powers of two: exact ties
        for (int i = 0; i < 40; ++i) {
            double k = 1 + double(gen() % 9);
            for (int c = 1; c < n; ++c)
                k = k * 10 + double(gen() % 10);
            if (k < 0x1p52)
                valeurs.push_back(std::ldexp(k + 0.5, -int(gen() % 60) + 10));
        }
    for (int n = 1; n <= 17; ++n) // 9.99...95 and its neighbours: the rounding carries
        for (int e = -20; e <= 20; ++e) {
            const double v = (10 - 5 * std::pow(10.0, 1 - n)) * std::pow(10.0, e);
            valeurs.insert(valeurs.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, inf)});
        }
    const auto compare = [](double x, int n, int e, char sep) {
        char rapide[64], texte[64];
        const int a = affichenombre::GeneraleOctets(rapide, x, n, e, sep);
        const int b = affichenombre::GeneraleOctetsParTexte(texte, x, n, e, sep);
        return std::string(rapide, a) == std::string(texte, b);
    };
    for (double x : valeurs)
        for (int n = 1; n <= 17; ++n)
            ASSERT_TRUE(compare(x, n, n % 3, n % 2 ? '.' : ',')) << x << " n " << n;
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-40, 40), chiffres(1, 17);
    for (int i = 0; i < 300000; ++i) {
        double x;
        if (i % 2 == 0) {
            const std::uint64_t bits = gen();
            std::memcpy(&x, &bits, sizeof x);
        } else
            x = mantisse(gen) * std::pow(10.0, exposant(gen));
        const int n = i % 5 == 0 ? 15 : i % 5 == 1 ? 4 : chiffres(gen);
        ASSERT_TRUE(compare(x, n, 0, '.')) << x << " n " << n;
    }
}

// A file's numbers are written straight into its bytes, without the general notation's
// buffer: the same bytes as that route, in every layout (exponent forms on both sides,
// 0.000ddd, integers with trailing zeros, mixed), with both separators, at the limits of the
// quick rounding, on random bit patterns and on random values of every magnitude.
TEST(FichierOctets, DirectWritingMatchesTheGeneralNotation)
{
    const auto texte = [](double x, char sep) {
        char buf[64];
        return std::string(buf, affichenombre::FichierOctets(buf, x, sep));
    };
    const struct
    {
        double x;
        const char *attendu;
    } cas[] = {{1e15, "1E15"},          {-1.5e-6, "-1,5E-6"},   {1e-5, "0,00001"},
               {0.00012, "0,00012"},     {1200, "1200"},         {-123.45, "-123,45"},
               {999999999999999.0, "999999999999999"}, {0.1 + 0.2, "0,3"}, {1.0 / 3, "0,333333333333333"},
               {-2.5e300, "-2,5E300"},   {4.2e-300, "4,2E-300"}, {-0.0, "0"}};
    for (const auto &c : cas)
        EXPECT_EQ(texte(c.x, ','), c.attendu) << c.x;
    const auto compare = [](double x, char sep) {
        char direct[64], general[64];
        const int a = affichenombre::FichierOctets(direct, x, sep);
        const int b = affichenombre::FichierOctetsGeneral(general, x, sep);
        return std::string(direct, a) == std::string(general, b);
    };
    std::vector<double> valeurs = {0.0, -0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min(), 0.5, 1e-6, 1e16, 123456789012345.6};
    for (int k = -330; k <= 310; ++k) {
        const double p = std::pow(10.0, k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), 1.5 * p, 9.999999999999995 * p})
            if (std::isfinite(v))
                valeurs.insert(valeurs.end(), {v, -v});
    }
    for (double x : valeurs)
        for (char sep : {',', '.'})
            ASSERT_TRUE(compare(x, sep)) << x;
    std::mt19937_64 gen(23);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-45, 45);
    for (int i = 0; i < 300000; ++i) {
        double x;
        if (i % 3 == 0) {
            const std::uint64_t bits = gen();
            std::memcpy(&x, &bits, sizeof x);
        } else if (i % 3 == 1)
            x = mantisse(gen) * std::pow(10.0, exposant(gen));
        else // short decimals, whose digits end in zeros
            x = double(std::int64_t(gen() % 2000001) - 1000000) * std::pow(10.0, exposant(gen) / 3);
        ASSERT_TRUE(compare(x, i % 2 ? ',' : '.')) << x;
    }
}

TEST(FormatPuissanceDix, TwoSignificantDigits)
{
    SeparateurDecimal = u'.';
    EXPECT_EQ(FormatPuissanceDix(0.000123, 1), u"0.00012");
    EXPECT_EQ(FormatPuissanceDix(12, 1), u"12");
    EXPECT_EQ(FormatPuissanceDix(5, 1), u"5.0");
    EXPECT_EQ(FormatPuissanceDix(1234, 1), u"1.2·10³");
    EXPECT_EQ(FormatPuissanceDix(-2, 0.25), u"-0.50");
    EXPECT_EQ(FormatPuissanceDix(0, 5), u"0");
    EXPECT_EQ(FormatPuissanceDix(1e-20, 1), u"1.0·10⁻²⁰"); // not a bare 0
    // Both digits within 18 decimals, or a power of ten: never one digit cut off.
    EXPECT_EQ(FormatPuissanceDix(5.9e-17, 1), u"0.000000000000000059");
    EXPECT_EQ(FormatPuissanceDix(5.9e-18, 1), u"5.9·10⁻¹⁸");
    EXPECT_EQ(FormatPuissanceDix(1.9e-18, 1), u"1.9·10⁻¹⁸");
    SeparateurDecimal = u',';
    EXPECT_EQ(FormatPuissanceDix(5, 1), u"5,0");
}

TEST(FormatIncertitudeRelative, PercentWithOneDigit)
{
    SeparateurDecimal = u',';
    EXPECT_EQ(FormatIncertitudeRelative(0.0234), u" 2 %");
    EXPECT_EQ(FormatIncertitudeRelative(0.005), u" 0,5 %");
    // Tens written plainly, never with an exponent.
    EXPECT_EQ(FormatIncertitudeRelative(0.3), u" 30 %");
    EXPECT_EQ(FormatIncertitudeRelative(0.447), u" 40 %");
    EXPECT_EQ(FormatIncertitudeRelative(0.097), u" 10 %");
    EXPECT_EQ(FormatIncertitudeRelative(0.0026), u" 0,3 %");
    EXPECT_EQ(FormatIncertitudeRelative(1.5), u" ???");
    EXPECT_EQ(FormatIncertitudeRelative(1), u" ???");
    EXPECT_EQ(FormatIncertitudeRelative(0.001), u" <0,1%");
}

TEST(FormatDuree, DaysHoursMinutes)
{
    EXPECT_EQ(FormatDuree(59), u"0");
    EXPECT_EQ(FormatDuree(90061), u"1j1h");
    EXPECT_EQ(FormatDuree(2 * 86400 + 5 * 3600), u"2j5h");
    EXPECT_EQ(FormatDuree(5 * 3600 + 12 * 60), u"5h12");
    EXPECT_EQ(FormatDuree(12 * 60 + 29.5), u"12");
    EXPECT_EQ(FormatDuree(86400), u"1j");
}

TEST(FormatMultiplePi, TwelfthsOfPiReduced)
{
    AngleEnDegre = false;
    const double pi = 3.141592653589793;
    const std::pair<double, const char16_t *> cas[] = {
        {pi / 12 * 5, u"5π/12"}, {0.1, u"0"},    {pi / 2, u"π/2"},   {3 * pi / 4, u"3π/4"},
        {2 * pi, u"2π"},         {pi, u"π"},     {-pi / 3, u"-π/3"}, {pi / 6, u"π/6"},
        {-0.1, u"0"},
    };
    for (auto [x, attendu] : cas)
        EXPECT_EQ(FormatMultiplePi(x), QString::fromUtf16(attendu)) << x;
    EXPECT_EQ(FormatMultiplePi(nanv), u"");
    EXPECT_TRUE(FormatMultiplePi(1e300).endsWith(u"π/3")); // no integer conversion
}

TEST(FormatMultiplePi, DegreesWhenTheDocumentUsesThem)
{
    AngleEnDegre = true;
    EXPECT_EQ(FormatMultiplePi(90), u"90");
    EXPECT_EQ(FormatMultiplePi(-45), u"-45");
    EXPECT_EQ(FormatMultiplePi(10), u"0");
    EXPECT_EQ(FormatMultiplePi(100), u"105"); // to the nearest twelfth of π
    AngleEnDegre = false;
}
