#include "numerics/affichenombre.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/saisienombre.h"
#include "numerics/uniteker.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include "numerics/nan.h"
#include "commun/nombres.h"

namespace {

QString Qv(const char16_t *s)
{
    return QString::fromUtf16(s);
}

Tunite lueValeur(const char16_t *texte, TnombreFormat format = fDefaut, int precision = 4)
{
    Tunite u;
    u.setNomUnite(Qv(texte));
    u.FormatU = format;
    u.PrecisionU = precision;
    return u;
}

// A value, the text of its unit and the text shown.
struct CasValeur
{
    double x;
    const char16_t *unite;
    const char16_t *attendu;
};

class ValeurUnite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SeparateurDecimal = u'.';
        ReglagesCalcul.Precision = 4;
    }
};

} // namespace

TEST_F(ValeurUnite, PrefixChosenForTheValue)
{
    const CasValeur cas[] = {
        {0.00123, u"m", u"1.230 mm"},
        {-0.00123, u"m", u"-1.230 mm"},
        {1.5, u"m", u"1.500 m"},
        {12, u"m", u"12 m"}, // no separator, no zeros appended
        {0, u"m", u"0 m"},
        {1e-30, u"m", u"1·10⁻³⁰ m"},
        {2.5e30, u"m", u"2.5·10³⁰ m"},
        {0.9995, u"m", u"0.9995 m"},
        {0.9985, u"m", u"998.5 mm"},
        {998.5, u"m", u"998.5 m"},
        {999.7, u"m", u"0.9997 km"},
        {1500, u"", u"1.500·10³ "}, // a unit shown with a power-of-ten factor
        {2, u"", u"2"},
        {4.5e6, u"Hz", u"4.500 MHz"},
        {21.5, u"°C", u"21.5000 °C"}, // fixed, with the unit's precision as decimals
        {inf, u"m", u"∞ m"},
    };
    for (const auto &c : cas) {
        Tunite u = lueValeur(c.unite);
        EXPECT_EQ(u.formatValeurEtUnite(c.x), Qv(c.attendu)) << c.x;
    }
    Tunite m = lueValeur(u"m");
    EXPECT_TRUE(m.formatValeurEtUnite(NaN).isEmpty());
}

TEST_F(ValeurUnite, PrecisionSeparatorAndLatex)
{
    ReglagesCalcul.Precision = 3;
    Tunite m = lueValeur(u"m");
    EXPECT_EQ(m.formatValeurEtUnite(0.00123), Qv(u"1.23 mm"));
    SeparateurDecimal = u',';
    EXPECT_EQ(m.formatValeurEtUnite(0.00123), Qv(u"1,23 mm"));
    Tunite e = lueValeur(u"m", fExponent, 2);
    EXPECT_EQ(e.formatValeurEtUnite(0.00123), Qv(u"1,2 mm"));
    // LaTeX: siunitx with "." whatever the display separator.
    ModeLatex = true;
    EXPECT_EQ(m.formatValeurEtUnite(0.00123), Qv(u"\\SI{1.23}{\\milli m}"));
    m.nom = Qv(u"Δx");
    EXPECT_EQ(m.formatNomEtUnite(0.00123, true), Qv(u"$\\delta \\Delta x=\\SI{1.23}{\\milli m}$"));
    ModeLatex = false;
    SeparateurDecimal = u'.';
    EXPECT_EQ(m.formatNomEtUnite(0.00123, false), Qv(u"Δx=1.23 mm"));
    EXPECT_EQ(m.formatNomEtUnite(0.00123, true), Qv(u"δΔx=1.23 mm"));
}

// The digits shown follow the precision chosen, and never fewer than the value needs: a
// rounded value keeps its zeros (10.02 is not the whole 10), a value below 1000 is written
// without a power of ten (20 %, not 2·10¹ %).
TEST_F(ValeurUnite, DigitsFollowThePrecisionAndTheValueIsReadable)
{
    struct Cas
    {
        double x;
        const char16_t *unite;
        int precision;
        const char16_t *attendu;
    };
    const Cas cas[] = {
        {0.1002, u"m", 3, u"100 mm"},
        {10.02, u"cm", 3, u"10.0 cm"},
        {10.02, u"cm", 4, u"10.02 cm"},
        {12, u"m", 3, u"12 m"}, // whole: no zeros to add
        {20, u"%", 1, u"20 %"},
        {20, u"%", 3, u"20 %"},
        {20.4, u"%", 1, u"20 %"},
        {20.4, u"%", 3, u"20.4 %"},
        {250, u"m", 1, u"250 m"},
        {5e6, u"dB", 1, u"5·10⁶ dB"}, // beyond 999 the power of ten stays
    };
    for (const Cas &c : cas)
        EXPECT_EQ(lueValeur(c.unite, fExponent, c.precision).formatValeurEtUnite(c.x), Qv(c.attendu))
            << c.x << " " << c.precision;
}

TEST_F(ValeurUnite, FixedAndTimeFormatsWithTheirUnit)
{
    Tunite fixe = lueValeur(u"m", fFixed, 2);
    EXPECT_EQ(fixe.formatValeurEtUnite(3.14159), Qv(u"3.14 m"));
    EXPECT_EQ(fixe.formatValeurEtUnite(-0.001), Qv(u"0.00 m"));
    Tunite duree = lueValeur(u"s", fLongueDuree);
    EXPECT_EQ(duree.formatValeurEtUnite(90061), Qv(u"1j 01:01"));
    Tunite angle = lueValeur(u"°", fDegreMinute);
    EXPECT_EQ(angle.formatValeurEtUnite(12.5), Qv(u"12°30'"));
}

TEST_F(ValeurUnite, MismatchOfSpecialUnitsDisplaysWithoutThrowing)
{
    Tunite u;
    u.Dimension = {2, 0, 0, 0, 0, 0, 0};
    u.DimensionPart[_ua] = 1;
    EXPECT_EQ(u.formatValeurEtUnite(2), Qv(u"2 ua.m"));
}

TEST_F(ValeurUnite, TenFormats)
{
    struct Cas
    {
        double x;
        TnombreFormat format;
        int precision;
        const char16_t *attendu;
    };
    const Cas cas[] = {
        {1.5, fDefaut, 0, u"1.500"},
        {12345, fExponent, 3, u"1.23·10⁴"},
        {2.5, fFixed, 3, u"2.500"},
        {2.5, fFixed, 0, u"2"}, // half to even
        {90061, fLongueDuree, 0, u"1j 01:01"},
        {3661, fLongueDuree, 0, u"01:01:01"},
        {-3661, fLongueDuree, 0, u"-01:01:01"},
        {59.5, fLongueDuree, 0, u"00:01:00"},
        {12.5, fDegreMinute, 0, u"12°30'"},
        {12.5125, fDegreMinute, 0, u"12°30'45\""},
        {-0.5, fDegreMinute, 0, u"-0°30'"},
        {-12.5, fDegreMinute, 0, u"-12°30'"},
        {12.99999, fDegreMinute, 0, u"13°0'"},
        {12, fDegreMinute, 0, u"12°"},
        {171, fHexa, 8, u"ABh"},
        {171, fHexa, 4, u"Bh"},
        {4660, fHexa, 16, u"1234h"},
        {-1, fHexa, 16, u"FFFFh"},
        {65536 + 171, fHexa, 8, u"ABh"}, // a 16-bit word
        {5, fBinary, 4, u"0101"},
        {5.4, fBinary, 8, u"00000101"},
        {-1, fBinary, 18, u"001111111111111111"},
        // Values that no integer holds are shown as numbers, never converted.
        {inf, fHexa, 8, u"∞"},
        {-inf, fLongueDuree, 0, u"-∞"},
        {1e30, fBinary, 8, u"1.000·10³⁰"},
        {1e30, fDegreMinute, 0, u"1.000·10³⁰"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(FormatValeur(c.x, c.format, c.precision), Qv(c.attendu)) << c.x << " " << int(c.format);
    for (int f = fDefaut; f <= fHexa; ++f)
        EXPECT_TRUE(FormatValeur(NaN, TnombreFormat(f), 8).isEmpty()) << f;
}

TEST_F(ValeurUnite, DatesInTheLocaleForm)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Day 45000 after 30 December 1899 is 15 March 2023 (Python's datetime); .5 is noon.
    EXPECT_EQ(FormatValeur(45000.5, fDate, 0), Qv(u"15/03/2023"));
    EXPECT_EQ(FormatValeur(45000.5, fTime, 0), Qv(u"12:00:00"));
    EXPECT_EQ(FormatValeur(45000.75 + 1.0 / 86400, fDateTime, 0), Qv(u"15/03/2023 18:00:01"));
    // A time a hair before midnight rounds to the next day.
    EXPECT_EQ(FormatValeur(45000.9999999, fDateTime, 0), Qv(u"16/03/2023 00:00:00"));
    Tunite jour = lueValeur(u"j", fDate);
    EXPECT_EQ(jour.formatValeurEtUnite(45000), Qv(u"15/03/2023"));
    EXPECT_EQ(jour.UniteAxe(1), QString());
}

TEST_F(ValeurUnite, NumbersAndSlopes)
{
    Tunite u = lueValeur(u"m", fFixed, 1);
    EXPECT_EQ(u.formatNombre(2.25, 10), Qv(u"22.5"));
    EXPECT_TRUE(u.formatNombre(NaN, 10).isEmpty());

    Tunite pente;
    pente.nom = Qv(u"a");
    pente.CoeffAff = 1000;
    EXPECT_EQ(pente.FormatPente(0.0012345), Qv(u"a=1.23"));
    EXPECT_EQ(pente.FormatPente(NaN), Qv(u"a=?"));
    pente.nom.clear();
    EXPECT_EQ(pente.FormatPente(0.0012345), Qv(u"1.23"));

    Tunite v;
    v.Dimension = {1, 0, -1, 0, 0, 0, 0};
    v.nom = Qv(u"v");
    EXPECT_EQ(v.FormatPenteUnite(12345), Qv(u"v=12.3 km/s"));
    EXPECT_EQ(v.FormatPenteUnite(-0.0042), Qv(u"v=-4.20 mm/s"));
    EXPECT_EQ(v.FormatPenteUnite(0), Qv(u"v=0.00 m/s"));
    EXPECT_EQ(v.FormatPenteUnite(NaN), Qv(u"v=?"));
    EXPECT_EQ(v.FormatPenteUnite(inf), Qv(u"v=∞ m/s"));
}

// Percent, ppm and decibels never take a prefix, alone or in a unit, typed or computed: the
// power of ten goes into the number, and the text shown reads back (number by the entry
// routine, unit by the unit parser) to the same unit and the value within its digits.
TEST_F(ValeurUnite, PercentPpmAndDecibelsTakeNoPrefix)
{
    const CasValeur cas[] = {
        {0.005, u"dB/m", u"0.005000 dB/m"}, // not 5 km⁻¹
        {5000, u"dB/m", u"5000 dB/m"},      // not 5 mm⁻¹
        {0.005, u"%", u"0.005000 %"},
        {5000, u"%", u"5000 %"},
        {5e-9, u"ppm", u"5·10⁻⁹ ppm"},
        {-5e6, u"dB", u"-5·10⁶ dB"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(lueValeur(c.unite).formatValeurEtUnite(c.x), Qv(c.attendu)) << c.x;
    // Axis titles and slopes keep the unit too, with a power-of-ten factor.
    Tunite dBm = lueValeur(u"dB/m");
    EXPECT_EQ(dBm.UniteAxe(1000), Qv(u"/10³ dB/m"));
    Tunite pourCent = lueValeur(u"%");
    EXPECT_EQ(pourCent.NomAff(-3), Qv(u"10⁻³ %"));
    pourCent.nom = Qv(u"r");
    EXPECT_EQ(pourCent.FormatPenteUnite(0.0042), Qv(u"r=0.00420 %"));

    auto nombreLu = [](QString t) {
        const qsizetype i = t.indexOf(QStringLiteral("·10"));
        if (i >= 0) {
            QString e = QStringLiteral("E");
            for (QChar c : t.mid(i + 3))
                e += c == QChar(MoinsExposant) ? QChar(u'-') : QChar(char16_t(u'0' + ChiffreExposant.indexOf(c)));
            t = t.left(i) + e;
        }
        return GetFloat(t);
    };
    Tunite dB = lueValeur(u"dB"), m = lueValeur(u"m"), s = lueValeur(u"s");
    std::vector<Tunite> unites;
    for (const char16_t *t : {u"%", u"ppm", u"dB", u"dB/m", u"dB/s", u"%/s", u"dB.m"})
        unites.push_back(lueValeur(t));
    unites.emplace_back().AdUnite('-', dB, m); // computed dB·m⁻¹
    unites.emplace_back().AdUnite('+', dB, s);
    for (Tunite &u : unites)
        for (int e = -9; e <= 9; ++e)
            for (double mantisse : {1.0, 2.5, 7.125, -3.3}) {
                const double x = mantisse * std::pow(10.0, e);
                const QString texte = u.formatValeurEtUnite(x);
                const std::string contexte = texte.toStdString();
                const qsizetype blanc = texte.indexOf(u' ');
                ASSERT_GT(blanc, 0) << contexte;
                Tunite relue;
                ASSERT_NO_THROW(relue.setNomUnite(texte.mid(blanc + 1))) << contexte;
                EXPECT_TRUE(relue.UniteEgale(u) && relue.puissance == 0) << contexte;
                EXPECT_NEAR(nombreLu(texte.left(blanc)), x, 5e-4 * std::fabs(x)) << contexte;
            }
}

namespace {

// An energy computed from grams and centimetres (10⁻⁷ J), or from other powers.
Tunite energieCalculee(int32_t puissance)
{
    Tunite u;
    u.Dimension = {2, 1, -2, 0, 0, 0, 0};
    u.puissance = puissance;
    return u;
}

// A slope's unit, imposed as written.
Tunite penteImposee(const char16_t *y, const char16_t *x)
{
    Tunite ux = lueValeur(x), uy = lueValeur(y), u;
    u.UniteDerivee(ux, uy, gLin, gLin);
    u.nom.clear();
    return u;
}

// The number and the unit of a text shown, read back: the value in the coherent SI unit.
double valeurSI(const QString &texte)
{
    const qsizetype blanc = texte.indexOf(u' ');
    Tunite u;
    u.setNomUnite(texte.mid(blanc + 1));
    return GetFloat(texte.left(blanc)) * std::pow(10.0, u.puissance);
}

// A value and its unit with no power of ten but a prefix: none in the number, none in front
// of the unit.
bool unePuissance(const QString &texte)
{
    const qsizetype blanc = texte.indexOf(u' ');
    const QString unite = texte.mid(blanc + 1);
    return blanc > 0 && !texte.left(blanc).contains(u"·10") && !unite.startsWith(u"10") && !unite.startsWith(u"1E");
}

} // namespace

// A value is shown with one power of ten, as a prefix where one exists: in the number or in
// the unit, never in both, and never a power of ten beside a prefix's.
TEST_F(ValeurUnite, OneValueShowsOnePowerOfTenAPrefixWhereOneExists)
{
    struct Cas
    {
        Tunite unite;
        double x;
        const char16_t *attendu, *pente, *latex;
    };
    const Cas cas[] = {
        {lueValeur(u"10⁻⁷ J"), 58780, u"5.878 mJ", u"=5.88 mJ", u"\\SI{5.878}{\\milli J}"},
        {lueValeur(u"10^-7 J"), 1836, u"183.6 µJ", u"=184 µJ", u"\\SI{183.6}{\\micro J}"},
        {lueValeur(u"10^3 m"), 2.5, u"2.500 km", u"=2.50 km", u"\\SI{2.500}{\\kilo m}"},
        {lueValeur(u"10^-3 W"), 12, u"12 mW", u"=12.0 mW", u"\\SI{12}{\\milli W}"},
        {lueValeur(u"1E-2 m"), 5, u"5 cm", u"=5.00 cm", u"\\SI{5}{\\centi m}"},
        {energieCalculee(-7), 58780, u"5.878 mJ", u"=5.88 mJ", u"\\SI{5.878}{\\milli J}"},
        {penteImposee(u"m", u"s"), 0.02443, u"24.43 mm/s", u"=24.4 mm/s", u"\\SI{24.43}{\\milli m/s}"},
        {lueValeur(u"kJ"), 2500, u"2.500 MJ", u"=2.50 MJ", u"\\SI{2.500}{\\mega J}"},
        // No prefix writes these: one power of ten, in front of the unit.
        {lueValeur(u"g.cm²/s²"), 5000, u"5·10³ g.cm²/s²", u"=5.00 10³ g.cm²/s²",
         u"\\SI{5}{10^3\\cdot g.cm^{2}/s^{2}}"},
        {lueValeur(u"10⁻⁵ m.kg.s⁻¹"), 300, u"300·10⁻⁵ m.kg.s⁻¹", u"=300 10⁻⁵ m.kg.s⁻¹",
         u"\\SI{300}{10^{-5}\\cdot m.kg.s^{-1}}"},
        // Units of their own keep their text.
        {lueValeur(u"cm/s"), 50, u"50 cm/s", u"=50.0 cm/s", u"\\SI{50}{cm/s}"},
        {lueValeur(u"m"), 0.00123, u"1.230 mm", u"=1.23 mm", u"\\SI{1.230}{\\milli m}"},
    };
    for (const Cas &c : cas) {
        Tunite u = c.unite;
        SCOPED_TRACE(u.nomUnite().toStdString());
        EXPECT_EQ(u.formatValeurEtUnite(c.x), Qv(c.attendu));
        EXPECT_EQ(u.FormatPenteUnite(c.x), Qv(c.pente));
        ModeLatex = true;
        EXPECT_EQ(u.formatValeurEtUnite(c.x), Qv(c.latex));
        ModeLatex = false;
    }
}

// Every unit that carries a power of ten of its own (typed in front, in either form, or
// computed), for values over eighteen decades: the text shown holds one power of ten (a prefix
// where one exists, as it does for these), and reads back to the value within its digits.
TEST_F(ValeurUnite, UnitsWithAPowerOfTenShowEveryValueWithOne)
{
    std::vector<Tunite> unites;
    for (int k = -6; k <= 6; ++k) {
        const QString chiffres = QString::number(k);
        for (const QString &texte : {QStringLiteral("10^") + chiffres + QStringLiteral(" J"),
                                     QStringLiteral("10^") + chiffres + QStringLiteral(" m/s"),
                                     QStringLiteral("1E") + chiffres + QStringLiteral(" W")}) {
            Tunite &u = unites.emplace_back();
            u.setNomUnite(texte);
        }
        unites.push_back(energieCalculee(k));
    }
    for (Tunite &u : unites)
        for (int e = -9; e <= 9; ++e)
            for (double mantisse : {1.0, 2.5, 7.125, -3.3, 9.9996}) {
                const double x = mantisse * std::pow(10.0, e);
                const QString texte = u.formatValeurEtUnite(x);
                const std::string contexte = u.nomUnite().toStdString() + " : " + texte.toStdString();
                EXPECT_TRUE(unePuissance(texte)) << contexte;
                EXPECT_NEAR(valeurSI(texte) / (x * std::pow(10.0, u.puissance)), 1, 1e-3) << contexte;
                const QString pente = u.FormatPenteUnite(x);
                EXPECT_TRUE(unePuissance(pente.mid(1))) << pente.toStdString();
            }
}

namespace {

// The number of a text shown, its "·10ⁿ" read as an exponent.
double nombreAffiche(QString t)
{
    const qsizetype i = t.indexOf(QStringLiteral("·10"));
    if (i >= 0) {
        QString e = QStringLiteral("E");
        for (QChar c : t.mid(i + 3))
            e += c == QChar(MoinsExposant) ? QChar(u'-') : QChar(char16_t(u'0' + ChiffreExposant.indexOf(c)));
        t = t.left(i) + (e.size() > 1 ? e : QStringLiteral("E1")); // "·10" alone: ten
    }
    return GetFloat(t);
}

} // namespace

// Hours, minutes, days, years, degrees, turns, °C take no SI prefix ("mh" would be a
// metre-hour, "kan" nothing): their values are written in the unit itself with their own
// digits, as the grid writes them. Units typed by their name keep it (lm, not cd; Bq, not
// Hz; N.m, not J). Zero and tiny values of a unit written with a power of ten show one.
TEST_F(ValeurUnite, UnitsWithoutPrefixAndNamedUnitsAreWrittenAsTheyAre)
{
    struct Cas
    {
        Tunite unite;
        double x;
        const char16_t *attendu, *pente;
    };
    const Cas cas[] = {
        {lueValeur(u"h"), 0.167, u"0.1670 h", u"=0.167 h"},
        {lueValeur(u"min"), 10.02, u"10.02 min", u"=10.0 min"},
        {lueValeur(u"an"), 2500, u"2500 an", u"=2.50·10³ an"},
        {lueValeur(u"an"), 2.5e7, u"2.5·10⁷ an", u"=2.50·10⁷ an"},
        {lueValeur(u"°"), 0.0012, u"0.001200 °", u"=0.00120 °"},
        {lueValeur(u"°"), 3600, u"3600 °", u"=3.60·10³ °"},
        {lueValeur(u"tr"), 0.25, u"0.2500 tr", u"=0.250 tr"},
        {lueValeur(u"j"), 1.5e-5, u"0.00001500 j", u"=0.0000150 j"},
        {lueValeur(u"°C/min"), -0.00168, u"-0.001680 °C/min", u"=-0.00168 °C/min"},
        {lueValeur(u"km/h"), 0.0025, u"2.500 m/h", u"=2.50 m/h"}, // the metre takes one
        {lueValeur(u"lm"), 0.00123, u"1.230 mlm", u"=1.23 mlm"},
        {lueValeur(u"Bq"), 0.00123, u"0.001230 Bq", u"=0.00123 Bq"}, // "mBq" would not read
        {lueValeur(u"N.m"), 0.00123, u"1.230 mN.m", u"=1.23 mN.m"},
        {lueValeur(u"10⁻⁷ J"), 0, u"0 J", u"=0.00 J"},
        {lueValeur(u"10⁻⁷ J"), 1e-30, u"1·10⁻³⁷ J", u"=1.00 10⁻³⁷ J"},
        {energieCalculee(-7), 0, u"0 J", u"=0.00 J"},
        {energieCalculee(-7), -2e30, u"-2·10²³ J", u"=-2.00 10²³ J"},
    };
    for (const Cas &c : cas) {
        Tunite u = c.unite;
        SCOPED_TRACE(u.nomUnite().toStdString() + " " + std::to_string(c.x));
        EXPECT_EQ(u.formatValeurEtUnite(c.x), Qv(c.attendu));
        EXPECT_EQ(u.FormatPenteUnite(c.x), Qv(c.pente));
    }
    // The power of ten an axis or a result gives to such a unit stays in front of it.
    Tunite h = lueValeur(u"h");
    EXPECT_EQ(h.NomAff(-3), Qv(u"10⁻³ h"));
    EXPECT_EQ(h.PuissanceValeur(0.167, -3), 0);
    EXPECT_EQ(lueValeur(u"an").NomAff(3), Qv(u"10³ an"));
    EXPECT_EQ(lueValeur(u"°").NomAff(-3), Qv(u"10⁻³ °"));
    EXPECT_EQ(lueValeur(u"lm").NomAff(-3), Qv(u"mlm"));
}

// Every unit of the tables (and the minute), typed with every prefix power in front, and
// computed (no text of its own), for zero, tiny, huge values and values over nineteen
// decades: the text shown reads back to the value within its digits and to the unit, holds
// one power of ten at most, puts no prefix before a symbol that takes none, and a unit typed
// by its name keeps it.
TEST_F(ValeurUnite, EveryUnitEveryPrefixEveryValueReadsBack)
{
    std::vector<Tunite> entrees(UnitesStandard.begin(), UnitesStandard.end());
    entrees.insert(entrees.end(), UnitesUsuelles.begin(), UnitesUsuelles.end());
    entrees.push_back(lueValeur(u"min"));
    std::vector<int32_t> puissances{-2, -1, 2};
    for (int32_t k = -18; k <= 18; k += 3)
        puissances.push_back(k);
    std::vector<double> valeurs{0, 1e-30, -2.5e30};
    for (int e = -9; e <= 9; ++e)
        for (double mantisse : {1.0, 2.5, 7.125, -3.3, 9.9996})
            valeurs.push_back(mantisse * std::pow(10.0, e));
    int verifies = 0;
    for (const Tunite &e : entrees) {
        if (e.nomUnite() == u"1")
            continue; // a number, no unit to read back
        std::vector<Tunite> unites;
        for (int32_t k : puissances) {
            // After other characters, the parser reads the c of "cd" as centi and the P of "Pl"
            // as peta (cd.m does not read): those are typed alone.
            if (!uniteker::CommenceParPrefixe(e.nomUnite())) {
                Tunite &tapee = unites.emplace_back();
                const QString texte = QStringLiteral("10^") + QString::number(k) + u' ' + e.nomUnite();
                EXPECT_TRUE(LitUniteSaisie(tapee, texte)) << texte.toStdString();
            }
            // A computed kind without dimension (rad, %) shows no power of its own.
            if (e.Dimension == TdimensionBase{})
                continue;
            Tunite &calculee = unites.emplace_back();
            calculee.RecopieUnite(e);
            calculee.imposeNomUnite(QString());
            calculee.UniteDonnee = false;
            calculee.UniteImposee = false;
            calculee.puissance += k;
        }
        unites.push_back(e);
        for (Tunite &u : unites) {
            const bool sansPrefixe = uniteker::SymboleSansPrefixe(Tunite(u).NomAff(0));
            for (double x : valeurs) {
                const QString texte = u.formatValeurEtUnite(x);
                const std::string contexte = u.nomUnite().toStdString() + " " + std::to_string(x) + " : " +
                                             texte.toStdString();
                const qsizetype blanc = texte.indexOf(u' ');
                ASSERT_GT(blanc, 0) << contexte;
                const QString nombre = texte.left(blanc), unite = texte.mid(blanc + 1);
                Tunite relue;
                ASSERT_TRUE(LitUniteSaisie(relue, unite)) << contexte;
                EXPECT_TRUE(relue.UniteEgale(u) && relue.DimensionPart == u.DimensionPart) << contexte;
                EXPECT_FALSE(nombre.contains(u"·10") && (unite.startsWith(u"10") || unite.startsWith(u"1E")))
                    << contexte;
                if (sansPrefixe) {
                    EXPECT_TRUE(uniteker::PrefixeEnTete(unite) == 0 && !unite.startsWith(u"10")) << contexte;
                }
                if (u.UniteDonnee && u.puissance == e.puissance && uniteker::PrendPrefixe(e.nomUnite())) {
                    EXPECT_EQ(uniteker::SansPrefixe(unite), uniteker::SansPrefixe(e.nomUnite())) << contexte;
                }
                double lu = NaN;
                ASSERT_NO_THROW(lu = nombreAffiche(nombre) * std::pow(10.0, relue.puissance)) << contexte;
                const double attendu = x * std::pow(10.0, u.puissance);
                if (u.NomAff(0) == u"°C") { // fixed decimals
                    EXPECT_NEAR(lu, attendu, 1e-4 * std::pow(10.0, u.puissance)) << contexte;
                } else {
                    EXPECT_NEAR(lu, attendu, 1e-3 * std::fabs(attendu)) << contexte;
                }
                ++verifies;
            }
        }
    }
    EXPECT_GT(verifies, 50000);
}

// The grid asks for the power of ten of a column with 0, an axis with the multiple of 3 of
// its ticks: for one quantity they find the same, whatever they start from, so that the grid
// heading and the axis title write its unit alike (p in g·cm/s: 10⁻⁵ m.kg.s⁻¹ on both, never
// 10⁻² m.kg.s⁻¹ on the axis beside 3025 in the grid).
TEST_F(ValeurUnite, OneQuantityOnePowerForTheGridAndTheAxis)
{
    Tunite calculee;
    calculee.Dimension = {1, 1, -1, 0, 0, 0, 0};
    calculee.puissance = -5;
    std::vector<Tunite> unites{calculee, lueValeur(u"10⁻⁵ m.kg.s⁻¹"), lueValeur(u"h"), lueValeur(u"°C/min"),
                               lueValeur(u"10⁻⁷ J"), energieCalculee(-7)};
    EXPECT_EQ(unites[0].PuissanceValeur(3025, 0), 0);
    EXPECT_EQ(unites[0].PuissanceValeur(3025, 3), 0);
    EXPECT_EQ(unites[0].NomAff(0), Qv(u"10⁻⁵ m.kg.s⁻¹"));
    for (Tunite &u : unites)
        for (double x : {0.0042, 0.167, 2.5, 42.0, 3025.0}) {
            const auto e = static_cast<int32_t>(std::floor(std::log10(x)));
            const int32_t ingenieur = 3 * static_cast<int32_t>(std::floor(e / 3.0));
            EXPECT_EQ(u.PuissanceValeur(x, 0), u.PuissanceValeur(x, ingenieur))
                << u.nomUnite().toStdString() << " " << x;
        }
}
