// The joined lists of the XML variant: quoting on writing, the reading rule (blanks,
// doubled quotes, gaps, a lone "", an unterminated quote) and the round trip of values.
#include "files/listejointe.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One case of JointListe: the items, the delimiter, whether empty items are kept, and the text
// expected from them.
struct Tjointure
{
    QStringList items;
    QChar delimiteur;
    // With it true an empty item is written as a quoted "" between blanks ("1 \"\" 3"); with it
    // false and the CR delimiter, two delimiters in a row mark it ("a\r\rb").
    bool videsGardes;
    QString texte;
};

TEST(ListeJointe, ItemsAreQuotedWhenTheyHoldABlankAQuoteOrTheDelimiter)
{
    const Tjointure cas[] = {
        {{"a", "b"}, u' ', true, "a b"},
        {{"v = dx/dt", "y=2"}, u'\r', false, "\"v = dx/dt\"\ry=2"},
        {{"dit \"oui\""}, u'\r', false, "\"dit \"\"oui\"\"\""},
        {{""}, u'\r', false, "\"\""},
        {{"1", "", "3"}, u' ', true, "1 \"\" 3"},
        {{"a", "", "b"}, u'\r', false, "a\r\rb"},
        {{"  tête"}, u' ', true, "\"  tête\""},
        {{"a\tb"}, u'\r', false, "\"a\tb\""},
        {{}, u' ', true, ""},
    };
    for (const Tjointure &c : cas)
        EXPECT_EQ(JointListe(c.items, c.delimiteur, c.videsGardes), c.texte) << c.texte.toStdString();
}

TEST(ListeJointe, ReadingSkipsBlanksAndGapsButKeepsQuotedEmptyItems)
{
    // Each text is read with the CR delimiter; a gap of delimiters yields no item, unlike a quoted
    // "".
    const std::pair<QString, QStringList> cas[] = {
        {"  a   b ", {"a", "b"}},
        {"\"v = dx/dt\"\ry=2", {"v = dx/dt", "y=2"}},
        {"\"dit \"\"oui\"\"\"", {"dit \"oui\""}},
        {"\"\"", {""}},
        {"1 \"\" 3", {"1", "", "3"}},
        {"a\r\rb\r", {"a", "b"}},
        {"\r\n  \"  tête\"", {"  tête"}},
        {"\"non fermé x", {"non fermé x"}},
        {"\"a\"b", {"a", "b"}},
        {"a\nb", {"a", "b"}}, // a CR that the XML parser turned into LF
        {"", {}},
        {" \t\r", {}},
    };
    for (const auto &[texte, items] : cas)
        EXPECT_EQ(SepareListe(texte, u'\r'), items) << texte.toStdString();
    // With a blank as delimiter, a CR still parts items, while a comma stays inside one, so "1,5"
    // remains a single item.
    EXPECT_EQ(SepareListe(u"1,5 2\r3", u' '), (QStringList{"1,5", "2", "3"}));
}

TEST(ListeJointe, ListsWithEmptyItemsKeptComeBackWhole)
{
    // Lists made of empty items, blanks, a TAB or a lone quote, joined with blanks and empties
    // kept, must read back unchanged.
    const QStringList listes[] = {
        {"0", "", "2.5", "", ""}, {"", "a b", "\"", "c"}, {""}, {"x"}, {" ", "\t"},
    };
    for (const QStringList &l : listes)
        EXPECT_EQ(SepareListe(JointListe(l, u' ', true), u' '), l) << JointListe(l, u' ', true).toStdString();
}

} // namespace
