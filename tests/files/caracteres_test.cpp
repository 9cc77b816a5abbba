// Every character of Unicode through both document formats: random documents (seeded) whose
// names, units, meanings, memo, page comments and text values mix every class of characters.
// The XML document opens again with every quantity, each character XML forbids replaced by
// "?" and said; the native file gives back every text whose characters its save did not name.
#include "documentFichier.h"

#include "numerics/constmes.h"
#include "numerics/ligneswin.h"
#include "numerics/qstringprint.h"
#include "numerics/uniteker.h"

#include <QFileInfo>

#include <map>
#include <random>

namespace {

// The classes drawn from, each as a range of UTF-16 units or of code points.
struct Tclasse
{
    char32_t debut, fin;
};
const Tclasse classes[] = {
    {0x20, 0x7E},       // ASCII
    {0x09, 0x09},       // TAB
    {0x01, 0x08},       // controls (LF and CR, which split a line, are the line tests')
    {0x0B, 0x0C},       //
    {0x0E, 0x1F},       //
    {0x7F, 0x9F},       // DEL and C1 controls
    {0xA0, 0xFF},       // Latin-1
    {0x391, 0x3C9},     // Greek
    {0x2070, 0x209F},   // superscripts and subscripts
    {0x2190, 0x22FF},   // arrows and mathematical operators (≈ ≤ ≥)
    {0x20AC, 0x20AC},   // €
    {0x4E00, 0x4E40},   // ideographs
    {0xE000, 0xE010},   // private use
    {0xFDD0, 0xFDEF},   // noncharacters XML allows
    {0xFEFF, 0xFEFF},   // byte-order mark
    {0xFFFD, 0xFFFF},   // replacement character, U+FFFE, U+FFFF
    {0x10000, 0x10FFFF}, // beyond the BMP: surrogate pairs
    {0xD800, 0xDBFF},   // lone high halves
    {0xDC00, 0xDFFF},   // lone low halves
};

QString texteAleatoire(std::mt19937 &g, int longueurMax)
{
    std::uniform_int_distribution<int> longueur(1, longueurMax);
    std::uniform_int_distribution<std::size_t> classe(0, std::size(classes) - 1);
    QString t;
    for (int n = longueur(g); n > 0; --n) {
        const Tclasse &c = classes[classe(g)];
        const char32_t u = std::uniform_int_distribution<char32_t>(c.debut, c.fin)(g);
        if (u >= 0x10000)
            t += QString::fromUcs4(&u, 1);
        else
            t += QChar(char16_t(u)); // a lone half stays one
    }
    return t;
}

// The text as the XML document must give it back: every character XML 1.0 forbids a "?".
QString selonXml(const QString &t)
{
    QString r = t;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t u = r[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < r.size() && r[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const bool interdit = (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || QChar::isSurrogate(u)
                              || u == 0xFFFE || u == 0xFFFF;
        if (interdit)
            r[i] = u'?';
    }
    return r;
}

// Every text of the document, by place (a Lieu… of the message table).
using Ttextes = std::map<QString, QStringList>;

class Caracteres : public FichierTest
{
protected:
    // Three measured Variables, a text Variable, a text constant, two pages, three memo lines.
    void DocumentAleatoire(std::mt19937 &g)
    {
        for (int k = 0; k < 3; ++k) {
            const CodeGrandeur c = Exp(QStringLiteral("x%1").arg(k));
            LitUniteSaisie(*grandeurs[c], texteAleatoire(g, 4));
            grandeurs[c]->fonct.expression = texteAleatoire(g, 12);
        }
        const CodeGrandeur nom = Exp(QStringLiteral("nom"));
        grandeurs[nom]->fonct.genreC = g_texte;
        const CodeGrandeur tc = Exp(QStringLiteral("tc"), Constante);
        grandeurs[tc]->fonct.genreC = g_texte;
        MajIndexGrandeurs();
        for (int p = 0; p < 2; ++p) {
            Tpage &page = Page({0, 1, 2}, {{1, 2, 3}, {4, 5, 6}});
            page.CommentaireP = texteAleatoire(g, 10);
            for (int i = 0; i < page.nmes(); ++i)
                page.setTexteVar(nom, i, texteAleatoire(g, 6));
            page.TexteConst[tc] = texteAleatoire(g, 6);
        }
        for (int k = 0; k < 3; ++k)
            memo.lignes.append(u'\'' + texteAleatoire(g, 15));
    }

    Ttextes Textes() const
    {
        Ttextes t;
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
            t[constmes::LieuNoms].append(grandeurs[c]->nom);
            t[constmes::LieuUnites].append(grandeurs[c]->nomUnite());
            t[constmes::LieuSignifications].append(grandeurs[c]->fonct.expression);
        }
        const CodeGrandeur nom = IndexNom(QStringLiteral("nom"));
        const CodeGrandeur tc = IndexNom(QStringLiteral("tc"));
        for (int p = 1; p <= NbrePages; ++p) {
            t[constmes::LieuCommentaires].append(pages[p]->CommentaireP);
            for (int i = 0; nom < NbreGrandeurs && i < pages[p]->nmes(); ++i)
                t[constmes::LieuValeursTexte].append(pages[p]->getTexteVar(nom, i));
            if (tc < NbreGrandeurs)
                t[constmes::LieuValeursTexte].append(pages[p]->TexteConst[tc]);
        }
        for (const QString &l : memo.lignes)
            if (!l.isEmpty()) // the native reader adds an empty line
                t[constmes::LieuMemo].append(l);
        return t;
    }

    void Relit(const QString &fichier, bool xml)
    {
        ResetDocument();
        memo.lignes.clear();
        NomFichierDonnees = fichier;
        ASSERT_TRUE(xml ? FichierMesuriel.LitXML(fichier, true) : FichierMesuriel.LitWin());
    }
};

TEST_F(Caracteres, XmlDocumentsOfEveryCharacterOpenAgainWithEveryQuantity)
{
    std::mt19937 g(20261216);
    int remplaces = 0;
    for (int essai = 0; essai < 60; ++essai) {
        SCOPED_TRACE(essai);
        ResetDocument();
        memo.lignes.clear();
        DocumentAleatoire(g);
        Ttextes attendus = Textes();
        bool interdit = false;
        for (auto &[lieu, textes] : attendus)
            for (QString &t : textes) {
                interdit = interdit || selonXml(t) != t;
                t = selonXml(t);
            }
        dialogues.vus.clear();
        const QString fichier = chemin(QStringLiteral("hasard.mxml"));
        ASSERT_TRUE(FichierMesuriel.EcritXML(fichier));
        // One message says what was replaced, and only when something was.
        ASSERT_EQ(dialogues.vus.size(), interdit ? 1u : 0u);
        if (interdit) {
            EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Information_);
            EXPECT_TRUE(dialogues.vus[0].message.startsWith(
                u"Caractères interdits en XML, remplacés par « ? » dans le fichier : « "_s));
            ++remplaces;
        }
        Relit(fichier, true);
        ASSERT_EQ(NbreGrandeurs, 5);
        ASSERT_EQ(NbrePages, 2);
        EXPECT_EQ(Textes(), attendus);
    }
    EXPECT_GT(remplaces, 10); // the draw does hold forbidden characters
}

// The message names each character replaced, by its code when it shows nothing, and where.
TEST_F(Caracteres, TheXmlMessageNamesWhatWasReplacedAndWhere)
{
    const CodeGrandeur x = Exp(QStringLiteral("x"));
    LitUniteSaisie(*grandeurs[x], u"m\uFFFF"_s);
    grandeurs[x]->fonct.expression = u"a\x01" "b\uFFFE"_s;
    const CodeGrandeur y = Exp(QStringLiteral("y"));
    grandeurs[y]->fonct.expression = u" \t\u00A0"_s; // blanks alone, which are no layout
    Page({x, y}, {{1, 2}});
    memo.lignes = {u"'ok \uFFFF"_s};
    ASSERT_TRUE(FichierMesuriel.EcritXML(chemin("m.mxml")));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Caractères interdits en XML, remplacés par « ? » dans le fichier : "
                                        u"« U+FFFF » (mémo), « U+FFFF » (unités), "
                                        u"« U+0001 U+FFFE » (significations)"_s);
    Relit(chemin("m.mxml"), true);
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"a?b?"_s);
    EXPECT_EQ(grandeurs[1]->fonct.expression, u" \t\u00A0"_s);
    EXPECT_EQ(memo.lignes, QStringList{u"'ok ?"_s});

    // Each character once per place, a pair as one; a long list shows its first twelve.
    TcaracteresLieux l;
    AjouteCaracteres(l, constmes::LieuUnites, u"\U0001D465\u00A0\U0001D465"_s);
    EXPECT_EQ(TexteCaracteresLieux(l), u"« \U0001D465 U+00A0 » (unités)"_s);
    AjouteCaracteres(l, constmes::LieuMemo, u"abcabcdefghijklmnop"_s);
    EXPECT_EQ(TexteCaracteresLieux(l), u"« \U0001D465 U+00A0 » (unités), « a b c d e f g h i j k l … » (mémo)"_s);
}

// The native file: what the check before a save does not name comes back as written (≤ and
// ≥ as the formulas take them), and what comes back changed was named under its place.
TEST_F(Caracteres, NativeFilesGiveBackEveryTextWhoseCharactersWereNotNamed)
{
    std::mt19937 g(1216);
    int nommes = 0, intacts = 0;
    for (int essai = 0; essai < 60; ++essai) {
        SCOPED_TRACE(essai);
        ResetDocument();
        memo.lignes.clear();
        DocumentAleatoire(g);
        const Ttextes avant = Textes();
        std::map<QString, QString> perdus;
        for (const TcaracteresLieu &l : CaracteresNonTenusWin())
            perdus[l.lieu] = l.caracteres;
        nommes += perdus.empty() ? 0 : 1;
        const QString fichier = chemin(QStringLiteral("hasard.mw3"));
        ASSERT_TRUE(FichierMesuriel.EcritWin(fichier));
        Relit(fichier, false);
        ASSERT_EQ(NbreGrandeurs, 5);
        ASSERT_EQ(NbrePages, 2);
        const Ttextes apres = Textes();
        for (const auto &[lieu, textes] : avant) {
            SCOPED_TRACE(lieu.toStdString());
            const QStringList &relus = apres.at(lieu);
            ASSERT_EQ(relus.size(), textes.size());
            for (qsizetype i = 0; i < textes.size(); ++i) {
                QString attendu = textes[i];
                attendu.replace(u"<="_s, u"≤"_s).replace(u">="_s, u"≥"_s);
                bool nomme = false;
                for (QChar c : perdus[lieu])
                    nomme = nomme || textes[i].contains(c);
                if (nomme)
                    continue;
                ++intacts;
                EXPECT_EQ(relus[i], attendu);
            }
        }
    }
    EXPECT_GT(nommes, 10);
    EXPECT_GT(intacts, 100);
}

// Random documents whose names the coding may make one (Φ and ρ, Θ and Ω, κ and k, two names
// made "?"): every native file opens again, and so does its recovery copy, with each
// quantity under the name it had, as read back, or the one the save said, its column and the
// memo's formula following it.
TEST_F(Caracteres, NativeFilesOfNamesTheCodingMakesOneOpenAgain)
{
    std::mt19937 g(2612);
    const QString premiers = u"ΦρΘΩΞωκkΠτЖ?αΔ"_s;
    const QString suivants = premiers + u"23"_s;
    int renommes = 0;
    for (int essai = 0; essai < 80; ++essai) {
        SCOPED_TRACE(essai);
        ResetDocument();
        memo.lignes.clear();
        QStringList noms;
        while (noms.size() < 5) {
            QString nom(premiers[std::uniform_int_distribution<qsizetype>(0, premiers.size() - 1)(g)]);
            if (std::bernoulli_distribution(0.3)(g))
                nom += suivants[std::uniform_int_distribution<qsizetype>(0, suivants.size() - 1)(g)];
            if (!noms.contains(nom))
                noms.append(nom);
        }
        for (const QString &nom : noms)
            Exp(nom);
        Page({0, 1, 2, 3, 4}, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
        memo.lignes = {u"s = "_s + noms.join(u" + "_s)};
        QStringList attendus;
        for (const QString &nom : noms)
            attendus.append(RelueWin(nom, true));
        const std::vector<TnomRenomme> renommesEssai = NomsRenommesWin();
        renommes += renommesEssai.empty() ? 0 : 1;
        for (const TnomRenomme &r : renommesEssai)
            attendus[noms.indexOf(r.nom)] = r.relu;
        const QString fichier = chemin(QStringLiteral("hasard.mw3"));
        ASSERT_TRUE(FichierMesuriel.EcritWin(fichier));
        for (const QString &lu : {fichier, NomFichierTravail}) {
            Relit(lu, false);
            ASSERT_EQ(NbreGrandeurs, 5);
            for (CodeGrandeur c = 0; c < 5; ++c) {
                EXPECT_EQ(grandeurs[c]->nom, attendus[c]);
                EXPECT_EQ(Colonne(1, c), (std::vector<double>{c + 1.0, c + 6.0}));
            }
            EXPECT_EQ(memo.lignes.value(0), u"s = "_s + attendus.join(u" + "_s));
        }
    }
    EXPECT_GT(renommes, 15); // the draw does make names one
}

} // namespace
