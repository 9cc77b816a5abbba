/*
 * Pins the text helpers of mesutil.h: Unicode text turned into LaTeX in text mode and in math
 * mode, the global superscript flag, LaTeX colour names and colour replacement. It also covers the
 * character classes for names and the reading of comment and section lines. The case tables pair
 * each input with its exact expected output.
 */
#include "numerics/mesutil.h"

#include <gtest/gtest.h>

TEST(ChaineLatex, TexteOpensAndClosesSuperscriptRuns)
{
    struct Cas { const char *source, *latex; };
    // A run of superscripts shares one $^{…}$ group, closed by the next ordinary character. A
    // command gets {} only when a letter follows it (\S{}a, \degres{}C), and none at the end. A
    // tab becomes a space, while the control character and ☃ are dropped.
    for (const Cas c : {Cas{"x⁻¹", "x$^{-1}$"}, Cas{"α²", "$\\alpha$$^{2}$"}, Cas{"m²·s⁻¹", "m$^{2}$$\\cdot$s$^{-1}$"},
                        Cas{"10⁴⁵⁶⁷⁸⁹⁰³", "10$^{4567890" "3}$"}, Cas{"25 °C", "25 \\degres{}C"}, Cas{"5 ‰", "5 \\textperthousand"}, Cas{"§a°", "\\S{}a\\degres"},
                        Cas{"a & b # 100 % §", "a \\& b \\# 100 \\% \\S"}, Cas{"ΔU ≤ Ω", "$\\Delta$U $\\leq$ $\\Omega$"},
                        // Signs the document's fonts lack: their commands, or nothing.
                        Cas{"ι υ µ", "$\\iota$ $\\upsilon$ $\\mu$"}, Cas{"a ≈ b → ∞\u202F☃", "a $\\approx$ b $\\rightarrow$ $\\infty$\\,"},
                        Cas{"x₁\tfin\x07", "x\\textsubscript{1} fin"}, Cas{"", ""}})
        EXPECT_EQ(ChaineLatexTexte(QString::fromUtf8(c.source)), QString::fromUtf8(c.latex)) << c.source;
}

TEST(ChaineLatex, MathKeepsEachCommandsSpace)
{
    // Math mode leaves a space after each command, even before another space. It writes
    // superscripts as plain characters (x⁻² → x-2) and keeps °.
    EXPECT_EQ(ChaineLatexMath(QStringLiteral("Δt ± 1")), QStringLiteral("\\Delta t \\pm  1"));
    EXPECT_EQ(ChaineLatexMath(QStringLiteral("x⁻² ⋅ 5°")), QStringLiteral("x-2 \\cdot  5°"));
    EXPECT_EQ(ChaineLatexMath(QStringLiteral("ω‰")), QStringLiteral("\\omega \\textperthousand "));
    EXPECT_EQ(ChaineLatexMath(QStringLiteral("§x")), QStringLiteral("\\S{}x")); // not the command \Sx
}

TEST(ChaineLatex, SuperscriptFlagFollowsTheLastCharacter)
{
    // ExposantLatex is overwritten by every character call.
    CarLatexTexte(QChar(0x00B2));
    EXPECT_TRUE(ExposantLatex);
    CarLatexTexte(u'x');
    EXPECT_FALSE(ExposantLatex);
    CarLatexTexte(QChar(0x207B));
    EXPECT_TRUE(ExposantLatex);
    EXPECT_EQ(CarLatexMath(QChar(0x207B)), QStringLiteral("-"));
    EXPECT_FALSE(ExposantLatex); // math mode never marks a superscript
}

TEST(Couleurs, NomLatex)
{
    struct Cas { TAlphaColor c; const char *nom; };
    // Colours read as 0xAARRGGBB. Several colours share a name, and unlisted colours, like red
    // with alpha 0x80, give black.
    for (const Cas c : {Cas{0xFF000000, "black"}, Cas{0xFFFF0000, "red"}, Cas{0xFF800080, "red"},
                        Cas{0xFF800000, "brown"}, Cas{0xFF008000, "green"}, Cas{0xFF808000, "olive"},
                        Cas{0xFF0000FF, "blue"}, Cas{0xFF000080, "blue"}, Cas{0xFF00FFFF, "blue"},
                        Cas{0xFF87CEEB, "blue"}, Cas{0xFF008080, "teal"}, Cas{0xFF808080, "gray"},
                        Cas{0xFFC0C0C0, "lightgray"}, Cas{0xFF00FF00, "lime"}, Cas{0xFFFFFF00, "yellow"},
                        Cas{0xFFFF00FF, "purple"}, Cas{0xFFFFFFFF, "white"}, Cas{0xFF123456, "black"},
                        Cas{0x80FF0000, "black"}})
        EXPECT_EQ(NomCouleurLatex(c.c), QLatin1String(c.nom)) << std::hex << c.c;
}

TEST(Couleurs, TraitFonceEtFondClair)
{
    struct Cas { TAlphaColor avant, trait, fond; };
    for (const Cas c : {Cas{0xFFFFFFFF, 0xFF800000, 0xFFFFFFFF},   // white
                        Cas{0xFF808080, 0xFF800000, 0xFFF5F5DC},   // grey, sum 384
                        Cas{0xFF000000, 0xFF000000, 0xFFF5F5DC},   // black
                        Cas{0xFF646464, 0xFF800000, 0xFFF5F5DC},   // sum 300
                        Cas{0xFF5656FF, 0xFF800000, 0xFFF5F5DC},   // sum 427
                        Cas{0xFF560055, 0xFF560055, 0xFFF5F5DC},   // sum 171
                        Cas{0x00FF0001, 0x00FF0001, 0xFFF5F5DC}, // sum 256 stays
                        Cas{0xFFFFFF02, 0xFF800000, 0xFFFFFF02}}) { // sum 512 stays
        // The sums are over the three low bytes. The line colour becomes 0xFF800000 at 300 and
        // above and is kept at 256 and below. The background becomes 0xFFF5F5DC at 427 and below
        // and is kept at 512 and above.
        TAlphaColor trait = c.avant, fond = c.avant;
        CouleurTraitFoncee(trait);
        CouleurFondClaire(fond);
        EXPECT_EQ(trait, c.trait) << std::hex << c.avant;
        EXPECT_EQ(fond, c.fond) << std::hex << c.avant;
    }
}

TEST(Noms, LettresEtCaracteres)
{
    // Accented Latin and Greek count as letters; digits, underscore, space and ² do not.
    for (QChar c : QStringLiteral("aZéαΩχ"))
        EXPECT_TRUE(isLettre(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("1_ ²"))
        EXPECT_FALSE(isLettre(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("a7\"%'"))
        EXPECT_TRUE(isCaractereNom(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("_+ ()"))
        EXPECT_FALSE(isCaractereNom(c)) << int(c.unicode());
}

TEST(Lignes, Commentaires)
{
    struct Cas { const char *ligne; bool commentaire; };
    // Empty and blank lines count as comments, as do lines whose first non-blank character is ; or
    // '. A ; after code does not count.
    for (const Cas c : {Cas{"   ;x", true}, Cas{"  x", false}, Cas{"", true}, Cas{"    ", true},
                        Cas{"'texte", true}, Cas{"x=1 ;fin", false}})
        EXPECT_EQ(isCommentaire(QString::fromUtf8(c.ligne)), c.commentaire) << c.ligne;
}

TEST(Lignes, NbreLignesSection)
{
    struct Cas { const char *ligne; int n; };
    // Digits right after £ or & give the count. No digits, a letter among them, a sign, or a value
    // past int all give 0.
    for (const Cas c : {Cas{"£12 VALEUR", 12}, Cas{"£ VALEUR", 0}, Cas{"&3 X", 3}, Cas{"£0", 0},
                        Cas{"£7", 7}, Cas{"£", 0}, Cas{"£1x2 X", 0}, Cas{"£-3 X", 0}, Cas{"£99999999999 X", 0}})
        EXPECT_EQ(NbreLignesSection(QString::fromUtf8(c.ligne)), c.n) << c.ligne;
}

TEST(Lignes, FiltreAsciiAndEnleveCte)
{
    QString s = QStringLiteral(" a{b\tc~é|z!");
    // Only a, b, c, z and ! survive; space, tab, braces, tilde, | and é are removed.
    FiltreAscii(s);
    EXPECT_EQ(s, QStringLiteral("abcz!"));
    EXPECT_EQ(EnleveCte(QStringLiteral("Cte:g")), QStringLiteral("g"));
    EXPECT_EQ(EnleveCte(QStringLiteral("g")), QStringLiteral("g"));
}

TEST(Lignes, MyIndexOf)
{
    const TstrListe liste{QStringLiteral("t"), QStringLiteral("x"), SeparateurListe, QStringLiteral("Cte:g")};
    // A name finds its entry with the Cte: prefix, but the prefixed form itself is not found.
    EXPECT_EQ(liste.MyIndexOf(QStringLiteral("g")), 3);
    EXPECT_EQ(liste.MyIndexOf(QStringLiteral("x")), 1);
    EXPECT_EQ(liste.MyIndexOf(SeparateurListe), 1);
    EXPECT_EQ(liste.MyIndexOf(QStringLiteral("Cte:g")), -1);
    EXPECT_EQ(liste.MyIndexOf(QStringLiteral("y")), -1);
}
