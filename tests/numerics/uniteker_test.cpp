#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/uniteker.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

//                      m   kg  s   A   K  mol cd
constexpr TdimensionBase metre{1, 0, 0, 0, 0, 0, 0};

Tunite lueTexte(const QString &texte)
{
    Tunite u;
    u.setNomUnite(texte);
    return u;
}

// Runs f, which must raise the unit error with its message.
template <class F>
void attendErreurUnite(F f, const char *contexte)
{
    try {
        f();
        ADD_FAILURE() << contexte << ": no error";
    } catch (const EUniteError &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Unité incorrecte")) << contexte;
    }
}

} // namespace

TEST(UniteTexte, ReadsPrefixesSymbolsExponentsAndDivisors)
{
    struct Cas
    {
        const char16_t *texte;
        int p;
        TdimensionBase d;
        const char16_t *stocke; // the stored text, exponents turned into superscripts
    };
    const Cas cas[] = {
        {u"km/h", 3, {1, 0, -1, 0, 0, 0, 0}, u"km/h"},
        {u"m.s-2", 0, {1, 0, -2, 0, 0, 0, 0}, u"m.s⁻²"},
        {u"kg", 0, {0, 1, 0, 0, 0, 0, 0}, u"kg"},
        {u"m/s.K", 0, {1, 0, -1, 0, -1, 0, 0}, u"m/s.K"},
        {u"1E3m", 3, metre, u"1E3m"},
        {u"1E-2 m", -2, metre, u"1E-2 m"},
        // The power of ten as the grid and the exports write it, or typed with a caret.
        {u"10⁻⁷ J", -7, {2, 1, -2, 0, 0, 0, 0}, u"10⁻⁷ J"},
        {u"10⁻⁵ m.kg.s⁻¹", -5, {1, 1, -1, 0, 0, 0, 0}, u"10⁻⁵ m.kg.s⁻¹"},
        {u"10^-7 J", -7, {2, 1, -2, 0, 0, 0, 0}, u"10⁻⁷ J"},
        {u"10^4 m", 4, metre, u"10⁴ m"},
        {u"10 m", 1, metre, u"10 m"},
        {u"10⁻¹² m.s⁻¹", -12, {1, 0, -1, 0, 0, 0, 0}, u"10⁻¹² m.s⁻¹"},
        {u"10⁻⁵", -5, {}, u"10⁻⁵"},
        {u"Pa", 0, {-1, 1, -2, 0, 0, 0, 0}, u"Pa"},
        {u"PW", 15, {2, 1, -3, 0, 0, 0, 0}, u"PW"},
        {u"mm", -3, metre, u"mm"},
        {u"µm", -6, metre, u"µm"},
        {u"μm", -6, metre, u"μm"}, // Greek mu
        // The caret goes with its exponent.
        {u"m^2", 0, {2, 0, 0, 0, 0, 0, 0}, u"m²"},
        {u"kg/m^3", 0, {-3, 1, 0, 0, 0, 0, 0}, u"kg/m³"},
        {u"m.s^-2", 0, {1, 0, -2, 0, 0, 0, 0}, u"m.s⁻²"},
        {u"m/s^²", 0, {1, 0, -2, 0, 0, 0, 0}, u"m/s²"},
        {u"m+3", 0, {3, 0, 0, 0, 0, 0, 0}, u"m⁺³"},
        {u"cm³", -6, {3, 0, 0, 0, 0, 0, 0}, u"cm³"},
        {u"kΩ", 3, {2, 1, -3, -2, 0, 0, 0}, u"kΩ"},
        {u"mol/L", 3, {-3, 0, 0, 0, 0, 1, 0}, u"mol/L"},
        {u"mmol/L", 0, {-3, 0, 0, 0, 0, 1, 0}, u"mmol/L"},
        {u"g/cm3", 3, {-3, 1, 0, 0, 0, 0, 0}, u"g/cm³"},
        {u"N*m", 0, {2, 1, -2, 0, 0, 0, 0}, u"N*m"},
        {u"sm", 0, {1, 0, 1, 0, 0, 0, 0}, u"sm"},        // shortest known head, then the rest
        {u"m.°C", 0, {1, 0, 0, 0, 1, 0, 0}, u"m.°C"},
        {u"hPa", 2, {-1, 1, -2, 0, 0, 0, 0}, u"hPa"},
        // A blank between factors is a product; other blanks are dropped.
        {u"m s", 0, {1, 0, 1, 0, 0, 0, 0}, u"m s"},
        {u"m/s K", 0, {1, 0, -1, 0, 1, 0, 0}, u"m/s K"}, // the blank closes the divisor
        {u"ms", -3, {0, 0, 1, 0, 0, 0, 0}, u"ms"},
        {u"mmol/L s⁻¹", 0, {-3, 0, -1, 0, 0, 1, 0}, u"mmol/L s⁻¹"},
        {u"  km / h ", 3, {1, 0, -1, 0, 0, 0, 0}, u"km/h"},
        {u"m . s -1", 0, {1, 0, -1, 0, 0, 0, 0}, u"m.s⁻¹"},
    };
    for (const auto &c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        const Tunite u = lueTexte(texte);
        EXPECT_TRUE(u.Correct) << texte.toStdString();
        EXPECT_EQ(u.puissance, c.p) << texte.toStdString();
        EXPECT_EQ(u.Dimension, c.d) << texte.toStdString();
        EXPECT_EQ(u.nomUnite(), QString::fromUtf16(c.stocke)) << texte.toStdString();
        EXPECT_TRUE(u.UniteDonnee) << texte.toStdString();
    }
}

TEST(UniteTexte, SpecialUnitsKindsAndFlags)
{
    const Tunite kmh = lueTexte(QStringLiteral("km/h"));
    EXPECT_EQ(kmh.DimensionPart[_heure], -1);
    EXPECT_FALSE(kmh.PrefixeImpose); // no known unit has the dimension of a speed
    const Tunite kJ = lueTexte(QStringLiteral("kJ"));
    EXPECT_TRUE(kJ.PrefixeImpose);
    EXPECT_TRUE(kJ.UniteImposee);
    const Tunite J = lueTexte(QStringLiteral("J"));
    EXPECT_FALSE(J.PrefixeImpose);
    EXPECT_FALSE(J.UniteImposee);
    const Tunite kg = lueTexte(QStringLiteral("kg"));
    EXPECT_TRUE(kg.PrefixeImpose);
    EXPECT_FALSE(kg.UniteImposee);
    const Tunite cm3 = lueTexte(QStringLiteral("cm3")); // the litre of the second table
    EXPECT_TRUE(cm3.PrefixeImpose);
    EXPECT_TRUE(cm3.UniteImposee);
    EXPECT_TRUE(lueTexte(QStringLiteral("°C")).isCelsius);
    EXPECT_FALSE(lueTexte(QStringLiteral("K")).isCelsius);
    EXPECT_TRUE(lueTexte(QStringLiteral("Å")).UniteImposee);
    EXPECT_EQ(lueTexte(QStringLiteral("rad")).sansDim, tuRadian);
    EXPECT_EQ(lueTexte(QStringLiteral("rad/s")).sansDim, tuRadian);
    EXPECT_EQ(lueTexte(QStringLiteral("ppm")).sansDim, tuppm);
    const Tunite ua = lueTexte(QStringLiteral("ua/an"));
    EXPECT_EQ(ua.DimensionPart[_ua], 1);
    EXPECT_EQ(ua.DimensionPart[_an], -1);
    EXPECT_EQ(ua.Dimension, (TdimensionBase{1, 0, -1, 0, 0, 0, 0}));
}

TEST(UniteTexte, EmptyTextIsACorrectUnitWithoutDimension)
{
    Tunite u = lueTexte(QStringLiteral("km"));
    u.setNomUnite(QString());
    EXPECT_TRUE(u.Correct);
    EXPECT_FALSE(u.UniteDonnee);
    EXPECT_EQ(u.puissance, 0);
    EXPECT_EQ(u.Dimension, TdimensionBase{});
}

TEST(UniteTexte, UnreadableTextsRaiseAndMarkTheUnitIncorrect)
{
    const char16_t *textes[] = {
        u"mim",    // m, then "im" is not a unit
        u"m10",    // one exponent digit only
        u"cd.m",   // c is taken as centi before d
        u"1E-3.m", // a separator cannot begin a factor
        u"m^", u"m-", u"m.", u"m/", u"1Em", u"xyz", u"k m",
        u"10m", u"10⁻ m", u"10^", u"10⁻⁵m", u"100 m",
    };
    for (const char16_t *t : textes) {
        Tunite u;
        attendErreurUnite([&] { u.setNomUnite(QString::fromUtf16(t)); },
                          QString::fromUtf16(t).toUtf8().constData());
        EXPECT_FALSE(u.Correct) << QString::fromUtf16(t).toStdString();
    }
}

TEST(UniteTexte, TablesOfKnownUnits)
{
    EXPECT_EQ(UnitesStandard[10].nomUnite(), QStringLiteral("Ω"));
    EXPECT_EQ(UnitesStandard[35].Dimension, (TdimensionBase{0, -1, 3, 2, 0, -1, 0}));
    EXPECT_EQ(UnitesUsuelles[1].sansDim, tuRadian);
    EXPECT_EQ(UnitesUsuelles[5].sansDim, tuDegre);
    EXPECT_EQ(UnitesUsuelles[18].puissance, -10);
    EXPECT_TRUE(UniteNulle.nomUnite().isEmpty());
    EXPECT_TRUE(UniteNulle.UniteDonnee);
    // Every entry reads back whole as itself.
    auto verifie = [](const Tunite &e) {
        const Tunite u = lueTexte(e.nomUnite());
        EXPECT_TRUE(u.UniteEgale(e) && u.puissance == e.puissance &&
                    u.DimensionPart == e.DimensionPart && u.isCelsius == e.isCelsius)
            << e.nomUnite().toStdString();
    };
    for (const Tunite &e : UnitesStandard)
        verifie(e);
    for (const Tunite &e : UnitesUsuelles)
        verifie(e);
}

TEST(UniteCalcul, ProductsQuotientsAndKinds)
{
    const Tunite rad = lueTexte(QStringLiteral("rad"));
    const Tunite m = lueTexte(QStringLiteral("m"));
    Tunite u = rad;
    u.PlusUnite(rad);
    EXPECT_EQ(u.sansDim, tuVide);
    u = rad;
    u.PlusUnite(m);
    EXPECT_EQ(u.sansDim, tuRadian);
    u.AdUnite('+', rad, rad);
    EXPECT_EQ(u.sansDim, tuVide);
    u.AdUnite('+', m, rad);
    EXPECT_EQ(u.sansDim, tuRadian);
    u.AdUnite('-', rad, m);
    EXPECT_EQ(u.sansDim, tuRadian);
    u.AdUnite('-', m, rad);
    EXPECT_EQ(u.sansDim, tuVide);

    // Quotient into one of its own operands.
    Tunite v = lueTexte(QStringLiteral("km"));
    v.AdUnite('-', v, lueTexte(QStringLiteral("ms")));
    EXPECT_EQ(v.puissance, 6);
    EXPECT_EQ(v.Dimension, (TdimensionBase{1, 0, -1, 0, 0, 0, 0}));
    EXPECT_FALSE(v.PrefixeImpose);
    v.MoinsUnite(lueTexte(QStringLiteral("kg")));
    EXPECT_EQ(v.Dimension, (TdimensionBase{1, -1, -1, 0, 0, 0, 0}));
    v.InverseUnite();
    EXPECT_EQ(v.Dimension, (TdimensionBase{-1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(v.puissance, -6);

    Tunite a;
    a.Adaptable = true;
    Tunite w = m;
    w.PlusUnite(a);
    EXPECT_TRUE(w.Adaptable);
}

TEST(UniteCalcul, PowersAndRoots)
{
    const Tunite vitesse2 = lueTexte(QStringLiteral("m2.s-2"));
    Tunite u;
    u.MulUnite('/', vitesse2, 2);
    EXPECT_EQ(u.Dimension, (TdimensionBase{1, 0, -1, 0, 0, 0, 0}));
    u.MulUnite('*', lueTexte(QStringLiteral("km")), 3);
    EXPECT_EQ(u.puissance, 9);
    EXPECT_EQ(u.Dimension, (TdimensionBase{3, 0, 0, 0, 0, 0, 0}));

    attendErreurUnite([&] { u.MulUnite('/', lueTexte(QStringLiteral("m3")), 2); }, "root of m3");
    EXPECT_FALSE(u.Correct);
    // Once incorrect, nothing raises and nothing changes.
    u.PuissUnite('*', 2);
    EXPECT_FALSE(u.Correct);

    Tunite r = lueTexte(QStringLiteral("m3"));
    attendErreurUnite([&] { r.PuissUnite('/', 2); }, "in-place root of m3");
    // A root of order 0 is a unit error, not a division by zero.
    Tunite z = lueTexte(QStringLiteral("m2"));
    attendErreurUnite([&] { z.PuissUnite('/', 0); }, "root of order 0");
    Tunite z2;
    attendErreurUnite([&] { z2.MulUnite('/', lueTexte(QStringLiteral("m2")), 0); }, "root of order 0");
    // Exponents that leave the 32-bit range are a unit error too.
    Tunite grand = lueTexte(QStringLiteral("m"));
    grand.PuissUnite('*', 1 << 20);
    attendErreurUnite([&] { grand.PuissUnite('*', 1 << 20); }, "overflow");

    // In place, the special units are divided without check; the kind is lost.
    Tunite h = lueTexte(QStringLiteral("h2.rad"));
    h.PuissUnite('/', 2);
    EXPECT_EQ(h.Dimension, (TdimensionBase{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(h.DimensionPart[_heure], 1);
    EXPECT_EQ(h.sansDim, tuVide);
}

TEST(UniteCalcul, ComparisonsAndCommonUnitOfASum)
{
    const Tunite m = lueTexte(QStringLiteral("m"));
    const Tunite km = lueTexte(QStringLiteral("km"));
    EXPECT_TRUE(m.UniteEgale(km));
    EXPECT_FALSE(UnitesIdentiques(m, km));
    EXPECT_TRUE(UnitesIdentiques(km, lueTexte(QStringLiteral("1E3m"))));

    Tunite somme;
    attendErreurUnite([&] { somme.VerifUniteEgale(m, km); }, "m + km");
    EXPECT_FALSE(somme.Correct);

    Tunite nombre;
    nombre.Adaptable = true;
    somme.VerifUniteEgale(nombre, km);
    EXPECT_TRUE(somme.Correct);
    EXPECT_TRUE(somme.Adaptable);
    EXPECT_EQ(somme.puissance, 3);
    somme.VerifUniteEgale(lueTexte(QStringLiteral("s")), nombre);
    EXPECT_EQ(somme.Dimension, (TdimensionBase{0, 0, 1, 0, 0, 0, 0}));

    somme.VerifUniteEgale(km, lueTexte(QStringLiteral("km")));
    EXPECT_FALSE(somme.Adaptable);
    EXPECT_EQ(somme.nomUnite(), QStringLiteral("km"));

    Tunite faux = m;
    faux.Correct = false;
    attendErreurUnite([&] { somme.VerifUniteEgale(nombre, faux); }, "incorrect operand");

    EXPECT_TRUE(Tunite().isAngle());
    EXPECT_TRUE(lueTexte(QStringLiteral("°")).isAngle());
    EXPECT_FALSE(m.isAngle());
}

TEST(UniteCalcul, CopiesKeepNameAndDisplaySettingsApart)
{
    Tunite source = lueTexte(QStringLiteral("km"));
    source.nom = QStringLiteral("x");
    source.PrecisionU = 7;
    Tunite u;
    u.nom = QStringLiteral("y");
    u.RecopieUnite(source);
    EXPECT_EQ(u.nomUnite(), QStringLiteral("km"));
    EXPECT_EQ(u.nom, QStringLiteral("y"));
    EXPECT_EQ(u.PrecisionU, ReglagesCalcul.Precision);
    u.Assign(source);
    EXPECT_EQ(u.nom, QStringLiteral("x"));
    u.imposeNomUnite(QStringLiteral("truc"));
    EXPECT_EQ(u.nomUnite(), QStringLiteral("truc"));
    EXPECT_EQ(u.puissance, 3);
}

TEST(UniteDerivee, UnitAndNameOfASlope)
{
    Tunite x = lueTexte(QStringLiteral("s"));
    x.nom = QStringLiteral("t");
    Tunite y = lueTexte(QStringLiteral("mV"));
    y.nom = QStringLiteral("U");
    Tunite d;
    d.UniteDerivee(x, y, gLin, gLin);
    EXPECT_EQ(d.nom, QStringLiteral("dU/dt"));
    EXPECT_EQ(d.nomUnite(), QStringLiteral("mV/s"));
    EXPECT_TRUE(d.UniteImposee);
    EXPECT_EQ(d.puissance, -3);

    // Logarithmic abscissa: the axis unit becomes the empty unit.
    d.UniteDerivee(x, y, gLog, gLin);
    EXPECT_EQ(d.nom, QStringLiteral("dU/dlog(t)"));
    EXPECT_TRUE(x.nomUnite().isEmpty());
    EXPECT_EQ(d.Dimension, (TdimensionBase{2, 1, -3, -1, 0, 0, 0}));

    // Decibels over a logarithmic abscissa: a level per decade.
    d.UniteDerivee(x, y, gLog, gdB);
    EXPECT_EQ(d.nom, QStringLiteral("d(U)/dlog(t)"));
    EXPECT_EQ(y.nomUnite(), QStringLiteral("dB"));
    EXPECT_EQ(d.nomUnite(), QStringLiteral("dB/décade"));
    EXPECT_EQ(d.sansDim, tuDecibel);
    EXPECT_TRUE(d.Correct);

    // A divisor whose text holds a "/" would read back as another unit: the computed unit
    // is kept (V per N/m is V·m/N, not V/N/m).
    Tunite raideur = lueTexte(QStringLiteral("N/m"));
    Tunite v = lueTexte(QStringLiteral("V"));
    d.UniteDerivee(raideur, v, gLin, gLin);
    EXPECT_EQ(d.Dimension, (TdimensionBase{2, 0, -1, -1, 0, 0, 0}));
    EXPECT_FALSE(d.UniteImposee);
}

TEST(UniteLatex, SuperscriptsBecomeLatexExponents)
{
    EXPECT_EQ(lueTexte(QStringLiteral("m2")).UniteLatex(), QStringLiteral("m^{2}"));
    EXPECT_EQ(lueTexte(QStringLiteral("m.s-2")).UniteLatex(), QStringLiteral("m.s^{-2}"));
    EXPECT_EQ(ExposantVersLatex(QStringLiteral("kg⁺¹²/s")), QStringLiteral("kg^{12}/s"));
    // A typed caret: the power once, in the unit and inside \si.
    for (const auto &[texte, latex] : {std::pair{u"m/s^2", u"m/s^{2}"}, std::pair{u"kg/m^3", u"kg/m^{3}"}}) {
        Tunite c = lueTexte(QString::fromUtf16(texte));
        EXPECT_EQ(c.UniteLatex(), QString::fromUtf16(latex));
        EXPECT_EQ(CommandeSi(c.UniteLatex()), QStringLiteral("\\si{") + QString::fromUtf16(latex) + u'}');
    }
    Tunite u = lueTexte(QStringLiteral("m2"));
    u.FUniteLatex = QStringLiteral("\\metre\\squared");
    EXPECT_EQ(u.UniteLatex(), QStringLiteral("\\metre\\squared"));
}

// A long run of letters is read factor by factor without looking further than the longest
// known symbol: 160,000 letters are read at once (a prefix and a metre again and again), and
// a long unknown run is refused as quickly.
TEST(UniteTexte, LongLetterRunsAreReadOrRefusedInLinearTime)
{
    const Tunite u = lueTexte(QString(160000, u'm'));
    EXPECT_TRUE(u.Correct);
    EXPECT_EQ(u.Dimension[0], 80000);
    EXPECT_EQ(u.puissance, -3 * 80000);
    attendErreurUnite([] { lueTexte(QString(160000, u'x')); }, "x...");
    attendErreurUnite([] { lueTexte(QStringLiteral("m ").repeated(80000) + u'x'); }, "m m ... x");
}

// The parser over 4,000 texts made of powers of ten, prefixes, symbols, exponents with and
// without a caret or a sign, separators, divisors and blanks, typed whole or broken: what it
// reads of each (error or not, every field, the stored text), as it has always read them, to
// the last character, summed up in one digest. (Texts holding °C beside other factors carry
// the Celsius flag since products keep it: that flag alone changed their line. The minute is
// read since: the 137 lines holding "min" changed, 109 of them errors no more.)
TEST(UniteTexte, GeneratedTextsReadAsTheyAlwaysWere)
{
    static const char16_t *tetes[] = {u"", u"", u"", u"1E3", u"1E-2 ", u"10⁻⁷ ", u"10^-7 ", u"10^3 ",
                                      u"10 ", u"10", u"1E", u"10⁻ ", u"10^+2 ", u"10⁴"};
    static const char16_t *symboles[] = {
        u"m",  u"km", u"kg", u"g",   u"s",  u"ms", u"mol", u"L",  u"J",   u"kJ", u"W",  u"Ω",   u"kΩ",
        u"°C", u"°",  u"rad", u"h",  u"ua", u"an", u"Pa",  u"hPa", u"cd", u"Hz", u"N",  u"V",   u"A",
        u"T",  u"mmol", u"µm", u"μm", u"x", u"min", u"bar", u"dB", u"%",  u"ppm", u"Å", u"mol/L", u"1"};
    static const char16_t *exposants[] = {u"", u"", u"", u"2", u"-1", u"^2", u"^-3", u"⁻²", u"+3", u"^", u"-", u"³"};
    static const char16_t *separateurs[] = {u".", u".", u" ", u"*", u"/", u"/", u"", u" . "};
    uint32_t graine = 12345;
    auto tire = [&graine](size_t n) {
        graine = graine * 1664525u + 1013904223u;
        return size_t(graine >> 8) % n;
    };
    QByteArray releve;
    int erreurs = 0;
    for (int i = 0; i < 4000; ++i) {
        QString texte = QString::fromUtf16(tetes[tire(std::size(tetes))]);
        const size_t facteurs = 1 + tire(3);
        for (size_t f = 0; f < facteurs; ++f) {
            if (f > 0)
                texte += QString::fromUtf16(separateurs[tire(std::size(separateurs))]);
            texte += QString::fromUtf16(symboles[tire(std::size(symboles))]);
            texte += QString::fromUtf16(exposants[tire(std::size(exposants))]);
        }
        Tunite u;
        bool erreur = false;
        try {
            u.setNomUnite(texte);
        } catch (const EUniteError &) {
            erreur = true;
            ++erreurs;
        }
        QString ligne = texte + u'|' + QString::number(erreur) + u'|' + u.nomUnite() + u'|' +
                        QString::number(u.puissance) + u'|' + QString::number(u.sansDim);
        for (int32_t d : u.Dimension)
            ligne += u',' + QString::number(d);
        for (int32_t d : u.DimensionPart)
            ligne += u';' + QString::number(d);
        ligne += u'|' + QString::number(u.Correct) + QString::number(u.UniteDonnee) + QString::number(u.PrefixeImpose) +
                 QString::number(u.UniteImposee) + QString::number(u.isCelsius);
        releve += ligne.toUtf8() + '\n';
    }
    EXPECT_EQ(erreurs, 1930);
    EXPECT_EQ(QCryptographicHash::hash(releve, QCryptographicHash::Sha256).toHex().left(32).toStdString(),
              "514f5ceb80f120389ae110cbaa059ab7");
}
