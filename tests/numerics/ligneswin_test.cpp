#include "numerics/affichenombre.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"

#include "qstringprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Writes the lines through the disk form and loads them back, as a save then an open do.
QByteArray surDisque()
{
    QByteArray disque = RecodeFichierEcriture(TexteTravailWin());
    ChargeTravailWin(RecodeFichierLecture(disque));
    return disque;
}

void charge(const QByteArray &disque) { ChargeTravailWin(RecodeFichierLecture(disque)); }

class LignesWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LignesWin.clear();
        IndexLigneWin = 0;
        FinFichierWin = false;
    }
};

} // namespace

TEST_F(LignesWinTest, GreekLettersTakeOneByteAndReadBack)
{
    EcritChaineWin(QStringLiteral("ρΦ"));
    EcritChaineWin(QStringLiteral("Θτω"));
    EcritChaineWin(QStringLiteral("κ=2"));
    const QByteArray disque = surDisque();
    EXPECT_EQ(disque, QByteArray("\x8D\x8D\n\x9D\x8F\x90\nk=2\n"));
    EXPECT_EQ(LitChaineWin(), u"ρρ");
    EXPECT_EQ(LitChaineWin(), u"Ωτω");
    EXPECT_EQ(LitChaineWin(), u"k=2");
}

TEST_F(LignesWinTest, EveryCodedCharacterSurvivesWriteAndRead)
{
    // Θ Φ Π Ξ share codes with Ω ρ τ ω and κ is written k: all others come back as written.
    const QString texte = QStringLiteral("αβγΓδΔεχζηθλΛμνξπρσΣτφψΨωΩéèêëàâùïüôçîû ⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺ x ≤ 3, y ≥ 4 °±·£");
    EcritChaineWin(texte);
    surDisque();
    EXPECT_EQ(LitChaineWin(), texte);
}

TEST_F(LignesWinTest, LessOrEqualIsWrittenAsTwoCharacters)
{
    EXPECT_EQ(CodeChaineWin(QStringLiteral("x ≤ 3 ≥")), QByteArray("x <= 3 >="));
    EXPECT_EQ(CodeChaineWin(QStringLiteral("⁴⁵")), QByteArray("\xA5\xA9"));
    EXPECT_EQ(DecodeChaineWin(QByteArray("\xA5\xA9")), u"⁴⁵");
    EXPECT_EQ(DecodeChaineWin(QByteArray("x<=3 y>=4 z<3 \xFA\xF9")), u"x≤3 y≥4 z<3 úù");
}

// The micro sign shared the Greek μ's byte: it is written as its UTF-8 pair, which reads
// back as it, while the byte alone still reads μ.
TEST_F(LignesWinTest, MicroSignIsWrittenAsItsUtf8Pair)
{
    EXPECT_EQ(CodeChaineWin(QStringLiteral("µs μ")), QByteArray("\xC2\xB5s \xB5"));
    EXPECT_EQ(DecodeChaineWin(QByteArray("\xC2\xB5s \xB5 \xC2")), u"µs μ Â");
}

TEST_F(LignesWinTest, CharactersTheCodingLacksBecomeQuestionMarks)
{
    // U+200A would otherwise become LF and split the line; € would read back as ⁶.
    EXPECT_EQ(CodeChaineWin(QString(QChar(0x200A)) + u'€' + u'\n'), QByteArray("???"));
    EXPECT_EQ(VersWindows1252(QString(QChar(0x200A)) + u'\n' + u'€' + u'Ω'), QByteArray("?\n\x80?").replace('\n', '?'));
    EcritLigneWin(QStringLiteral("a\nb"));
    EXPECT_EQ(LignesWin.size(), 1);
}

// What a save must say before it writes: the characters a line does not give back, each
// once, a surrogate pair as one; "<=" and ">=" (read back as ≤ and ≥) are no loss.
TEST_F(LignesWinTest, CharactersALineDoesNotGiveBackAreNamed)
{
    const struct
    {
        QString texte;
        bool code;
        QString perdus;
    } cas[] = {
        {u"g ≈ 9,81 ≈"_s, true, u"≈"_s},
        {u"é è à ç µ μ α Δ ² ⁴ ⁵ ≤ ≥ <= >= °C ± \t \x01"_s, true, {}},
        {u"Θ Φ κ € ¥ Ã"_s, true, u"ΘΦκ€¥Ã"_s},
        {u"€ é ≈ \x01"_s, false, u"≈"_s},
        {u"Θ"_s, false, u"Θ"_s},
        {u"a\nb\rc"_s, true, u"\n\r"_s},
        {u"x \U0001D465"_s, true, u"\U0001D465"_s},
        {u"Âμ"_s, true, u"Â"_s}, // C2 B5 reads back as the micro sign
        {u"\xFFFF\xD800"_s, false, u"\xFFFF\xD800"_s},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(CaracteresPerdusWin(c.texte, c.code), c.perdus);
        // What is not named comes back as it was.
        if (c.perdus.isEmpty() && !c.texte.contains(u"="_s)) {
            const QString relu = c.code ? DecodeChaineWin(CodeChaineWin(c.texte))
                                        : DeWindows1252(VersWindows1252(c.texte));
            EXPECT_EQ(relu, c.texte);
        }
    }
}

TEST_F(LignesWinTest, DecodingOfBytesWrittenByOtherPrograms)
{
    EXPECT_EQ(DecodeChaineWin(QByteArray("\xC3\xA9t\xC3\xA9")), u"été");
    EXPECT_EQ(DecodeChaineWin(QByteArray("a\xC3\x89" "b")), u"ab");
    EXPECT_EQ(DecodeChaineWin(QByteArray("a\xC3")), u"a");
    EXPECT_EQ(DecodeChaineWin(QByteArray("\xF4\xA4\xB3\x89")), u"ô³³‰");
    EXPECT_EQ(CodeChaineWin(QStringLiteral("ô")), QByteArray("\xF4"));
}

TEST_F(LignesWinTest, UncodedLinesKeepEveryByte)
{
    // 0x81 is not defined by Windows-1252 but is β in coded lines: it must survive.
    QByteArray octets;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != '#')
            octets += char(b);
    ChargeTravailWin(octets + '\n');
    const QString texte = LitLigneWin();
    LignesWin.clear();
    EcritLigneWin(texte);
    EXPECT_EQ(LignesWin.at(0), octets);
    EXPECT_EQ(DeWindows1252(QByteArray("\x80\x97")), u"€—");
}

TEST_F(LignesWinTest, TagLines)
{
    EcritSectionWin(3, QStringLiteral("NOM VAR"));
    EcritSousSectionWin(12, QStringLiteral("VALEUR VAR"));
    EXPECT_EQ(LignesWin.at(0), QByteArray("\xA3" "3 NOM VAR"));
    EXPECT_EQ(LignesWin.at(1), QByteArray("&12 VALEUR VAR"));
    charge("#2 NOM VAR\n\xC2\xA3" "2 NOM VAR\nA\xC2\xA3 \xC2\n");
    EXPECT_EQ(LitLigneWin(), u"£2 NOM VAR");
    EXPECT_EQ(LigneWin, u"£2 NOM VAR");
    EXPECT_EQ(LitChaineWin(), u"£2 NOM VAR");
    EXPECT_EQ(LitLigneWin(), u"AÂ£ Â"); // only a leading Â£ is mended
}

TEST_F(LignesWinTest, HeaderAndEndOfFile)
{
    charge("\xEF\xBB\xBFMESURIEL WINDOWS 3\n1\n2\n3\n");
    EXPECT_TRUE(LitEnteteWin());
    EXPECT_TRUE(FinFichierWin); // four lines: too short to hold a section
    FinFichierWin = false;
    charge("MESURIEL WINDOWS\n1\n2\n3\n4");
    EXPECT_TRUE(LitEnteteWin());
    EXPECT_FALSE(FinFichierWin);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(LitEntierWin(), i);
    EXPECT_FALSE(FinFichierWin);
    EXPECT_EQ(LitLigneWin(), u""); // past the end: empty lines, no error
    EXPECT_TRUE(FinFichierWin);
    EXPECT_EQ(LitChaineWin(), u"");
    charge("AUTRE\n1\n2\n3\n4\n");
    EXPECT_FALSE(LitEnteteWin());
}

TEST_F(LignesWinTest, EmptyFileIsNoHeaderAndNoError)
{
    charge("");
    EXPECT_FALSE(LitEnteteWin());
    EXPECT_TRUE(FinFichierWin);
}

TEST_F(LignesWinTest, LinesEndAtLfCrOrCrLf)
{
    charge("a\r\nb\rc\n\nd");
    ASSERT_EQ(LignesWin.size(), 5);
    EXPECT_EQ(LignesWin.at(2), QByteArray("c"));
    EXPECT_EQ(LignesWin.at(3), QByteArray(""));
    EXPECT_EQ(LignesWin.at(4), QByteArray("d"));
}

TEST_F(LignesWinTest, NumbersAndMissingValues)
{
    SeparateurDecimal = u',';
    EcritReelWin(1.5);
    EcritReelWin(std::nan(""));
    EcritReelWin(-HUGE_VAL);
    EcritEntierWin(-42);
    const QByteArray disque = surDisque();
    EXPECT_EQ(disque, QByteArray("1.5\n\n-INF\n-42\n"));
    EXPECT_EQ(LitReelWin(), 1.5);
    EXPECT_TRUE(std::isnan(LitReelWin()));
    EXPECT_EQ(LitReelWin(), -HUGE_VAL);
    EXPECT_EQ(LitEntierWin(), -42);

    charge("1E-26\nNAN\nNaN\n1,5\n1.5\nINF\n 2 \nabc\n1.5\n");
    EXPECT_TRUE(std::isnan(LitReelWin()));
    EXPECT_TRUE(std::isnan(LitReelWin()));
    EXPECT_TRUE(std::isnan(LitReelWin()));
    EXPECT_EQ(LitReelWin(), 1.5);
    EXPECT_EQ(LitReelWin(), 1.5);
    EXPECT_EQ(LitReelWin(), HUGE_VAL);
    EXPECT_EQ(LitEntierWin(), 2);
    EXPECT_THROW(LitReelWin(), EGetFloatError);
    EXPECT_THROW(LitEntierWin(), EGetFloatError);
    EXPECT_TRUE(std::isnan(LitReelWin())); // past the end
}

TEST_F(LignesWinTest, Booleans)
{
    charge("0\n00\n\n1\ntrue\n-1\n");
    for (bool attendu : {false, false, false, true, true, true})
        EXPECT_EQ(LitBooleanWin(), attendu);
}

TEST_F(LignesWinTest, Colours)
{
    EcritCouleurWin(0xFFFF0000);
    EXPECT_EQ(LignesWin.at(0), QByteArray("16711680"));
    EXPECT_EQ(CouleurVisible(16777215), 0xFF000000u);
    EXPECT_EQ(CouleurVisible(0xD8D8D8), 0xFFD8D8D8u); // grey 216: sum 648 is kept
    EXPECT_EQ(CouleurVisible(0xDBD8D8), 0xFF000000u); // sum 651
    EXPECT_EQ(CouleurSansAlpha(0x80123456), 0x123456u);
    charge("16711680\n-16776961\nbleu\n");
    LitLigneWin();
    EXPECT_EQ(LitCouleurWin(), 0xFFFF0000u);
    LitLigneWin();
    EXPECT_EQ(LitCouleurWin(), 0xFF0000FFu); // written signed, with its alpha
    LitLigneWin();
    EXPECT_THROW(LitCouleurWin(), EGetFloatError);
}

// A settings section of a graph view: only & sub-sections after its £0 tag line; its
// reader stops on the first line that does not begin with &, the next section's tag.
TEST_F(LignesWinTest, SettingsSectionOfAViewStopsAtTheNextTag)
{
    EcritLigneWin(QStringLiteral("MESURIEL WINDOWS"));
    EcritSectionWin(0, QStringLiteral("GRAPHE VAR"));
    EcritSousSectionWin(2, QStringLiteral("X"));
    EcritChaineWin(QStringLiteral("θ"));
    EcritChaineWin(QStringLiteral("t"));
    EcritSousSectionWin(1, QStringLiteral("OPTIONS"));
    EcritEntierWin(7);
    EcritSectionWin(1, QStringLiteral("MEMO GRANDEURS"));
    EcritChaineWin(QStringLiteral("'x"));
    surDisque();
    ASSERT_TRUE(LitEnteteWin());
    EXPECT_EQ(LitLigneWin(), u"£0 GRAPHE VAR");
    LitLigneWin();
    QStringList lus;
    while (LigneWin.startsWith(CarSousSection)) {
        const int n = NbreLignesSection(LigneWin);
        for (int i = 0; i < n; ++i)
            lus << LitChaineWin();
        LitLigneWin();
    }
    EXPECT_EQ(lus, QStringList({QStringLiteral("θ"), QStringLiteral("t"), QStringLiteral("7")}));
    EXPECT_EQ(LigneWin, u"£1 MEMO GRANDEURS");
    EXPECT_FALSE(FinFichierWin);
}

TEST(SaisieClavier, FiltreToucheNombre)
{
    SeparateurDecimal = u',';
    const std::pair<QChar, QChar> cas[] = {{u'.', u','}, {u',', u','}, {u'5', u'5'}, {u'k', u'k'},
                                          {u'π', u'π'}, {u'x', QChar(0)}, {u' ', QChar(0)}, {u'\b', u'\b'}};
    for (auto [touche, attendu] : cas) {
        QChar k = touche;
        FiltreToucheNombre(k);
        EXPECT_EQ(k, attendu);
    }
    SeparateurDecimal = u'.';
    QChar k = u',';
    FiltreToucheNombre(k);
    EXPECT_EQ(k, u'.');
}

TEST(SaisieClavier, ValeurChiffre)
{
    EXPECT_EQ(ValeurChiffre(u'0'), 0);
    EXPECT_EQ(ValeurChiffre(u'7'), 7);
    EXPECT_EQ(ValeurChiffre(u'⁰'), 0);
    EXPECT_EQ(ValeurChiffre(u'¹'), 1);
    EXPECT_EQ(ValeurChiffre(u'³'), 3);
    EXPECT_EQ(ValeurChiffre(u'⁹'), 9);
    EXPECT_EQ(ValeurChiffre(u'a'), 0);
}

TEST(TexteUtil, FiltreAlphaNumEtNbreOccurrences)
{
    EXPECT_EQ(FiltreAlphaNum(QStringLiteral("U (V) - é_2 α!")), u"UVé2α");
    EXPECT_EQ(FiltreAlphaNum(QStringLiteral("θ₁₀ U₉ x²")), u"θ10U9x");
    EXPECT_EQ(NbreOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(NbreOccurrences(QStringLiteral("a;b;;c"), QStringLiteral(";")), 3);
    EXPECT_EQ(NbreOccurrences(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(NbreOccurrences(QStringLiteral("abc"), QString()), 0);
}

namespace {
struct IniFactice
{
    long GetLongValue(const char *section, const char *cle, long defaut) const
    {
        return std::string(section) == "Color" && std::string(cle) == "Grille" ? valeur : defaut;
    }
    long valeur = 0;
};
} // namespace

TEST(TexteUtil, LitAttributCouleur)
{
    IniFactice ini;
    TAlphaColor c = 0xFF123456;
    litAttributCouleur(ini, "Grille", c);
    EXPECT_EQ(c, 0xFF123456u); // missing or 0: unchanged
    ini.valeur = 16777215;
    litAttributCouleur(ini, "Grille", c);
    EXPECT_EQ(c, 0xFF000000u);
    ini.valeur = 255;
    litAttributCouleur(ini, "Grille", c);
    EXPECT_EQ(c, 0xFF0000FFu);
    litAttributCouleur(ini, "Texte", c);
    EXPECT_EQ(c, 0xFF0000FFu);
}

// The file read as the reader goes, in pieces of any size, against the whole file loaded at
// once: the same lines (LF, CR and CR LF, a CR LF cut between two pieces, a last line without
// its end, empty lines, '#' tags), the same raw bytes, the same end of file. Small pieces
// join their bytes; pieces holding several lines end the line the last one began and are cut
// where they stand.
TEST_F(LignesWinTest, FileReadInPiecesGivesTheLinesOfTheWholeFile)
{
    std::mt19937 gen(2);
    const char *const fins[] = {"\n", "\r", "\r\n"};
    for (int essai = 0; essai < 400; ++essai) {
        QByteArray texte = "MESURIEL WINDOWS 1.0\n";
        const int lignes = std::uniform_int_distribution<int>(0, 40)(gen);
        for (int l = 0; l < lignes; ++l) {
            const int longueur = std::uniform_int_distribution<int>(0, 12)(gen);
            for (int c = 0; c < longueur; ++c)
                texte += char(std::uniform_int_distribution<int>(0, 3)(gen) == 0 ? '#' : 'a' + c % 26);
            if (l + 1 < lignes || essai % 3)
                texte += fins[std::uniform_int_distribution<int>(0, 2)(gen)];
        }
        ChargeTravailWin(texte);
        std::vector<QByteArray> attendues;
        const bool enteteAttendu = LitEnteteWin();
        const bool finAttendue = FinFichierWin;
        // The line read, then its raw bytes (read after it: the window may have moved).
        const auto lue = [](const QByteArray &texte) {
            return texte + '|' + QByteArray(LignesWin.value(IndexLigneWin - 1));
        };
        for (;;) {
            const QByteArray l = LitLigneWin().toLatin1();
            if (FinFichierWin)
                break;
            attendues.push_back(lue(l));
        }

        qsizetype position = 0;
        const int taille = essai < 200 ? std::uniform_int_distribution<int>(1, 9)(gen)
                                       : std::uniform_int_distribution<int>(10, 120)(gen);
        OuvreFluxWin([&] {
            const QByteArray piece = texte.mid(position, taille);
            position += piece.size();
            return piece;
        });
        ASSERT_EQ(LitEnteteWin(), enteteAttendu);
        ASSERT_EQ(FinFichierWin, finAttendue) << essai;
        std::vector<QByteArray> lues;
        for (int k = 0; !FinFichierWin; ++k) {
            if (k % 2) {
                const QByteArray brute = LitOctetsWin();
                if (!FinFichierWin)
                    lues.push_back(lue(DeWindows1252(brute).toLatin1()));
            } else {
                const QByteArray l = LitLigneWin().toLatin1();
                if (!FinFichierWin)
                    lues.push_back(lue(l));
            }
        }
        FermeFluxWin();
        // LitOctetsWin does not mend tags: the raw bytes are compared.
        ASSERT_EQ(lues.size(), attendues.size()) << essai;
        for (std::size_t i = 0; i < lues.size(); ++i)
            ASSERT_EQ(lues[i].mid(lues[i].indexOf('|')), attendues[i].mid(attendues[i].indexOf('|')))
                << essai << " line " << i;
    }
}
