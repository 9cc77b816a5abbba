#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/uniteker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

QString Q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

Tunite lue(const QString &texte)
{
    Tunite u;
    u.setNomUnite(texte);
    return u;
}

Tunite lue(const char16_t *texte)
{
    return lue(Q(texte));
}

// A unit as the formula engine computes it: exponents without text.
Tunite calculee(TdimensionBase d, int32_t p = 0)
{
    Tunite u;
    u.Dimension = d;
    u.puissance = p;
    return u;
}

// The unit of a table entry, as if it had been computed.
Tunite commeCalculee(const Tunite &e)
{
    Tunite u = calculee(e.Dimension, e.puissance);
    u.sansDim = e.sansDim;
    u.DimensionPart = e.DimensionPart;
    u.isCelsius = e.isCelsius;
    return u;
}

void attendMemeUnite(const Tunite &a, const Tunite &b, const QString &contexte)
{
    const std::string c = contexte.toStdString();
    EXPECT_TRUE(a.Correct && b.Correct) << c;
    EXPECT_EQ(a.puissance, b.puissance) << c;
    EXPECT_EQ(a.Dimension, b.Dimension) << c;
    EXPECT_EQ(a.DimensionPart, b.DimensionPart) << c;
    EXPECT_EQ(a.sansDim, b.sansDim) << c;
    EXPECT_EQ(a.isCelsius, b.isCelsius) << c;
}

//                      m   kg  s   A   K  mol cd
constexpr TdimensionBase vitesse{1, 0, -1, 0, 0, 0, 0};
constexpr TdimensionBase masseVolumique{-3, 1, 0, 0, 0, 0, 0};

struct CasUnite
{
    Tunite unite;
    int32_t puissValeur;
    const char16_t *attendu;
};

void verifie(std::initializer_list<CasUnite> cas)
{
    for (const CasUnite &c : cas) {
        Tunite u = c.unite;
        EXPECT_EQ(u.NomAff(c.puissValeur), Q(c.attendu)) << QString(Q(c.attendu)).toStdString();
    }
}

} // namespace

TEST(UniteAffichage, TypedAndComputedUnitsForAPowerOfTen)
{
    Tunite celsiusParSeconde = calculee({0, 0, -1, 0, 1, 0, 0});
    celsiusParSeconde.isCelsius = true;
    Tunite radian = calculee({});
    radian.sansDim = tuRadian;
    verifie({
        {lue(u"m"), -3, u"mm"},
        {lue(u"m"), -4, u"10⁻⁴ m"},
        {lue(u"m"), 0, u"m"},
        {lue(u"km"), 0, u"km"},
        {lue(u"kJ"), 3, u"MJ"},     // an imposed text takes the power into its prefix
        {lue(u"kg"), 3, u"Mg"},     // kilogram: the prefix is folded into the gram entry
        {lue(u"1"), 3, u"10³ "},
        {lue(u"m.s-1"), 3, u"km/s"},
        {calculee(vitesse), 0, u"m/s"},
        {calculee({1, 0, -2, 0, 0, 0, 0}), 0, u"m/s²"},
        {calculee({2, 1, -2, 0, 0, 0, 0}), 0, u"J"},
        {calculee({2, 1, -2, 0, 0, 0, 0}), 3, u"kJ"},
        {calculee({3, 0, 0, 0, 0, 0, 0}), -6, u"cm³"},
        {calculee({-2, 0, 0, 0, 0, 0, 0}), 6, u"mm⁻²"},
        {calculee({-3, 0, -1, 0, 0, 1, 0}), 0, u"mmol/L s⁻¹"},
        {calculee({0, 1, 0, 0, -1, 0, 0}), 0, u"kg.K⁻¹"},
        {calculee({0, 1, 0, 0, -1, 0, 0}), 3, u"10³ kg.K⁻¹"},
        {calculee({0, 1, -2, 0, 0, 0, 0}, -3), 0, u"mN/m"},
        {celsiusParSeconde, 0, u"°C/s"},
        {calculee({0, 1, 0, 0, 0, 0, 0}, -3), 0, u"g"},
        {radian, 0, u"rad"},
        {calculee({}), 3, u"10³ "},
    });
}

// A text written with a power of ten in front, in either form, or imposed as written: the
// value's power and its own make one, a prefix where the text takes one (its symbol alone
// before the end or a "/"), else one factor in front; never two.
TEST(UniteAffichage, WrittenTextsShowOnePowerOfTen)
{
    Tunite s = lue(u"s"), m = lue(u"m"), vitesse;
    vitesse.UniteDerivee(s, m, gLin, gLin);
    ASSERT_TRUE(vitesse.UniteImposee);
    verifie({
        {lue(u"10⁻⁷ J"), 0, u"10⁻⁷ J"},
        {lue(u"10⁻⁷ J"), 3, u"10⁻⁴ J"},
        {lue(u"10⁻⁷ J"), 4, u"mJ"},
        {lue(u"10^-7 J"), 4, u"mJ"},
        {lue(u"10^3 m"), 0, u"km"},
        {lue(u"10^3 m"), -3, u"m"},
        {lue(u"10^-3 W"), 0, u"mW"},
        {lue(u"1E-2 m"), -1, u"mm"},
        {lue(u"1E-2 m"), 1, u"dm"},
        {lue(u"10⁻⁵ m.kg.s⁻¹"), 0, u"10⁻⁵ m.kg.s⁻¹"},
        {lue(u"10⁻⁵ m.kg.s⁻¹"), 2, u"10⁻³ m.kg.s⁻¹"},
        {lue(u"10⁻⁵"), 2, u"10⁻³ "},
        {vitesse, -3, u"mm/s"},
        {vitesse, 0, u"m/s"},
        {lue(u"g.cm²/s²"), 3, u"10³ g.cm²/s²"}, // no prefix for g.cm²
        // Symbols that are units of their own are not read as a prefix and a unit.
        {calculee({0, 0, 0, 0, 0, 0, 1}), 3, u"kcd"},
        {calculee({-1, 1, -1, 0, 0, 0, 0}), -3, u"mPl"},
    });
    EXPECT_EQ(lue(u"10⁻⁷ J").UniteAxe(1e4), Q(u"/mJ"));
    ModeLatex = true;
    EXPECT_EQ(lue(u"10⁻⁷ J").NomAff(4), Q(u"\\milli J"));
    EXPECT_EQ(lue(u"10⁻⁵ m.kg.s⁻¹").NomAff(0), Q(u"10^{-5}\\cdot m.kg.s⁻¹"));
    ModeLatex = false;
}

TEST(UniteAffichage, ComputedTextsAreStoredInPlainForm)
{
    Tunite u = calculee({0, 1, 0, 0, -1, 0, 0});
    u.NomAff(0);
    EXPECT_EQ(u.nomUnite(), Q(u"kg.K⁻¹"));
    ModeLatex = true;
    Tunite rho = calculee(masseVolumique);
    EXPECT_EQ(rho.NomAff(3), Q(u"\\mega g.m^{-3}"));
    EXPECT_EQ(rho.nomUnite(), Q(u"kg.m⁻³"));
    EXPECT_EQ(rho.NomAff(4), Q(u"10^4\\cdot kg.m^{-3}"));
    ModeLatex = false;
}

TEST(UniteAffichage, SpecialUnits)
{
    // A typed text keeps its own power of ten whatever is displayed.
    Tunite kmh = lue(u"km/h");
    EXPECT_EQ(kmh.NomAff(0), Q(u"km/h"));
    EXPECT_EQ(kmh.NomAff(3), Q(u"Mm/h"));
    EXPECT_TRUE(kmh.UnitePart);
    EXPECT_EQ(kmh.nomUnite(), Q(u"km/h"));
    EXPECT_EQ(kmh.NomAff(0), Q(u"km/h"));
    EXPECT_FALSE(kmh.UnitePart);

    // Computed: the rebuilt text becomes the unit's text.
    Tunite u = commeCalculee(lue(u"m/h"));
    EXPECT_EQ(u.NomAff(0), Q(u"m/h"));
    EXPECT_EQ(u.nomUnite(), Q(u"m/h"));
    Tunite parJourHeure = commeCalculee(lue(u"m/j.h"));
    EXPECT_EQ(parJourHeure.NomAff(0), Q(u"m.j⁻¹.h⁻¹"));
    Tunite parAn2 = commeCalculee(lue(u"ua/an2"));
    EXPECT_EQ(parAn2.NomAff(0), Q(u"ua/an²"));
    Tunite inverse = commeCalculee(lue(u"h-1"));
    EXPECT_EQ(inverse.NomAff(0), Q(u"/h"));
    // Astronomical units times metres: shown as such rather than failing.
    Tunite uam = commeCalculee(lue(u"ua.m"));
    EXPECT_EQ(uam.NomAff(0), Q(u"ua.m"));
    Tunite hs = commeCalculee(lue(u"h.s"));
    EXPECT_EQ(hs.NomAff(0), Q(u"h.s"));
}

TEST(UniteAffichage, IncorrectUnitsShowTheirTypedText)
{
    Tunite u;
    EXPECT_THROW(u.setNomUnite(Q(u"xyz")), EUniteError);
    EXPECT_EQ(u.NomAff(3), Q(u"10³ xyz"));
    Tunite c = calculee(vitesse);
    c.Correct = false;
    EXPECT_EQ(c.NomAff(-3), Q(u"10⁻³ "));
}

TEST(UniteAffichage, ExponentsPowersOfTenAndPrefixes)
{
    EXPECT_EQ(TexteExposant(0), QString());
    EXPECT_EQ(TexteExposant(-12), Q(u"⁻¹²"));
    EXPECT_EQ(TextePuissanceDix(Q(u"m"), 1), Q(u"10 m"));
    EXPECT_EQ(TextePuissanceDix(Q(u"m"), 0), Q(u"m"));
    EXPECT_EQ(NomPrefixe(Q(u"kg"), 3), Q(u"Mg"));
    EXPECT_EQ(NomPrefixe(Q(u"µm"), 3), Q(u"mm"));
    EXPECT_EQ(NomPrefixe(Q(u"m"), 2), Q(u"hm"));
    EXPECT_EQ(NomPrefixe(Q(u"m"), 21), Q(u"10²¹ m"));
    EXPECT_EQ(NomPrefixe(Q(u"1/s"), 3), Q(u"10³ /s"));
    EXPECT_EQ(NomPrefixe(QString(), -3), Q(u"10⁻³ "));
    EXPECT_EQ(NomPrefixe(Q(u"mol"), -3), Q(u"mmol"));
    ModeLatex = true;
    EXPECT_EQ(TexteExposant(2), Q(u"^2"));
    EXPECT_EQ(TexteExposant(-1), Q(u"^{-1}"));
    EXPECT_EQ(TextePuissanceDix(Q(u"m"), 3), Q(u"10^3\\cdot m"));
    EXPECT_EQ(TextePuissanceDix(Q(u"m"), -3), Q(u"10^{-3}\\cdot m"));
    // Without a unit: no product sign, which would print after the power.
    EXPECT_EQ(TextePuissanceDix(QString(), 3), Q(u"10^3"));
    EXPECT_EQ(NomPrefixe(QString(), -4), Q(u"10^{-4}"));
    EXPECT_EQ(NomPrefixe(Q(u"m"), -6), Q(u"\\micro m"));
    EXPECT_EQ(NomPrefixe(Q(u"kg"), 18), Q(u"\\zetta g")); // the fold leaves the prefix range
    EXPECT_EQ(NomPrefixe(Q(u"m"), 1), Q(u"10 m"));
    EXPECT_EQ(NomPrefixe(Q(u"m"), 4), Q(u"10^4\\cdot m"));
    Tunite m = lue(u"m2");
    EXPECT_EQ(m.NomAff(0), Q(u"m^{2}"));
    ModeLatex = false;
}

TEST(UniteAffichage, AxisTitles)
{
    Tunite m = lue(u"m");
    EXPECT_EQ(m.UniteAxe(1000), Q(u"/km"));
    EXPECT_EQ(m.UniteAxe(1), Q(u"/m"));
    // A factor without a power of ten: the unit itself.
    EXPECT_EQ(m.UniteAxe(std::numeric_limits<double>::quiet_NaN()), Q(u"/m"));
    EXPECT_EQ(m.UniteAxe(0), Q(u"/m"));
    ReglagesCalcul.UniteParenthese = true;
    EXPECT_EQ(m.UniteAxe(1000), Q(u"(km)"));
    ModeLatex = true;
    EXPECT_EQ(m.UniteAxe(0.001), Q(u"(\\si{\\milli m})"));
    ModeLatex = false;
    EXPECT_EQ(Tunite().UniteAxe(1), QString());
    m.FormatU = fLongueDuree;
    EXPECT_EQ(m.UniteAxe(1000), QString());
}

// Every known unit, typed, reads back from its display; computed, its display reads back as
// the same unit except where the display needs what the parser does not read (a power-of-ten
// factor for bar and Å, no text at all for a computed ppm).
TEST(UniteAffichage, KnownUnitsReadBackFromTheirDisplay)
{
    auto allerRetour = [](const Tunite &entree) {
        const QString texte = entree.nomUnite();
        Tunite tapee;
        tapee.setNomUnite(texte);
        const QString affiche = tapee.NomAff(0);
        attendMemeUnite(lue(affiche), tapee, texte);

        if (texte == u"bar" || texte == u"Å" || texte == u"ppm")
            return;
        Tunite calcul = commeCalculee(entree);
        const QString afficheCalcul = calcul.NomAff(0);
        Tunite relue;
        try {
            relue.setNomUnite(afficheCalcul);
        } catch (const EUniteError &) {
            ADD_FAILURE() << texte.toStdString() << " shown as " << afficheCalcul.toStdString();
            return;
        }
        attendMemeUnite(relue, calcul, texte + QStringLiteral(" shown as ") + afficheCalcul);
    };
    for (const Tunite &e : UnitesStandard)
        allerRetour(e);
    for (const Tunite &e : UnitesUsuelles)
        allerRetour(e);
}

namespace {

// The unit the formula engine makes of a op b ('+' product, '-' quotient).
Tunite opere(char op, const Tunite &a, const Tunite &b)
{
    Tunite r;
    r.AdUnite(op, a, b);
    return r;
}

Tunite puissanceDe(const Tunite &a, int32_t n)
{
    Tunite r;
    r.MulUnite('*', a, n);
    return r;
}

} // namespace

// Units made from a temperature in °C by products, quotients and powers, as the fit gives
// its parameters theirs (a slope in °C/s, a factor in °C): written with °C, never with K,
// which takes no prefix; kelvins beside them stay kelvins.
TEST(UniteAffichage, KelvinsOfACelsiusTemperatureStayDegreesCelsius)
{
    const Tunite celsius = lue(u"°C"), s = lue(u"s"), m = lue(u"m"), h = lue(u"h"), J = lue(u"J"),
                 K = lue(u"K"), nombre = UniteNulle;
    Tunite vitesseCelsius = opere('-', celsius, s);
    vitesseCelsius.PuissUnite('*', 2);
    struct Cas {
        Tunite unite;
        int32_t puissValeur;
        const char16_t *texte, *latex;
    };
    const Cas cas[] = {
        {opere('-', celsius, s), 0, u"°C/s", u"\\si{\\degree C/s}"},
        {opere('-', celsius, nombre), 0, u"°C", u"\\si{\\degree C}"},
        {opere('+', nombre, celsius), -3, u"10⁻³ °C", u"\\si{10^{-3}\\cdot \\degree C}"},
        {opere('-', celsius, s), -3, u"10⁻³ °C/s", u"\\si{10^{-3}\\cdot \\degree C/s}"},
        {opere('-', celsius, puissanceDe(s, 2)), 0, u"°C/s²", u"\\si{\\degree C/s^2}"},
        {opere('+', s, celsius), 0, u"s.°C", u"\\si{s.\\degree C}"},
        {opere('-', celsius, m), 0, u"°C.m⁻¹", u"\\si{\\degree C.m^{-1}}"},
        {opere('-', celsius, h), 0, u"°C/h", u"\\si{\\degree C/h}"},
        {opere('-', J, celsius), 3, u"kJ/°C", u"\\si{\\kilo J/\\degree C}"},
        {opere('-', nombre, celsius), 0, u"°C⁻¹", u"\\si{\\degree C^{-1}}"},
        {vitesseCelsius, 0, u"°C².s⁻²", u"\\si{\\degree C^2.s^{-2}}"},
        {opere('+', celsius, K), 0, u"K²", u"\\si{K^2}"},
        {opere('-', celsius, celsius), 0, u"", u""},
    };
    for (const Cas &c : cas) {
        Tunite u = c.unite;
        EXPECT_EQ(u.NomAff(c.puissValeur), Q(c.texte)) << Q(c.texte).toStdString();
        ModeLatex = true;
        const QString latex = u.NomAff(c.puissValeur);
        ModeLatex = false;
        EXPECT_EQ(latex.isEmpty() ? latex : CommandeSi(latex), Q(c.latex)) << Q(c.texte).toStdString();
    }
}

// Every unit made of °C and one other unit by a product, a quotient or a square shows °C
// wherever it has kelvins, none where they cancel, and reads back to itself, power of ten
// included.
TEST(UniteAffichage, EveryUnitMadeFromDegreesCelsiusShowsThemAndReadsBack)
{
    const Tunite celsius = lue(u"°C");
    for (const Tunite &autre : UnitesStandard) {
        // Candelas apart: after another factor the parser reads "cd" as a prefix and a symbol.
        if (autre.Dimension[_kelvin] != 0 || autre.Dimension[_candela] != 0)
            continue;
        for (const Tunite &u : {opere('+', celsius, autre), opere('-', celsius, autre), opere('-', autre, celsius),
                                puissanceDe(opere('-', celsius, autre), 2)})
            for (const int32_t p : {0, -3, 6}) {
                const std::string contexte = autre.nomUnite().toStdString() + " " + std::to_string(p);
                Tunite affiche = u;
                const QString texte = affiche.NomAff(p);
                EXPECT_FALSE(texte.contains(u'K')) << texte.toStdString() << " " << contexte;
                EXPECT_EQ(texte.contains(u"°C"), u.Dimension[_kelvin] != 0) << texte.toStdString() << " " << contexte;
                Tunite relue;
                ASSERT_NO_THROW(relue.setNomUnite(texte)) << texte.toStdString() << " " << contexte;
                EXPECT_EQ(relue.Dimension, u.Dimension) << texte.toStdString() << " " << contexte;
                EXPECT_EQ(relue.puissance, u.puissance + p) << texte.toStdString() << " " << contexte;
            }
    }
}

TEST(UniteNoms, RateUnitsGetAReadableText)
{
    Tunite mol = lue(u"mol");
    Tunite m3 = lue(u"m3");
    Tunite taux;
    taux.AdUnite('-', mol, m3);
    taux.VerifTaux(mol, m3);
    EXPECT_EQ(taux.nomUnite(), Q(u"mol/m³"));

    // Per litre: the power of ten of the unit is kept (kmol/m³ is mol/L).
    Tunite litre = lue(u"L");
    taux.Init();
    taux.AdUnite('-', mol, litre);
    taux.VerifTaux(mol, litre);
    EXPECT_EQ(taux.nomUnite(), Q(u"kmol/m³"));
    EXPECT_EQ(taux.puissance, 3);

    Tunite s = lue(u"s");
    taux.Init();
    taux.AdUnite('-', mol, s);
    taux.VerifTaux(mol, s);
    EXPECT_EQ(taux.nomUnite(), Q(u"mol/s"));

    // Not a rate: per ampere, a Y text with a "/", the dimension of the watt.
    Tunite A = lue(u"A");
    taux.Init();
    taux.AdUnite('-', mol, A);
    taux.VerifTaux(mol, A);
    EXPECT_TRUE(taux.nomUnite().isEmpty());
    Tunite concentration = lue(u"mol/L");
    taux.Init();
    taux.AdUnite('-', concentration, s);
    taux.VerifTaux(concentration, s);
    EXPECT_TRUE(taux.nomUnite().isEmpty());
    Tunite J = lue(u"J");
    taux.Init();
    taux.AdUnite('-', J, s);
    taux.VerifTaux(J, s);
    EXPECT_TRUE(taux.nomUnite().isEmpty());
}

// A rate per hour, day or year keeps its unit of time: the name per second, which reads back
// to the same SI exponents, would give the value a unit 3600 times too small.
TEST(UniteNoms, ARatePerHourIsNeverNamedPerSecond)
{
    const std::tuple<const char16_t *, const char16_t *, const char16_t *> cas[] = {
        {u"V", u"h", u"V/h"}, {u"°C", u"h", u"°C/h"}, {u"m", u"an", u"m/an"}, {u"mol", u"j", u"mol/j"},
        {u"V", u"s", u"V/s"}};
    for (const auto &[y, x, attendu] : cas) {
        const Tunite uy = lue(y), ux = lue(x);
        Tunite taux;
        taux.AdUnite('-', uy, ux);
        taux.VerifTaux(uy, ux);
        EXPECT_EQ(taux.NomAff(0), Q(attendu)) << Q(attendu).toStdString();
    }
}

TEST(UniteNoms, AnglesFollowTheDocument)
{
    Tunite u;
    u.nom = Q(u"theta");
    AngleEnDegre = true;
    u.assignAngle();
    EXPECT_EQ(u.nomUnite(), Q(u"°"));
    EXPECT_EQ(u.sansDim, tuDegre);
    EXPECT_TRUE(u.nom.isEmpty());
    AngleEnDegre = false;
    u.assignAngle();
    EXPECT_EQ(u.nomUnite(), Q(u"rad"));

    // A computed angular speed follows the switch in its text and its kind.
    Tunite omega = commeCalculee(lue(u"rad/s"));
    omega.imposeNomUnite(Q(u"rad/s"));
    AngleEnDegre = true;
    omega.setRadianDegre();
    EXPECT_EQ(omega.nomUnite(), Q(u"°/s"));
    EXPECT_EQ(omega.sansDim, tuDegre);
    // A typed unit changes its text only; a Celsius temperature is no angle.
    AngleEnDegre = false;
    Tunite angle = lue(u"°");
    angle.setRadianDegre();
    EXPECT_EQ(angle.nomUnite(), Q(u"rad"));
    EXPECT_EQ(angle.sansDim, tuDegre);
    Tunite celsius = commeCalculee(lue(u"°C"));
    celsius.imposeNomUnite(Q(u"°C/°"));
    celsius.setRadianDegre();
    EXPECT_EQ(celsius.nomUnite(), Q(u"°C/rad"));
}

TEST(UniteNoms, UncertaintyName)
{
    Tunite u;
    u.nom = Q(u"Δt");
    EXPECT_EQ(u.nomIncertitude(), Q(u"u(Δt)"));
    ModeLatex = true;
    EXPECT_EQ(u.nomIncertitude(), Q(u"$u(\\Delta t)$"));
    ModeLatex = false;
}
