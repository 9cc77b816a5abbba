// Formulas of the older syntax brought up to date.
#include "document_fixture.h"

#include "document/formules/ancienneSyntaxe.h"

namespace {

class AncienneSyntaxe : public DocumentTest
{
};

TEST_F(AncienneSyntaxe, OlderFormsAreRewritten)
{
    // The conversion needs variables in the document: the second test shows that a document
    // holding only a constant leaves the text untouched. Each CRENEAU or triangle with two
    // arguments here gains t as its first argument.
    NouvelleGrandeur(QStringLiteral("t"));
    NouvelleGrandeur(QStringLiteral("x"));
    const struct {
        const char16_t *avant;
        const char16_t *apres;
    } cas[] = {
        {u"CRENEAU(50,0.5)", u"CRENEAU(t,50,0.5)"},
        {u"2*triangle(50;0.5)+1", u"2*triangle(t,50;0.5)+1"},
        {u"creneau(MOY(x),0.5)", u"creneau(t,MOY(x),0.5)"},
        {u"CRENEAU(t,50,0.5)", u"CRENEAU(t,50,0.5)"},
        {u"CRENEAU(t, MOY(x), 0.5)", u"CRENEAU(t, MOY(x), 0.5)"},
        {u"CRENEAU(t;50;0.5)", u"CRENEAU(t;50;0.5)"},
        {u"bruit(0.1)", u"Noise(0.1)"},
        {u"NOISE(0.1,2)", u"NOISE(0.1)"},
        {u"BRUIT(0.1,2)", u"Noise(0.1)"},
        {u"x+BRUIT(0.1, 2)*3", u"x+Noise(0.1)*3"},
        {u"NOISE(IF(x>0,1,2))", u"NOISE(IF(x>0,1,2))"},
        {u"NOISE(0.1,2", u"NOISE(0.1"},
        {u"2*x", u"2*x"},
    };
    for (const auto &c : cas) {
        QString s = QString::fromUtf16(c.avant);
        const QString attendu = QString::fromUtf16(c.apres);
        // The return value must be true exactly when the text changed, so unchanged cases such as
        // "2*x" expect false; s is rewritten in place and then compared below.
        EXPECT_EQ(ConvertitAncienneSyntaxe(s), attendu != QString::fromUtf16(c.avant))
            << attendu.toStdString();
        EXPECT_EQ(s, attendu);
    }
}

TEST_F(AncienneSyntaxe, OnlyInDocumentsWithVariables)
{
    NouvelleGrandeur(QStringLiteral("C"), Constante);
    QString s = QStringLiteral("CRENEAU(50,0.5)");
    EXPECT_FALSE(ConvertitAncienneSyntaxe(s));
    EXPECT_EQ(s, QStringLiteral("CRENEAU(50,0.5)"));
}

} // namespace
