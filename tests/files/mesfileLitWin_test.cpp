// Reading the native file: sections recognised or passed over, page rows and missing
// values, counts that the document cannot hold, and what a failed read leaves.
#include "boitesVerrou.h"
#include "documentFichier.h"

#include "files/pertesLecture.h"
#include "files/reglagesfichier.h"
#include "numerics/fmath.h"
#include "numerics/ligneswin.h"
#include "numerics/saisienombre.h"

#include <charconv>
#include <random>

namespace {

class LitWin : public FichierTest
{
protected:
    // A file made of the header, the lines given, and a page of two rows of x, y.
    bool LitAvec(const QStringList &sections, const QStringList &page = {})
    {
        QStringList l = {"ORBELINE MESURIEL WINDOWS 1.0", "£2 NOM VAR", "x", "y"};
        l += sections;
        l += page.isEmpty() ? QStringList{"£1 PAGE COMMENT", "essai", "&2 VALEUR VAR", "1 2", "3 4",
                                          "&2 OPTIONS", "1", "1"}
                            : page;
        EcritLignes(chemin("f.mw3"), l);
        return Lit(chemin("f.mw3"));
    }
};

TEST_F(LitWin, SmallFileGivesQuantitiesPageAndCurrentValues)
{
    ASSERT_TRUE(LitAvec({"£2 UNITE VAR", "s", "m", "£1 TRIGO", "1"}));
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(grandeurs[0]->nom, "x");
    EXPECT_EQ(grandeurs[1]->nomUnite(), "m");
    EXPECT_TRUE(AngleEnDegre);
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(pages[1]->CommentaireP, "essai");
    EXPECT_EQ(Colonne(1, 1), (std::vector<double>{2, 4}));
    EXPECT_EQ(pageCourante, 1);
    EXPECT_EQ(grandeurs[1]->valeur, pages[1]->ValeurVar[1]); // loaded into the quantities
    EXPECT_FALSE(LectureEnCours);
    EXPECT_EQ(ModeAcquisition, AcqClavier);
}

// The previous version wrote two names that the coding makes one (Φ and ρ) both as ρ: the
// second is read under a name of its own, as a save now writes it, with its values, and said.
TEST_F(LitWin, ANameWrittenTwiceIsReadUnderANameOfItsOwn)
{
    const QString rho = QString::fromLatin1(CodeChaineWin(u"ρ"_s));
    EcritLignes(chemin("f.mw3"), {"ORBELINE MESURIEL WINDOWS 1.0", "£3 NOM VAR", "x", rho, rho, "£1 NOM CONST", rho,
                                  "£1 PAGE COMMENT", "", "&2 VALEUR VAR", "1 2 3", "4 5 6", "&1 VALEUR CONST", "7",
                                  "&1 INCERT CONST", "", "&2 OPTIONS", "1", "1"});
    ASSERT_TRUE(Lit(chemin("f.mw3"))) << ErreurFichier.toStdString();
    ASSERT_EQ(NbreGrandeurs, 4);
    EXPECT_EQ(grandeurs[1]->nom, u"ρ"_s);
    EXPECT_EQ(grandeurs[2]->nom, u"rho2"_s);
    EXPECT_EQ(grandeurs[3]->nom, u"rho3"_s);
    EXPECT_EQ(grandeurs[3]->genreG, Constante);
    EXPECT_EQ(Colonne(1, 1), (std::vector<double>{2, 5}));
    EXPECT_EQ(Colonne(1, 2), (std::vector<double>{3, 6}));
    EXPECT_EQ(pages[1]->ValeurConst[3], 7);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Noms changés pour rester distincts : ρ→rho2, ρ→rho3."_s);
}

TEST_F(LitWin, SavedParameterNamesKeepTheParameterCount)
{
    ASSERT_TRUE(LitAvec({"£2 NOM PARAM", "a", "b", "£1 NOM SAUVE", "k"}));
    EXPECT_EQ(NbreParam, 2);
    EXPECT_EQ(Parametres[1]->nom, "k");
    EXPECT_EQ(Parametres[2]->nom, "b");
}

TEST_F(LitWin, UnrecognisedSectionsArePassedOverWithTheirLines)
{
    // PAGE is not at the fourth character of the first tag: 12 lines and the sub-section
    // that follows are passed over, like the 3 lines of UNITE XYZ.
    QStringList douze = {"£12 PAGE COMMENT"};
    for (int i = 0; i < 12; ++i)
        douze.append("£1 TRIGO");
    douze += {"&1 VALEUR VAR", "£1 TRIGO", "£3 UNITE XYZ", "£1 TRIGO", "1", "2"};
    AngleEnDegre = false; // the passed-over TRIGO lines must not turn it on
    ASSERT_TRUE(LitAvec(douze));
    EXPECT_FALSE(AngleEnDegre);
    EXPECT_EQ(NbrePages, 1);
}

TEST_F(LitWin, AcquisitionKeywordIsComparedInCapitalsAndSimulationRangeIsAdjusted)
{
    ASSERT_TRUE(LitAvec({"£2 ACQUISITION", "Simulation", ""},
                        {"£1 PAGE COMMENT", "", "&2 VALEUR VAR", "0 1", "10 2", "&2 OPTIONS", "1", "1"}));
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    EXPECT_EQ(MinSimulation, 0);
    EXPECT_EQ(MaxSimulation, 20);
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{0, 10}));
}

TEST_F(LitWin, FileWithoutHeaderIsRefusedWithTheFormatMessage)
{
    EcritLignes(chemin("f.mw3"), {"MESURIEL", "£1 TRIGO", "1", "£1 PAGE COMMENT", "", "&2 OPTIONS", "1", "1"});
    ModeAcquisition = AcqSon;
    EXPECT_FALSE(Lit(chemin("f.mw3")));
    EXPECT_EQ(ModeAcquisition, AcqSon);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Format fichier incorrect\nFichier : "_s + chemin("f.mw3"));
    EXPECT_TRUE(ErreurFichier.isEmpty()); // shown once, by the reader
    EXPECT_EQ(NbrePages, 0);
}

// The reader lets the file go, with the lock that a save of it waits on, before any box it
// shows, however long the box stays open: the format refused, the names the read changed.
TEST_F(LitWin, TheFileIsLetGoBeforeAnyMessage)
{
    const QString rho = QString::fromLatin1(CodeChaineWin(u"ρ"_s));
    const struct
    {
        const char *cas;
        QStringList lignes;
        bool lu;
        QString message;
    } cas[] = {
        {"format refused",
         {"MESURIEL", "£1 PAGE COMMENT", "", "&2 OPTIONS", "1", "1"},
         false,
         u"Format fichier incorrect\nFichier : "_s + chemin("f.mw3")},
        {"names changed",
         {"ORBELINE MESURIEL WINDOWS 1.0", "£2 NOM VAR", rho, rho, "£1 PAGE COMMENT", "", "&1 VALEUR VAR", "1 2",
          "&2 OPTIONS", "1", "1"},
         true,
         u"Noms changés pour rester distincts : ρ→rho2."_s},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        EcritLignes(chemin("f.mw3"), c.lignes);
        TboitesVerrou boites(chemin("f.mw3"));
        EXPECT_EQ(Lit(chemin("f.mw3")), c.lu);
        EXPECT_EQ(boites.messages, std::vector<QString>{c.message});
        EXPECT_EQ(boites.libre, std::vector<bool>{true});
    }
}

TEST_F(LitWin, FourLinesAreTooFewFiveAreRead)
{
    const QStringList cinq = {"ORBELINE MESURIEL WINDOWS 1.0", "£1 PAGE COMMENT", "", "&2 OPTIONS", "1"};
    EcritLignes(chemin("quatre.mw3"), cinq.mid(0, 4));
    EXPECT_FALSE(Lit(chemin("quatre.mw3")));
    EXPECT_EQ(ErreurFichier, u"Données du fichier incorrectes"_s);
    EXPECT_EQ(NbrePages, 0);
    EcritLignes(chemin("cinq.mw3"), cinq);
    EXPECT_TRUE(Lit(chemin("cinq.mw3")));
    EXPECT_EQ(NbrePages, 1);
}

TEST_F(LitWin, BadIntegerStopsTheReadAndLeavesTheDocumentEmpty)
{
    memo.lignes = {u"ancien"_s};
    EXPECT_FALSE(LitAvec({"£1 MEMO GRANDEURS", "y=2", "£2 FORMAT VAR", "0", "deux"}));
    EXPECT_EQ(ErreurFichier, "Erreur de lecture du fichier");
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(memo.lignes, QStringList{u"ancien"_s});
    EXPECT_FALSE(LectureEnCours);
}

TEST_F(LitWin, CountsAndEnumerationsOutsideTheDocumentAreRefused)
{
    const std::vector<QStringList> cas = {
        {"£11 NOM PARAM", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
        {"£2 FORMAT VAR", "0", "10"},
        {"£2 GENRE VAR", "0", "22"},
        {"£2 MECA VAR", "0", "7 x"},
        {"£3 UNITE VAR", "s", "m", "kg"},
    };
    for (const QStringList &c : cas) {
        EXPECT_FALSE(LitAvec(c)) << c.join('|').toStdString();
        EXPECT_EQ(ErreurFichier, "Erreur de lecture du fichier");
        EXPECT_EQ(NbreGrandeurs, 0);
    }
    EXPECT_FALSE(LitAvec({}, {"£1 PAGE COMMENT", "", "&5 DEBUT", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(ErreurFichier, "Erreur de lecture du fichier");
}

TEST_F(LitWin, MoreThanHundredNamesAreRefused)
{
    QStringList noms = {"£101 NOM CONST"};
    for (int i = 0; i < 101; ++i)
        noms.append(QStringLiteral("c%1").arg(i));
    EXPECT_FALSE(LitAvec(noms));
    EXPECT_EQ(ErreurFichier, u"Nombre maximum de grandeurs : 100"_s);
    EXPECT_EQ(NbreGrandeurs, 0);
}

TEST_F(LitWin, MissingValuesReadBackInPlaceAndShortLastRowIsKept)
{
    ASSERT_TRUE(LitAvec({}, {"£1 PAGE COMMENT", "", "&5 VALEUR VAR", "1 2", "NAN 4", "1E-26 NAN", "3 4", "5",
                             "&2 OPTIONS", "0", "1"}));
    EXPECT_THAT(Colonne(1, 0), testing::ElementsAre(1, EstNaN(), EstNaN(), 3, 5));
    EXPECT_THAT(Colonne(1, 1), testing::ElementsAre(2, 4, EstNaN(), 4, EstNaN()));
    EXPECT_FALSE(pages[1]->Active);
}

// Files have stored the largest double with 15 digits, above it: it opens as itself; a
// text further above is an infinity, as always.
TEST_F(LitWin, LargestDoubleWithFifteenDigitsOpensFinite)
{
    constexpr double maxi = std::numeric_limits<double>::max();
    ASSERT_TRUE(LitAvec({}, {"£1 PAGE COMMENT", "", "&2 VALEUR VAR", "1,79769313486232E308 -1,79769313486232E308",
                             "1,797693134862321E308 2", "&2 OPTIONS", "0", "1"}));
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{maxi, HUGE_VAL}));
    EXPECT_EQ(Colonne(1, 1), (std::vector<double>{-maxi, 2}));
}

TEST_F(LitWin, RowThatIsNotANumberEndsThePageRows)
{
    ASSERT_TRUE(LitAvec({}, {"£1 PAGE COMMENT", "", "&4 VALEUR VAR", "1 2", "3 x", "5 6", "7 8",
                             "&2 OPTIONS", "0", "1"}));
    EXPECT_EQ(Colonne(1, 0), (std::vector<double>{1}));
    EXPECT_FALSE(pages[1]->Active); // the sub-sections after the rows are still read
}

// Counts that do not match the lines of the file: no value goes to another page, every
// page of the file is read, and one message says what was kept.
TEST_F(LitWin, RowCountsAreCheckedAgainstTheLinesThatFollow)
{
    struct Cas
    {
        const char *nom;
        QStringList page1;   // the lines after "&n VALEUR VAR" of page 1 (n included)
        bool page2;          // page 2 follows, "&2 VALEUR VAR" 7 8 / 9 10
        std::vector<double> x1;
        const char *message; // empty: none
    };
    const std::vector<Cas> cas = {
        {"count above the rows", {"&5 VALEUR VAR", "1 2", "3 4", "5 6"}, true, {1, 3, 5},
         "Fichier incomplet ou endommagé : page 1 : 3 lignes lues sur 5 annoncées"},
        {"count below the rows", {"&2 VALEUR VAR", "1 2", "3 4", "5 6"}, true, {1, 3, 5},
         "Fichier incomplet ou endommagé : page 1 : 3 lignes lues sur 2 annoncées"},
        {"negative count", {"&-1 VALEUR VAR", "1 2", "3 4"}, true, {1, 3},
         "Fichier incomplet ou endommagé : page 1 : 2 lignes lues sur 0 annoncées"},
        {"file cut in the rows", {"&5 VALEUR VAR", "1 2", "3 4"}, false, {1, 3},
         "Fichier incomplet ou endommagé : page 1 : 2 lignes lues sur 5 annoncées"},
        {"row that is not numbers", {"&3 VALEUR VAR", "1 2", "3 x", "5 6"}, true, {1},
         "Fichier incomplet ou endommagé : page 1 : lignes lues jusqu'à la ligne 2 illisible"},
        {"sound file", {"&2 VALEUR VAR", "1 2", "3 4"}, true, {1, 3}, ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ResetDocument();
        dialogues.vus.clear();
        QStringList page = QStringList{"£1 PAGE COMMENT", "un"} + c.page1;
        if (c.page2)
            page += {"£1 PAGE COMMENT", "deux", "&2 VALEUR VAR", "7 8", "9 10", "&2 OPTIONS", "0", "1"};
        ASSERT_TRUE(LitAvec({}, page)) << ErreurFichier.toStdString();
        EXPECT_EQ(Colonne(1, 0), c.x1);
        if (c.page2) {
            ASSERT_EQ(NbrePages, 2);
            EXPECT_EQ(pages[2]->CommentaireP, "deux");
            EXPECT_EQ(Colonne(2, 0), (std::vector<double>{7, 9}));
            EXPECT_EQ(Colonne(2, 1), (std::vector<double>{8, 10}));
            EXPECT_FALSE(pages[2]->Active); // the sections after the rows are read
        }
        if (*c.message == 0) {
            EXPECT_TRUE(dialogues.vus.empty());
            EXPECT_FALSE(LectureAvecPertes());
        } else {
            ASSERT_EQ(dialogues.vus.size(), 1u);
            EXPECT_EQ(dialogues.vus[0].message, QString::fromUtf8(c.message));
            EXPECT_TRUE(LectureAvecPertes()); // the main window then forgets the file name
        }
    }
}

TEST_F(LitWin, RowsBeyondTheLimitOfAPageAreSaid)
{
    QByteArray f = "ORBELINE MESURIEL WINDOWS 1.0\n\xA3" "1 NOM VAR\nt\n\xA3" "1 PAGE COMMENT\n\n&200000 VALEUR VAR\n";
    for (int i = 0; i < 200000; ++i)
        f += QByteArray::number(i) + '\n';
    Ecrit(chemin("long.mw3"), f);
    ASSERT_TRUE(Lit(chemin("long.mw3")));
    ASSERT_EQ(pages[1]->nmes(), 131072);
    EXPECT_EQ((*pages[1]->ValeurVar[0])[131071], 131071);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"131072 lignes au maximum par page, non lues : 68928"_s);
    EXPECT_TRUE(LectureAvecPertes());
}

TEST_F(LitWin, TrailingRowsWithoutValueOrTextAreTrimmed)
{
    ASSERT_TRUE(LitAvec({}, {"£1 PAGE COMMENT", "", "&3 VALEUR VAR", "1 2", "NAN NAN", "NAN NAN",
                             "&2 OPTIONS", "1", "1"}));
    EXPECT_EQ(pages[1]->nmes(), 1);
}

TEST_F(LitWin, ThirtyThreePagesGiveThirtyTwo)
{
    QStringList l = {"ORBELINE MESURIEL WINDOWS 1.0", "£1 NOM VAR", "t"};
    for (int p = 1; p <= 33; ++p)
        l += {"£1 PAGE COMMENT", QStringLiteral("p%1").arg(p), "&1 VALEUR VAR", QString::number(p),
              "&2 OPTIONS", "1", "1"};
    EcritLignes(chemin("p.mw3"), l);
    ASSERT_TRUE(Lit(chemin("p.mw3")));
    EXPECT_EQ(NbrePages, 32);
    EXPECT_EQ(pages[32]->CommentaireP, "p32");
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"32 pages au maximum, non lues : 1"_s);
}

TEST_F(LitWin, DataLinesKeepALeadingHashAndTheMemoEndsWithAnEmptyLine)
{
    ASSERT_TRUE(LitAvec({"£2 MEMO GRANDEURS", "#1 essai", "'commentaire", "#1 TRIGO", "1"},
                        {"£1 PAGE COMMENT", "#2", "&2 OPTIONS", "1", "1"}));
    EXPECT_EQ(memo.lignes, QStringList({"#1 essai", "'commentaire", ""}));
    EXPECT_TRUE(AngleEnDegre); // where a tag is expected, # stands for the tag character
    EXPECT_EQ(pages[1]->CommentaireP, "#2");
}

TEST_F(LitWin, TextVariableWithoutTextBecomesAForwardName)
{
    ASSERT_TRUE(LitAvec({"£2 GENRE VAR", "0", "19"}));
    EXPECT_EQ(grandeurs[1]->fonct.genreC, g_forward);
    EXPECT_EQ(NbreVariabTexte, 0);
}

TEST_F(LitWin, SettingsGoToTheirOwnerOrArePassedOverWithTheirSubSections)
{
    QStringList lus;
    const TgardeSectionReglages fourier(CleFourier, {{}, [] {}, [&] {
                                                         while (LigneWin.startsWith(u'&')) {
                                                             lus.append(LigneWin);
                                                             LitLigneWin();
                                                             lus.append(LigneWin);
                                                             LitLigneWin();
                                                         }
                                                     }});
    ASSERT_TRUE(LitAvec({"£0 FOURIER", "&1 Y", "2", "£0 GRAPHE VAR", "&2 X", "£1 TRIGO", "£1 TRIGO", "&0 ZERO",
                         "£1 TRIGO", "1"}));
    EXPECT_EQ(lus, QStringList({"&1 Y", "2"}));
    EXPECT_TRUE(AngleEnDegre);
}

} // namespace

namespace {

// Row values read at once against the general conversion of every reader: random numbers
// with either separator, signs, exponents, values out of range, missing markers and quoted
// tokens, on a page of 2,000 rows.
TEST_F(LitWin, RowValuesReadAtOnceAsTheGeneralConversionReadsThem)
{
    std::mt19937_64 gen(17);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-320, 320), chiffres(1, 17), forme(0, 9);
    QStringList lignes{"£1 PAGE COMMENT", "", "&2000 VALEUR VAR"};
    std::vector<QByteArray> jetons;
    for (int i = 0; i < 2 * 2000; ++i) {
        char buf[64];
        const double x = mantisse(gen) * std::pow(10.0, exposant(gen) / 10.0 * (forme(gen) == 0 ? 10 : 1));
        QByteArray t(buf, std::to_chars(buf, buf + 64, x, std::chars_format::general, chiffres(gen)).ptr - buf);
        switch (forme(gen)) {
        case 0: t.replace('.', ','); break;
        case 1: t = t.startsWith('-') ? t : '+' + t; break;
        case 2: t = "1e400"; break;
        case 3: t = "-1E-400"; break;
        case 4: t = "1E-26"; break;
        case 5: t = "NAN"; break;
        case 6: t = '"' + t + '"'; break;
        default: break;
        }
        jetons.push_back(t);
    }
    for (int i = 0; i < 2000; ++i)
        lignes << QString::fromLatin1(jetons[2 * i] + ' ' + jetons[2 * i + 1]);
    lignes << "&2 OPTIONS" << "1" << "1";
    ASSERT_TRUE(LitAvec({}, lignes));
    ASSERT_EQ(pages[1]->nmes(), 2000);
    for (int i = 0; i < 2 * 2000; ++i) {
        QByteArray t = jetons[i];
        if (t.startsWith('"'))
            t = t.mid(1, t.size() - 2);
        double attendu = NaN;
        ASSERT_TRUE(saisienombre::lireReel(t.constData(), t.constData() + t.size(), attendu)) << t.constData();
        if (attendu == 1e-26)
            attendu = NaN;
        const double lu = (*pages[1]->ValeurVar[i % 2])[i / 2];
        ASSERT_TRUE((std::isnan(lu) && std::isnan(attendu)) || lu == attendu) << t.constData() << " " << lu;
    }
}

} // namespace
