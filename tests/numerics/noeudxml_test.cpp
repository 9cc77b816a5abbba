/*
 * Tests the XML helpers of noeudxml.h and the XML form of TparamAnimation. Each test writes
 * children under a Mesuriel root and reads them back, either directly or after relu() turns the
 * document into text and parses it again. The fixture gives each test a fresh document.
 */
#include "numerics/affichenombre.h"
#include "numerics/exceptions.h"
#include "numerics/noeudxml.h"
#include "numerics/paramanimation.h"

#include "qstringprint.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NoeudXML : public ::testing::Test
{
protected:
    void SetUp() override
    {
        racine = doc.createElement(QStringLiteral("Mesuriel"));
        doc.appendChild(racine);
    }
    // An element with the given text, as a file would hold it.
    QDomElement element(const QString &texte)
    {
        // Each call adds another sibling named v; tests use the returned element, so the repeated
        // name does no harm.
        return ecritChaineXML(racine, QStringLiteral("v"), texte);
    }
    // The document through its text and back, as a save then an open do.
    QDomElement relu()
    {
        QDomDocument lu;
        // A parse failure marks the test failed, and the caller then gets a null element.
        EXPECT_TRUE(lu.setContent(doc.toString()));
        return lu.documentElement();
    }
    QDomDocument doc;
    QDomElement racine;
};

} // namespace

TEST_F(NoeudXML, NumbersUsePointAndMissingValuesSurvive)
{
    // SeparateurDecimal is a global. A comma here tells the file form, which uses a point, apart
    // from the display form.
    SeparateurDecimal = u',';
    EXPECT_EQ(ecritReelXML(racine, QStringLiteral("x"), 0.5).text(), u"0.5");
    // NaN is written as empty text, and empty text reads back as NaN.
    EXPECT_EQ(ecritReelXML(racine, QStringLiteral("m"), std::nan("")).text(), u"");
    EXPECT_EQ(litReelXML(element(QStringLiteral("0,5"))), 0.5);
    const QDomElement r = relu();
    EXPECT_EQ(litReelXML(r.firstChildElement(QStringLiteral("x"))), 0.5);
    EXPECT_TRUE(std::isnan(litReelXML(r.firstChildElement(QStringLiteral("m")))));
    // NAN in either case, a blank and 1E-26 all read as NaN.
    for (const char *t : {"NAN", "NaN", "1E-26", " "})
        EXPECT_TRUE(std::isnan(litReelXML(element(QString::fromLatin1(t))))) << t;
    // -INF reads as negative infinity, while text that is no number raises EGetFloatError.
    EXPECT_EQ(litReelXML(element(QStringLiteral("-INF"))), -HUGE_VAL);
    EXPECT_THROW(litReelXML(element(QStringLiteral("abc"))), EGetFloatError);
    // The display form: the program's separator, nothing for NaN; a child of the parent.
    EXPECT_EQ(texteVariantXML(2.5), u"2,5");
    const QDomElement w = ecritVariantXML(racine, QStringLiteral("w"), 2.5);
    EXPECT_EQ(w.text(), u"2,5");
    EXPECT_EQ(w.parentNode(), racine);
    EXPECT_EQ(ecritVariantXML(racine, QStringLiteral("v"), std::nan("")).text(), u"");
    EXPECT_EQ(relu().firstChildElement(QStringLiteral("w")).text(), u"2,5");
}

TEST_F(NoeudXML, BooleansIntegersColours)
{
    // Booleans are written as 1 and 0; yes also reads as true.
    EXPECT_EQ(ecritBoolXML(racine, QStringLiteral("b"), true).text(), u"1");
    EXPECT_EQ(ecritBoolXML(racine, QStringLiteral("b"), false).text(), u"0");
    EXPECT_TRUE(litBoolXML(element(QStringLiteral("yes"))));
    EXPECT_TRUE(litBoolXML(element(QStringLiteral("1"))));
    EXPECT_FALSE(litBoolXML(element(QStringLiteral("0"))));
    EXPECT_EQ(litEntXML(ecritEntXML(racine, QStringLiteral("n"), -12)), -12);
    // Integers refuse a decimal text with the same exception as reals.
    EXPECT_THROW(litEntXML(element(QStringLiteral("1.5"))), EGetFloatError);
    // Colours are pinned to exact values: 0xFF0000FF is written as 255 and 255 reads back as
    // 0xFF0000FF, while 16777215 reads as 0xFF000000.
    EXPECT_EQ(ecritCoulXML(racine, QStringLiteral("c"), 0xFF0000FF).text(), u"255");
    EXPECT_EQ(litCoulXML(element(QStringLiteral("16777215"))), 0xFF000000u);
    EXPECT_EQ(litCoulXML(element(QStringLiteral("255"))), 0xFF0000FFu);
    QDomElement e = element(QString());
    e.setAttribute(QStringLiteral("Page"), 3);
    EXPECT_EQ(litAttributEntXML(e, QStringLiteral("Page")), 3);
    EXPECT_THROW(litAttributEntXML(e, QStringLiteral("Absent")), EGetFloatError);
}

TEST_F(NoeudXML, WritersReturnTheChildTheyAdded)
{
    QDomElement e = ecritChaineXML(racine, QStringLiteral("Nom"), QStringLiteral("θ₀ < 2"));
    EXPECT_EQ(e.parentNode(), racine);
    EXPECT_EQ(relu().firstChildElement(QStringLiteral("Nom")).text(), u"θ₀ < 2");
}

TEST_F(NoeudXML, AnimatedParameterRoundTripKeepsEveryField)
{
    TparamAnimation p;
    p.nomA = QStringLiteral("ω");
    p.codeA = 3;
    p.ValeurA = 1.25;
    p.DebutA = -2;
    p.FinA = std::nan(""); // not yet set
    p.PasA = 0.1;
    p.Active = true;
    p.VariationLog = true;
    QDomElement noeud = doc.createElement(QStringLiteral("Animation"));
    racine.appendChild(noeud);
    p.ecritXML(noeud);
    QStringList noms;
    for (QDomNode n = noeud.firstChild(); !n.isNull(); n = n.nextSibling())
        noms << n.nodeName();
    // These names and this order are what files hold; codeA gets no element.
    EXPECT_EQ(noms.join(u' '), u"pas Nom debut fin active Log valeur");

    TparamAnimation q;
    // Set beforehand to show that litXML leaves codeA alone.
    q.codeA = 7;
    // Read after the text round trip, so the NaN of fin comes back from empty text.
    q.litXML(relu().firstChildElement(QStringLiteral("Animation")));
    EXPECT_EQ(q.nomA, p.nomA);
    EXPECT_EQ(q.ValeurA, p.ValeurA);
    EXPECT_EQ(q.DebutA, p.DebutA);
    EXPECT_TRUE(std::isnan(q.FinA));
    EXPECT_EQ(q.PasA, p.PasA);
    EXPECT_TRUE(q.Active);
    EXPECT_TRUE(q.VariationLog);
    EXPECT_EQ(q.codeA, 7); // neither written nor read
}

TEST_F(NoeudXML, AnimatedParameterReadsOnlyItsOwnNames)
{
    TparamAnimation p;
    p.nomA = QStringLiteral("k");
    p.PasA = 2;
    // Without the expected children, every field stays as it was.
    p.litXML(doc.createElement(QStringLiteral("Vide")));
    EXPECT_EQ(p.nomA, u"k");
    EXPECT_EQ(p.PasA, 2);
    QDomElement noeud = doc.createElement(QStringLiteral("Animation"));
    ecritReelXML(noeud, QStringLiteral("PAS"), 5); // names are case-sensitive
    ecritReelXML(noeud, QStringLiteral("autre"), 5);
    ecritReelXML(noeud, QStringLiteral("fin"), 9);
    // Only fin is read: PAS and autre are ignored, so PasA stays 2.
    p.litXML(noeud);
    EXPECT_EQ(p.PasA, 2);
    EXPECT_EQ(p.FinA, 9);
}

TEST(TparamAnimation, InitClearsTheRecord)
{
    TparamAnimation p;
    // A new record has codeA 255, an empty name, NaN values and false flags; init() brings back at
    // least Active and codeA.
    EXPECT_EQ(p.codeA, 255);
    EXPECT_TRUE(p.nomA.isEmpty());
    EXPECT_TRUE(std::isnan(p.ValeurA) && std::isnan(p.DebutA) && std::isnan(p.FinA) && std::isnan(p.PasA));
    EXPECT_FALSE(p.Active || p.VariationLog || p.Ainitialiser);
    p.Active = true;
    p.codeA = 2;
    p.init();
    EXPECT_FALSE(p.Active);
    EXPECT_EQ(p.codeA, 255);
}
