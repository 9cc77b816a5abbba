/*
 * Tests for the number readers. GetFloat evaluates typed expressions with SI prefix letters, pi,
 * powers and parentheses, and accepts either decimal separator. ChaineVersReel and the direct
 * readers in saisienombre read plain numbers and must match std::from_chars bit for bit.
 * GetFloatFormat and LitSaisie read durations, angles and dates, and CaracteresSaisie must list
 * exactly the characters those readers accept. The global SeparateurDecimal is state shared
 * between tests: several tests assign it and none restores it.
 */
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"

#include "qstringprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// A text paired with the double it must read as. In the ReelVersChaine tests the pairing is
// reversed: the text is the expected output for the double.
struct Cas
{
    const char16_t *texte;
    double attendu;
};

// Runs GetFloat and returns the message of the EGetFloatError it throws, or the sentinel "(pas
// d'erreur)" if the text reads. Any other exception type passes through to the test.
QString messageDe(const QString &texte)
{
    try {
        GetFloat(texte);
    } catch (const EGetFloatError &e) {
        return e.Message;
    }
    return QStringLiteral("(pas d'erreur)");
}

} // namespace

TEST(GetFloat, ValuesWithEitherSeparator)
{
    // Some results fix the grammar. "5E" gives 5e18, so a lone final E is the exa prefix. "2^3^2"
    // gives 64, so ^ groups from the left: (2^3)^2, not 2^9 = 512. "-2^2" gives -4, so the minus
    // binds looser than ^. "1-2-3" gives -4, evaluated left to right. "(1+2" is accepted without
    // its closing parenthesis. " 1 2 " gives 12 because blanks are dropped.
    const Cas cas[] = {
        {u"2.5k", 2500},   {u"1,5", 1.5},   {u"1.5", 1.5},     {u"-2^2", -4},     {u"2^-1", 0.5},
        {u"(1+2", 3},      {u"5E", 5e18},   {u"5E3", 5000},    {u"3µ", 3e-6},     {u"2*-3", -6},
        {u".5", 0.5},      {u",5", 0.5},    {u"(1+2)^2", 9},   {u"2^3^2", 64},    {u"4,7µ", 4.7e-6},
        {u" 1 2 ", 12},    {u"10/4", 2.5},  {u"-.5", -0.5},    {u"1-2-3", -4},    {u"2m", 0.002},
        {u"1e-3", 0.001},  {u"+3", 3},      {u"1+2*3", 7},     {u"2p", 2e-12},    {u"1y", 1e-24},
    };
    // Every case runs under both separators, so ".5" and ",5" must both read as 0.5 whichever one
    // is set.
    for (QChar sep : {u'.', u','}) {
        SeparateurDecimal = sep;
        for (const Cas &c : cas)
            EXPECT_DOUBLE_EQ(GetFloat(QString::fromUtf16(c.texte)), c.attendu)
                << QString::fromUtf16(c.texte).toStdString();
    }
}

// A plain number is read directly; between parentheses the same text goes through the
// evaluator: both must give the same double, or both refuse the text.
TEST(GetFloat, PlainNumbersReadDirectlyAsTheEvaluatorReadsThem)
{
    // Parentheses around the text force it through the full evaluator instead of the direct
    // reading of a plain number.
    const auto parEvaluateur = [](const QString &t) { return GetFloat(u'(' + t + u')'); };
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-320, 308), chiffres(1, 17);
    for (int i = 0; i < 20000; ++i) {
        // Exponents run from -320 (subnormal results) to 308. With a mantissa up to 10, some
        // products overflow to infinity; those are skipped further down.
        const double x = mantisse(gen) * std::pow(10.0, exposant(gen));
        char buf[64];
        // Every third text is the shortest round-trip form. The others use general format with 1
        // to 17 significant digits, so many texts are rounded and test the reader's own rounding.
        char *fin = i % 3 == 0 ? std::to_chars(buf, buf + 64, x).ptr
                               : std::to_chars(buf, buf + 64, x, std::chars_format::general, chiffres(gen)).ptr;
        QString t = QString::fromLatin1(buf, fin - buf);
        // Odd draws use the comma, and every fifth text is wrapped in a space and a tab.
        if (i % 2)
            t.replace(u'.', u',');
        if (i % 5 == 0)
            t = u' ' + t + u'\t';
        if (!std::isfinite(x))
            continue;
        // Bit patterns are compared, so a sign of zero or a one-ulp difference between the two
        // paths fails.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(GetFloat(t)), std::bit_cast<std::uint64_t>(parEvaluateur(t)))
            << t.toStdString();
    }
    // For edge texts the two paths must agree on refusing. When both accept, they must also give
    // the same bits.
    for (const char16_t *c : {u"-0", u"1e400", u"-1e400", u"1e-400", u"inf", u"nan", u"-inf", u"1.2.3",
                              u"1e", u"--5", u"+-3", u"1,5,2", u"1e+", u"0x10", u"5.", u"007", u"1 e 3"}) {
        const QString t = QString::fromUtf16(c);
        const QString direct = messageDe(t), evalue = messageDe(u'(' + t + u')');
        ASSERT_EQ(direct == QStringLiteral("(pas d'erreur)"), evalue == QStringLiteral("(pas d'erreur)"))
            << t.toStdString();
        if (direct == QStringLiteral("(pas d'erreur)")) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(GetFloat(t)), std::bit_cast<std::uint64_t>(parEvaluateur(t)))
                << t.toStdString();
        }
    }
}

TEST(GetFloat, Pi)
{
    for (const char16_t *t : {u"pi", u"PI", u"Pi", u"π", u"Π"})
        EXPECT_EQ(GetFloat(QString::fromUtf16(t)), std::numbers::pi);
    EXPECT_EQ(GetFloat(QStringLiteral("2*π")), 2 * std::numbers::pi);
    EXPECT_EQ(GetFloat(QStringLiteral("3*pi/2")), 3 * std::numbers::pi / 2);
}

TEST(GetFloat, ErrorsCarryTheirMessage)
{
    // "2π" and "2(3)" are refused, so there is no implicit multiplication. "1e400" is a malformed
    // number here, although ChaineVersReel reads it as HUGE_VAL. "x" and "2*" fail where an
    // operand was expected. Seventeen p's exceed the identifier length, while "pip" is just not a
    // number.
    const std::pair<const char16_t *, const QString *> cas[] = {
        {u"", &constmes::erChaineVide},
        {u"  ", &constmes::erChaineVide},
        {u"2π", &constmes::erNombre},
        {u"(1+2))", &constmes::erNombre},
        {u"2(3)", &constmes::erNombre},
        {u"pip", &constmes::erNombre},
        {u"2e", &constmes::erNombreMalEcrit},
        {u"2E-", &constmes::erNombreMalEcrit},
        {u"1e400", &constmes::erNombreMalEcrit},
        {u"x", &constmes::erParentheseOuvrante},
        {u"2*", &constmes::erParentheseOuvrante},
        {u"(1+2]", &constmes::erParentheseFermante},
        {u"ppppppppppppppppp", &constmes::erIdentificateurTropLong},
        {u"1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1", &constmes::erExpressionTropCompliquee},
    };
    for (auto [texte, message] : cas)
        EXPECT_EQ(messageDe(QString::fromUtf16(texte)), *message) << QString::fromUtf16(texte).toStdString();
    // Ten pending values are allowed.
    EXPECT_EQ(GetFloat(QStringLiteral("1+(1+(1+(1+(1+(1+(1+(1+(1+(1")), 10);
}

TEST(GetFloat, DeepParenthesesAreRefusedNotACrash)
{
    // A hundred thousand open parentheses must yield the message, not exhaust the stack. Fifty
    // balanced parentheses around a single 1 read fine, so bare nesting alone does not reach the
    // limit that nested "1+(" does.
    EXPECT_EQ(messageDe(QString(100000, u'(') + u'1'), constmes::erExpressionTropCompliquee);
    EXPECT_EQ(GetFloat(QString(50, u'(') + u'1' + QString(50, u')')), 1);
}

TEST(GetFloat, ErrorLeavesTheTextAlone)
{
    QString s = QStringLiteral("2e");
    // On a refused text EvalueChaine throws and leaves the string unchanged.
    EXPECT_THROW(EvalueChaine(s), EGetFloatError);
    EXPECT_EQ(s, u"2e");
    // With ',' set, "1.5k/2" still reads the period: 1500 / 2 = 750. The result is written back
    // with the current separator, so 1/4 becomes "0,25".
    SeparateurDecimal = u',';
    s = QStringLiteral("1.5k/2");
    EvalueChaine(s);
    EXPECT_EQ(s, u"750");
    s = QStringLiteral("1/4");
    EvalueChaine(s);
    EXPECT_EQ(s, u"0,25");
    // An empty string stays empty without an exception, whereas GetFloat refuses it with
    // erChaineVide.
    s.clear();
    EvalueChaine(s);
    EXPECT_EQ(s, u"");
}

TEST(ChaineVersReel, LocaleIndependent)
{
    // Either separator is read whatever SeparateurDecimal holds, and surrounding blanks and a
    // leading plus are allowed.
    for (QChar sep : {u'.', u','}) {
        SeparateurDecimal = sep;
        EXPECT_EQ(ChaineVersReel(QStringLiteral("1,5")), 1.5);
        EXPECT_EQ(ChaineVersReel(QStringLiteral("1.5")), 1.5);
        EXPECT_EQ(ChaineVersReel(QStringLiteral(" -2.5E-3 ")), -2.5e-3);
        EXPECT_EQ(ChaineVersReel(QStringLiteral("+7")), 7);
    }
    // Unlike GetFloat, overflow gives ±HUGE_VAL and underflow gives zero rather than an error.
    // EXPECT_EQ treats -0.0 as equal to 0.0, so the sign of the underflowed zero is not checked.
    EXPECT_TRUE(std::isnan(ChaineVersReel(QStringLiteral("NAN"))));
    EXPECT_EQ(ChaineVersReel(QStringLiteral("-INF")), -HUGE_VAL);
    EXPECT_EQ(ChaineVersReel(QStringLiteral("1e999")), HUGE_VAL);
    EXPECT_EQ(ChaineVersReel(QStringLiteral("-1e-999")), 0.0);
    EXPECT_EQ(ChaineVersReel(QStringLiteral("0.0000000001e-320")), 0.0);
    // "1 5" is refused here, although GetFloat drops the blank and reads 15.
    for (const char16_t *t : {u"", u"abc", u"1.5x", u"1,5,5", u"2e", u"1 5", u"½"})
        EXPECT_THROW(ChaineVersReel(QString::fromUtf16(t)), EGetFloatError) << QString::fromUtf16(t).toStdString();
}

// Plain number texts, read by a product or a quotient of exact doubles where that is exact,
// against the library's from_chars of the same text (the separator made '.'), bit for bit:
// the edges of that exact range (2^53, 19 and 20 digits, exponents ±22 and ±23), leading and
// trailing zeros, negative zero, either separator, then the texts of random doubles.
TEST(ChaineVersReel, DirectReadingMatchesFromChars)
{
    // Edge texts: 9007199254740993 is 2^53 + 1, which no double holds, and from_chars rounds it to
    // even. 1e22 is the last exact power of ten and 1e23 is not. Then come 19 versus 20 digits,
    // leading zeros, a separator comma, and the extremes of the double range.
    std::vector<std::string> textes = {"0", "-0", "0.0", "-0,000", "000123", "0.000000000000000000000000001",
                                       "9007199254740992", "9007199254740993", "9007199254740994",
                                       "-9007199254740993e-3", "1234567890123456789", "12345678901234567890",
                                       "1.234567890123456789", "0.1234567890123456789012", "1e22", "1e23",
                                       "1e-22", "1e-23", "123e-25", "4.5e21", "1.5E+007", "2.5e-0007",
                                       "0.30000000000000004", "100000000000000000000000", "1,5", "-7,25e2",
                                       "1.7976931348623157e308", "5e-324", "2.2250738585072014E-308"};
    std::mt19937_64 gen(23);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-30, 30), chiffres(1, 17);
    for (int i = 0; i < 50000; ++i) {
        const double x = mantisse(gen) * std::pow(10.0, exposant(gen));
        char buf[64];
        // Every third random text has 15 digits. The others have 1 to 17, alternating between
        // scientific and general format.
        const int n = i % 3 == 0 ? 15 : chiffres(gen);
        const auto forme = i % 2 ? std::chars_format::general : std::chars_format::scientific;
        std::string t(buf, std::to_chars(buf, buf + sizeof buf, x, forme, n).ptr);
        if (i % 4 == 1)
            std::replace(t.begin(), t.end(), '.', ',');
        textes.push_back(t);
    }
    for (const std::string &t : textes) {
        std::string point = t;
        // The reference value comes from from_chars on a copy with ',' turned to '.'. A text
        // from_chars rejects stops the test.
        std::replace(point.begin(), point.end(), ',', '.');
        double attendu = 0;
        ASSERT_EQ(std::from_chars(point.data(), point.data() + point.size(), attendu).ec, std::errc()) << t;
        const QString q = QString::fromLatin1(t);
        double octets = 0;
        // lireReel gets the raw bytes, comma included, and must accept every one of these texts.
        ASSERT_TRUE(saisienombre::lireReel(t.data(), t.data() + t.size(), octets)) << t;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(octets), std::bit_cast<std::uint64_t>(attendu)) << t;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ChaineVersReel(q)), std::bit_cast<std::uint64_t>(attendu)) << t;
        // GetFloat refuses overflow, so it is checked only where the reference is finite.
        if (std::isfinite(attendu)) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(GetFloat(q)), std::bit_cast<std::uint64_t>(attendu)) << t;
        }
    }
}

// The number that begins a field of a row, followed by what ends it: the double and the end
// that from_chars gives, or nothing where from_chars must read it (an exponent, too many
// digits or decimals, no digit before or after the point), which from_chars then reads.
TEST(ChaineVersReel, NumberThatBeginsAFieldReadsAsFromChars)
{
    std::vector<std::string> nombres = {"0", "-0", "0.0", "-0.000", "000123", "0.001", "37", "4.20099999999996",
                                        "9007199254740992", "9007199254740993", "1234567890123456789",
                                        "12345678901234567890", "0.0000000000000000000001", "0.00000000000000000000001",
                                        "1.5e3", "2E-2", ".5", "5.", "1.2.3", "0x1f", "-", "-.5", "12e", "99,5"};
    std::mt19937_64 gen(29);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-24, 24), chiffres(1, 17);
    for (int i = 0; i < 50000; ++i) {
        char buf[64];
        const double x = mantisse(gen) * std::pow(10.0, exposant(gen));
        nombres.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed,
                                                i % 3 == 0 ? 15 : chiffres(gen)).ptr);
    }
    int directs = 0;
    for (const std::string &nombre : nombres)
        for (const char *suite : {"", ",", ";7", " ", "\r\n", "x"}) {
            const std::string t = nombre + suite;
            const char *const d = t.data(), *const f = d + t.size();
            double attendu = 0, lu = 0;
            const std::from_chars_result r = std::from_chars(d, f, attendu);
            const char *const fin = saisienombre::lireDebutDecimal(d, f, lu);
            // A null end means the direct reader declined the text and left it to from_chars, so
            // nothing is compared.
            if (fin == nullptr)
                continue;
            ++directs;
            // Where the direct reader answers, from_chars must succeed and stop at the same byte
            // with the same bits. For example, "99,5" must stop at the comma with 99.
            ASSERT_EQ(r.ec, std::errc()) << t;
            EXPECT_EQ(fin, r.ptr) << t;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(lu), std::bit_cast<std::uint64_t>(attendu)) << t;
        }
    // Of the 6 × (24 + 50000) texts, more than 150000 must be read directly.
    EXPECT_GT(directs, 6 * 25000); // more than half: the shortest texts of the doubles drawn
    // The same numbers whose digits and point a row reader has already found.
    int connus = 0;
    for (const std::string &nombre : nombres) {
        const bool negatif = nombre.starts_with('-');
        // The sign is split off, then the integer digits and decimals. Texts with any non-digit,
        // or a point with no decimals, are skipped.
        const std::string corps = nombre.substr(negatif ? 1 : 0);
        const std::size_t point = corps.find('.');
        const std::string entiers = corps.substr(0, point);
        const std::string decimales = point == std::string::npos ? std::string() : corps.substr(point + 1);
        const auto chiffres = [](const std::string &c) {
            return std::all_of(c.begin(), c.end(), [](char h) { return h >= '0' && h <= '9'; });
        };
        if (!chiffres(entiers) || !chiffres(decimales) || (point != std::string::npos && decimales.empty()))
            continue;
        // The trailing digits are readable bytes past the number. Only the given counts of digits
        // may contribute to the value.
        const std::string t = corps + ",12345678"; // what follows the number is read, not taken
        double attendu = 0, lu = 0;
        std::from_chars(nombre.data(), nombre.data() + nombre.size(), attendu);
        if (!saisienombre::lireDecimalConnu(t.data(), int(entiers.size()), int(decimales.size()), lu))
            continue;
        ++connus;
        // lireDecimalConnu reads the magnitude only, and the sign is applied afterwards.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(negatif ? -lu : lu), std::bit_cast<std::uint64_t>(attendu)) << nombre;
    }
    EXPECT_GT(connus, 25000);
    double x = 0;
    // Exponents, a missing digit before or after the point, a lone minus, 20 digits, 23 decimals
    // and 2^53 + 1 are all declined.
    for (const char *t : {"1.5e3", "2E-2", ".5", "5.", "-", "-.5", "12e", "12345678901234567890",
                          "0.00000000000000000000001", "9007199254740993"})
        EXPECT_EQ(saisienombre::lireDebutDecimal(t, t + std::strlen(t), x), nullptr) << t;
    // Left to from_chars: no integer digit, more than 19 digits, above 2^53.
    const struct
    {
        const char *texte;
        int entiers, decimales;
    } refuses[] = {{".5", 0, 1}, {"12345678901234567890", 20, 0}, {"0.0000000000000000000123", 1, 22},
                   {"9007199254740993", 16, 0}, {"900719925474099.3", 15, 1}};
    for (const auto &r : refuses) {
        const std::string t = std::string(r.texte) + "12345678";
        EXPECT_FALSE(saisienombre::lireDecimalConnu(t.data(), r.entiers, r.decimales, x)) << r.texte;
    }
}

TEST(ChaineVersReel, WrittenTextReadsBack)
{
    // EXPECT_DOUBLE_EQ allows a few ulps, so a text of 15 digits need not read back to the exact
    // same bits.
    for (double x : {0.1, -1234.5678, 6.02214076e23, 1.602e-19, 1e-300, 123456789012345.0})
        EXPECT_DOUBLE_EQ(ChaineVersReel(ReelVersChaine(x)), x);
}

// The four doubles next to the largest one round to 1.79769313486232E308 with 15 digits,
// which is above the largest double: they get their shortest text (Python's repr) and read
// back as themselves. Their neighbours below and the smallest values keep 15 digits.
TEST(ChaineVersReel, LargestDoublesSurviveTheirText)
{
    const Cas cas[] = {
        {u"1.7976931348623157E308", 1.7976931348623157e308},
        {u"-1.7976931348623157E308", -1.7976931348623157e308},
        {u"1.7976931348623155E308", 1.7976931348623155e308},
        {u"1.7976931348623151E308", 1.7976931348623151e308},
        {u"1.79769313486231E308", 1.797693134862315e308},
        {u"9.99988867182683E-321", 1e-320},
        {u"45000.123456789", 45000.123456789},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(ReelVersChaine(c.attendu), QString::fromUtf16(c.texte));
        // Only the doubles above 1.797693134862315e308 get their shortest text, so only those are
        // required to read back exactly.
        if (std::fabs(c.attendu) > 1.797693134862315e308) {
            EXPECT_EQ(ChaineVersReel(QString::fromUtf16(c.texte)), c.attendu) << QString::fromUtf16(c.texte).toStdString();
        }
    }
    // The file form uses the separator it is given and keeps 17 digits for the largest magnitude.
    SeparateurDecimal = u',';
    EXPECT_EQ(affichenombre::Fichier(-1.7976931348623157e308, SeparateurDecimal), u"-1,7976931348623157E308");

    // What files already hold: above the largest double by no more than 15-digit rounding.
    const double maxi = std::numeric_limits<double>::max();
    // A text above the largest double, but within what 15-digit rounding produces, reads as the
    // largest double whatever its form or exponent. Beyond that, as with "1.797693134862321E308",
    // it reads as infinity.
    const Cas lus[] = {
        {u"1,79769313486232E308", maxi},
        {u"-1.79769313486232E+308", -maxi},
        {u"179769313486232E294", maxi},
        {u"0.000179769313486232000e312", maxi},
        {u"1.7976931348623199E308", maxi},
        {u"1.797693134862321E308", HUGE_VAL},
        {u"-1.8E308", -HUGE_VAL},
        {u"1.79769313486232E309", HUGE_VAL},
    };
    for (const auto &c : lus)
        EXPECT_EQ(ChaineVersReel(QString::fromUtf16(c.texte)), c.attendu) << QString::fromUtf16(c.texte).toStdString();
}

TEST(PrefixeVersExposant, LastLetterOnly)
{
    // Only a final prefix letter becomes an exponent: "5E" becomes 5E+18. A lowercase final e, a
    // leading letter and an empty text stay as they are.
    const std::pair<const char16_t *, const char16_t *> cas[] = {
        {u"2k", u"2E+3"}, {u"3µ", u"3E-6"}, {u"1y", u"1E-24"}, {u"5E", u"5E+18"},
        {u"4Y", u"4E+24"}, {u"2", u"2"},     {u"2e", u"2e"},     {u"k2", u"k2"}, {u"", u""},
    };
    for (auto [avant, apres] : cas) {
        QString s = QString::fromUtf16(avant);
        PrefixeVersExposant(s);
        EXPECT_EQ(s, QString::fromUtf16(apres));
    }
}

TEST(SupprimeEspaces, EveryControlAndBlank)
{
    // Tabs, carriage returns and line feeds are removed along with spaces.
    QString s = QStringLiteral(" 1\t2\r\n3 ");
    SupprimeEspaces(s);
    EXPECT_EQ(s, u"123");
}

TEST(GetFloatFormat, DurationsAndAngles)
{
    // After a day count, two fields are hours and minutes: 86400 + 2 × 3600 + 3 × 60 = 93780.
    // Without a day count, "02:03" is minutes and seconds: 2 × 60 + 3 = 123.
    EXPECT_EQ(GetFloatFormat(QStringLiteral("1j 02:03"), fLongueDuree), 93780);
    EXPECT_EQ(GetFloatFormat(QStringLiteral("02:03"), fLongueDuree), 123);
    EXPECT_EQ(GetFloatFormat(QStringLiteral("1:02:03"), fLongueDuree), 3723);
    EXPECT_EQ(GetFloatFormat(QStringLiteral("1j 01:01"), fLongueDuree), 90060);
    EXPECT_EQ(GetFloatFormat(QStringLiteral("2j"), fLongueDuree), 2 * 86400);
    EXPECT_EQ(GetFloatFormat(QStringLiteral("12,5"), fLongueDuree), 12.5);
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("12:30"), fDegreMinute), 12.5);
    // 12 + 30/60 + 45/3600 = 12.5125. Seconds may be marked by two apostrophes, a double quote or
    // nothing.
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("12°30'45''"), fDegreMinute), 12.5125);
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("12°30'45\""), fDegreMinute), 12.5125);
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("12°30"), fDegreMinute), 12.5);
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("12°30'45"), fDegreMinute), 12.5125);
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("-12°30'"), fDegreMinute), -12.5);
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("1,5"), fDegreMinute), 1.5);
    EXPECT_EQ(GetFloatFormat(QStringLiteral("2k"), fDefaut), 2000);
    EXPECT_THROW(GetFloatFormat(QStringLiteral("1j 0x:03"), fLongueDuree), EGetFloatError);
    // Twenty nines before the degree sign are refused rather than read.
    EXPECT_THROW(GetFloatFormat(QStringLiteral("99999999999999999999°"), fDegreMinute), EGetFloatError);
}

TEST(GetFloatFormat, DatesAndTimesInDaysSince1899)
{
    // Noon on 1900-01-01 is 2.5 days, which puts day zero at midnight of 1899-12-30.
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("1900-01-01T12:00:00"), fDateTime), 2.5);
    EXPECT_DOUBLE_EQ(GetFloatFormat(QStringLiteral("06:00:00"), fTime), 0.25);
    EXPECT_THROW(GetFloatFormat(QStringLiteral("pas une date"), fDate), EGetFloatError);
}

namespace {

// Whether the reader of a format reads some text holding c: alone, after or before a number,
// inside one, after "p" (pi), closing a parenthesis, between degrees and minutes.
bool formatLit(TnombreFormat format, QChar c)
{
    // Each model has % replaced by the tested character. The character counts as read if any one
    // of the resulting texts reads.
    static const char16_t *const modeles[] = {u"%", u"1%", u"%1", u"1%1", u"p%", u"(1%", u"12%30", u"12°30%"};
    for (const char16_t *m : modeles) {
        const QString texte = QString::fromUtf16(m).replace(u'%', c);
        try {
            GetFloatFormat(texte, format);
            return true;
        } catch (const Exception &) {
        }
    }
    return false;
}

} // namespace

// The keys a field lets through are exactly the characters its reader reads: none that would
// be read is refused, none that could never be read is let in. Every character of Latin,
// Greek, the punctuation, superscript, arrow and mathematical blocks, in every format.
TEST(CaracteresSaisie, AreTheCharactersTheReaderReads)
{
    // Latin, Greek, the general punctuation through the mathematical blocks, and the fullwidth
    // forms.
    std::vector<char16_t> caracteres;
    for (const auto &[debut, fin] : {std::pair<char16_t, char16_t>{0x20, 0x2FF}, {0x370, 0x3FF}, {0x2000, 0x22FF},
                                    {0xFF00, 0xFF5F}})
        for (char16_t u = debut; u <= fin; ++u)
            caracteres.push_back(u);
    // Every format from fDefaut to fHexa by its integer value, so the enum is taken to be
    // contiguous over that range.
    for (int f = fDefaut; f <= fHexa; ++f) {
        const auto format = TnombreFormat(f);
        const QStringView permis = CaracteresSaisie(format);
        if (format == fLongueDuree || format == fDateTime || format == fDate || format == fTime) {
            EXPECT_TRUE(permis.isEmpty()) << f; // any text: its reader judges it whole
            continue;
        }
        ASSERT_FALSE(permis.isEmpty()) << f;
        EXPECT_FALSE(permis.contains(u' ')) << f; // skipped by the reader, not read: "1 5" is not 15
        for (const char16_t u : caracteres) {
            const QChar c(u);
            // Non-printing characters and the space are left out; the space is checked separately
            // above.
            if (!c.isPrint() || c == u' ')
                continue;
            // Both directions must match: a permitted key the reader never accepts fails, and so
            // does a character the reader accepts but the field refuses.
            EXPECT_EQ(permis.contains(c), formatLit(format, c)) << "format " << f << ", U+" << std::hex << int(u);
        }
    }
}

// A typed text is read whole or refused with a message that names it: entries once cut short,
// and angles in degrees and minutes read with their sign, never with characters skipped.
TEST(LitSaisie, ReadsTheWholeTextOrNamesItInItsRefusal)
{
    const struct
    {
        const char16_t *texte;
        TnombreFormat format;
        double attendu;
    } lus[] = {
        {u"10^-3", fDefaut, 1e-3},   {u"1,5*10^-3", fDefaut, 1.5e-3}, {u"2^10", fDefaut, 1024},
        {u"(1+2)^2", fDefaut, 9},    {u"4,7µ", fDefaut, 4.7e-6},      {u"3µ", fDefaut, 3e-6},
        {u"2T", fDefaut, 2e12},      {u"1P", fDefaut, 1e15},          {u"5f", fDefaut, 5e-15},
        {u"3a", fDefaut, 3e-18},     {u"2^-1", fDefaut, 0.5},         {u"3*pi/2", fDefaut, 3 * std::numbers::pi / 2},
        {u"12:30", fDegreMinute, 12.5}, {u"-12:30", fDegreMinute, -12.5}, {u"12°30'", fDegreMinute, 12.5},
        {u"- 12° 30' 36\"", fDegreMinute, -12.51},
    };
    for (const auto &c : lus)
        EXPECT_DOUBLE_EQ(LitSaisie(QString::fromUtf16(c.texte), c.format), c.attendu) << QString::fromUtf16(c.texte).toStdString();
    const struct
    {
        const char16_t *texte;
        TnombreFormat format;
        QString raison;
    } refuses[] = {
        {u"2:30", fDefaut, constmes::erNombre},          {u"3*pi/2x", fDefaut, constmes::erNombre},
        {u"12°3x0'", fDegreMinute, constmes::erNombreMalEcrit}, {u"12,5°", fDegreMinute, constmes::erNombreMalEcrit},
        {u"12°30'-", fDegreMinute, constmes::erNombreMalEcrit},
    };
    for (const auto &c : refuses) {
        const QString texte = QString::fromUtf16(c.texte);
        try {
            LitSaisie(texte, c.format);
            ADD_FAILURE() << texte.toStdString() << " was read";
        } catch (const EGetFloatError &e) {
            // The message is erSaisieRefusee filled with the typed text and the reason. The second
            // check pins its French wording.
            EXPECT_EQ(e.Message, constmes::erSaisieRefusee.arg(texte, c.raison));
            EXPECT_EQ(e.Message, QStringLiteral("Saisie « %1 » refusée : %2. La valeur précédente est gardée.")
                                     .arg(texte, c.raison));
        }
    }
}
