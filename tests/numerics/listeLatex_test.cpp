// The LaTeX document's list of lines, the escapes of the user's text and the LaTeX mode's guard.
#include "numerics/listeLatex.h"
#include "qstringprint.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

TEST(ListeLatex, LinesAreAppendedAsProgramLatexTextOrItems)
{
    // ListeLatex is a global shared by every test in the process, so it is cleared before and
    // after.
    ListeLatex.clear();
    AjouteLigneLatex(u"\\[ θ=2 \\]"_s);
    AjouteTexteLatex(u"θ en m² & 5 %"_s);
    AjouteTexteLatex(QString());
    AjouteTexteLatex(u"\\begin{itemize}"_s);
    AjouteItemLatex(u"σ : écart"_s);
    // One line per call: program LaTeX and a text holding \begin{itemize} stay as given, user text
    // is escaped, an empty text stays an empty line, and an item gets \item.
    EXPECT_EQ(ListeLatex, (QStringList{u"\\[ θ=2 \\]"_s, u"$\\theta$ en m$^{2}$ \\& 5 \\%"_s, QString(),
                                       u"\\begin{itemize}"_s, u"\\item $\\sigma$ : écart"_s}));
    ListeLatex.clear();
}

TEST(ListeLatex, UserTextKeepsItsCharacters)
{
    const std::pair<QString, QString> cas[] = {
        {u"a\\b"_s, u"a\\textbackslash{}b"_s},
        {u"{x}"_s, u"\\{x\\}"_s},
        {u"5 $"_s, u"5 \\$"_s},
        {u"v_0"_s, u"v\\_0"_s},
        {u"x^2"_s, u"x\\textasciicircum{}2"_s},
        {u"~1"_s, u"\\textasciitilde{}1"_s},
        {u"[2 ; 3["_s, u"{[}2 ; 3{[}"_s},
        {u"Δt ≤ 5 ms"_s, u"Δt ≤ 5 ms"_s},
    };
    // Brackets are braced so that one after a command is not read as its optional argument; other
    // Unicode passes unchanged.
    for (const auto &[texte, attendu] : cas)
        EXPECT_EQ(EchappeLatex(texte), attendu);
    // Then the text form: Greek letters, superscripts and & # % for LaTeX.
    EXPECT_EQ(TexteUtilisateurLatex(u"v_0 en m·s⁻¹ (50 %)"_s), u"v\\_0 en m$\\cdot$s$^{-1}$ (50 \\%)"_s);
}

TEST(ListeLatex, GuardSetsLatexModeForItsScopeOnly)
{
    ModeLatex = false;
    try {
        // The guard's destructor puts ModeLatex back to false during unwinding from the throw.
        const TgardeModeLatex garde;
        EXPECT_TRUE(ModeLatex);
        throw std::runtime_error("erreur");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(ModeLatex);
}
