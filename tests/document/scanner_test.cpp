// Formula scanner: tokens, positions and the scanner's own failures.
#include "document/formules/scanner.h"
#include "document_fixture.h"
#include "numerics/exceptions.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One scanned token: its text, plus the position and length the scanner wrote into the two ints it
// was built with, copied right after that token was read.
struct Token {
    QString texte;
    int pos;
    int longueur;
};

// Scans the whole formula and keeps the final empty token as the last element, so any formula that
// scans yields at least one element; an ECompile thrown by the scanner passes through to the
// caller.
std::vector<Token> Tokens(const QString &formule, bool textes = false)
{
    int pos = -1;
    int longueur = -1;
    Tscanner s(formule, pos, longueur);
    // textePermis decides whether a quoted text becomes a token or fails with "Texte en dehors
    // d'un IF".
    s.textePermis = textes;
    // Every test reads the first character once before the first LitToken.
    s.LitCaractere();
    std::vector<Token> tokens;
    do {
        s.LitToken();
        // pos and longueur are copied at once because the next LitToken overwrites them.
        tokens.push_back({s.token, pos, longueur});
    } while (!s.token.isEmpty());
    return tokens;
}

// Token texts, with the terminating empty token left out.
QStringList Textes(const QString &formule)
{
    QStringList l;
    for (const Token &t : Tokens(formule))
        if (!t.texte.isEmpty())
            l << t.texte;
    return l;
}

// Returns the message of the ECompile the scan raises, or an empty string when the formula scans
// to its end.
QString Echec(const QString &formule, bool textes = false)
{
    try {
        Tokens(formule, textes);
    } catch (const ECompile &e) {
        return e.Message;
    }
    return {};
}

TEST(Scanner, NamesAreLocatedInUtf16Units)
{
    // Whether the name ends at the end, at a unit underscore, at an operator or at a space, its
    // length stays 2.
    for (const char *formule : {"2*zz", "2*zz_m", "2*zz+1", " 2 * zz "}) {
        const auto tokens = Tokens(QString::fromUtf8(formule));
        ASSERT_GE(tokens.size(), 3u) << formule;
        EXPECT_EQ(tokens[2].texte, QStringLiteral("zz"));
        EXPECT_EQ(tokens[2].longueur, 2) << formule;
    }
    // Positions count from 1: in "2*zz" the name starts at the third unit, and in " 2 * zz " at
    // the sixth.
    EXPECT_EQ(Tokens("2*zz")[2].pos, 3);
    EXPECT_EQ(Tokens(" 2 * zz ")[2].pos, 6);
    const auto fin = Tokens("2*zz");
    EXPECT_EQ(fin.back().texte, QString());
    EXPECT_EQ(fin.back().longueur, 0);
    // Greek letters are one UTF-16 unit each
    const auto grec = Tokens(QStringLiteral("Δθ*ω1"));
    EXPECT_EQ(grec[0].texte, QStringLiteral("Δθ"));
    // Δ, θ and * take units 1 to 3, so ω1 starts at 4 and is 2 long.
    EXPECT_EQ(grec[2].pos, 4);
    EXPECT_EQ(grec[2].longueur, 2);
}

TEST(Scanner, NamesHaveAtMostSixteenCharacters)
{
    EXPECT_EQ(Textes("abcdefghijklmnop"), QStringList{"abcdefghijklmnop"});
    // Sixteen characters are accepted; a seventeenth raises.
    EXPECT_EQ(Echec("abcdefghijklmnopq"), QStringLiteral("Identificateur trop long"));
    // A quote, a double quote and a percent sign stay inside a name.
    EXPECT_EQ(Textes("v'+y\"%"), (QStringList{"v'", "+", "y\"%"}));
}

TEST(Scanner, Numbers)
{
    // A multiplier letter after a number becomes an exponent: m gives E-3, k E+3, µ E-6; an
    // exponent already written stays as it is.
    EXPECT_EQ(Textes("3m"), QStringList{"3E-3"});
    EXPECT_EQ(Textes("2k"), QStringList{"2E+3"});
    EXPECT_EQ(Textes(QStringLiteral("5µ")), QStringList{"5E-6"});
    EXPECT_EQ(Textes("2E3"), QStringList{"2E3"});
    EXPECT_EQ(Textes("1.5e-2*x"), (QStringList{"1.5e-2", "*", "x"}));
    // x is no multiplier, so "2x" gives a number and then a name.
    EXPECT_EQ(Textes("2x"), (QStringList{"2", "x"}));
    const auto t = Tokens("12.5+1");
    EXPECT_EQ(t[0].longueur, 4);
    // "12.5" starts at 1 and is 4 long, so '+' is at 5.
    EXPECT_EQ(t[1].pos, 5);
}

TEST(Scanner, OperatorsAndComparisons)
{
    const QString le = QString(QChar(0x2264));
    // "<=" and ">=" each become a single token, the sign ≤ or ≥.
    EXPECT_EQ(Textes("x<=3"), (QStringList{"x", le, "3"}));
    EXPECT_EQ(Textes("x>=3"), (QStringList{"x", QString(QChar(0x2265)), "3"}));
    EXPECT_EQ(Textes(QStringLiteral("a⋅b")), (QStringList{"a", "*", "b"}));
    EXPECT_EQ(Textes(QStringLiteral("a·b∙c")), (QStringList{"a", "*", "b", "*", "c"}));
    EXPECT_EQ(Textes("pos(t;y;maxi)"), (QStringList{"pos", "(", "t", ";", "y", ";", "maxi", ")"}));
    EXPECT_EQ(Textes("pos(t,y,maxi)"), (QStringList{"pos", "(", "t", ",", "y", ",", "maxi", ")"}));
    EXPECT_EQ(Textes("x[i-1]^2"), (QStringList{"x", "[", "i", "-", "1", "]", "^", "2"}));

    int pos = 0;
    int longueur = 0;
    // Tokens read by hand: the second LitToken reads "<=".
    Tscanner s("x<=3 and b", pos, longueur);
    s.LitCaractere();
    s.LitToken();
    s.LitToken();
    // With comparisons allowed the operator gives ≤ and sets the length to its 2 source
    // characters.
    EXPECT_EQ(s.OperateurToken(true), QChar(0x2264));
    EXPECT_EQ(longueur, 2);
    try {
        s.OperateurToken(false);
        ADD_FAILURE() << "a comparison outside IF must be refused";
    } catch (const ECompile &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Opérateur interdit en dehors de IF"));
    }
    s.LitToken();
    s.LitToken();
    // Two more reads reach "and", giving 'A'; the loop shows the match ignores case, '=' passes
    // outside IF, and a plain name gives '\0'.
    EXPECT_EQ(s.OperateurToken(false), u'A');
    for (auto [mot, op] : {std::pair{"Or", u'O'}, {"XOR", u'X'}, {"=", u'='}, {"b", u'\0'}}) {
        s.token = QString::fromLatin1(mot);
        EXPECT_EQ(s.OperateurToken(false), QChar(op)) << mot;
    }
}

TEST(Scanner, UnitAndTabEndTheFormula)
{
    // An underscore starts a unit, which ends the tokens: nothing after x is read.
    EXPECT_EQ(Textes("2*x_m/s"), (QStringList{"2", "*", "x"}));
    int pos = 0;
    int longueur = 0;
    Tscanner s("2\t3", pos, longueur);
    s.LitCaractere();
    s.LitToken();
    s.LitToken();
    // A tab ends the formula: the second token is already empty though "3" remains.
    EXPECT_TRUE(s.token.isEmpty());
    EXPECT_LE(s.position, s.longueur); // the parser then reports the text left over
}

TEST(Scanner, RefusedCharactersAndTexts)
{
    EXPECT_EQ(Echec("2*$"), QStringLiteral("Caractère interdit"));
    EXPECT_EQ(Echec("a@b"), QStringLiteral("Caractère interdit"));
    // Quoted text is refused unless textePermis is set; with it the token keeps its quotes.
    EXPECT_EQ(Echec("x=\"abc\""), QStringLiteral("Texte en dehors d'un IF"));
    const auto textes = Tokens("x=\"abc\"", true);
    EXPECT_EQ(textes[2].texte, QStringLiteral("\"abc\""));
    int pos = 0;
    int longueur = 0;
    Tscanner s("1+#", pos, longueur);
    s.LitCaractere();
    s.LitToken();
    s.LitToken();
    EXPECT_THROW(s.LitToken(), ECompile);
    // The failure leaves pos on '#', at position 3.
    EXPECT_EQ(pos, 3); // the refused character
}

} // namespace
