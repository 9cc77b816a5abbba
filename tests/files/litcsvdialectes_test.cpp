// The CSV layouts of instruments: the three oscilloscope exports, the spectrophotometer's
// file of 16-bit characters and the multi-run data logger.
#include "lectureCSV.h"

#include "files/pertesLecture.h"

#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

// A memory-length file of n samples i - 64, with or without its scale line.
QByteArray Memoire(int n, bool echelle = true)
{
    QByteArray b = "Memory Length," + QByteArray::number(n) + "\nSource,CH1\n";
    if (echelle)
        b += "Vertical Scale,5.000e-01\n";
    b += "Vertical Position,1.000e-01\nSampling Period,1.000e-05\nWaveform Data,\n";
    for (int i = 0; i < n; ++i)
        b += QByteArray::number(i - 64) + ",\n";
    return b;
}

// A record-length file: a first line with the label, then n - 1 lines of a time and a
// sample i / 100, with the settings lines given first.
QByteArray Enregistrement(int n, const QByteArray &reglages = {})
{
    QByteArray b = "Record Length,1.0e+02,,0.0,0.00,\n" + reglages;
    for (int i = 1; i < n; ++i)
        b += ",,," + QByteArray::number(i * 1e-3) + "," + QByteArray::number(i / 100.0) + ",\n";
    return b;
}

TEST_F(LectureCSV, MemoryLengthOscilloscope)
{
    ASSERT_TRUE(OuvreFixture("scope_memory")) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "CH1"})); // V named after the channel
    EXPECT_EQ(G("t").nomUnite(), u"s"_s);
    EXPECT_EQ(G("CH1").nomUnite(), u"V"_s);
    ASSERT_EQ(pages[1]->nmes(), 129);
    // 0.5 V per division: 0.02 V per count, from the vertical position 0.1 V.
    const auto v = Colonne("CH1");
    EXPECT_DOUBLE_EQ(v[0], -64 * 0.02 + 0.1);
    EXPECT_DOUBLE_EQ(v[128], 64 * 0.02 + 0.1);
    EXPECT_DOUBLE_EQ(Colonne("t")[100], 100 * 1e-5);

    EXPECT_FALSE(OuvreFixture("scope_memory_128"));
    EXPECT_EQ(ErreurFichier, constmes::erDonneesFichier);
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);
}

TEST_F(LectureCSV, MemoryLengthWithoutScaleAndLongerThanTheOldBuffer)
{
    ASSERT_TRUE(Ouvre(Fichier(Memoire(129, false))));
    EXPECT_DOUBLE_EQ(Colonne("CH1")[0], -64 * 0.001 + 0.1);
    ASSERT_TRUE(Ouvre(Fichier(Memoire(10000))));
    ASSERT_EQ(pages[1]->nmes(), 10000);
    EXPECT_DOUBLE_EQ(Colonne("CH1")[9999], (9999 - 64) * 0.02 + 0.1);
    EXPECT_DOUBLE_EQ(Colonne("t")[9999], 9999 * 1e-5);
}

TEST_F(LectureCSV, DescriptionOscilloscope)
{
    ASSERT_TRUE(OuvreFixture("scope_description"));
    EXPECT_EQ(Noms(), QStringList({"t", "CH2"}));
    ASSERT_EQ(pages[1]->nmes(), 129);
    // The time base 0.001 s spreads over 256 samples.
    EXPECT_DOUBLE_EQ(Colonne("t")[1], 3.90625e-6);
    EXPECT_DOUBLE_EQ(Colonne("CH2")[10], (2 * 10 - 100) * 0.02 + 0.1);
}

TEST_F(LectureCSV, RecordLengthOscilloscope)
{
    // Sample 0.04, zero level 0.01, 2 V per division over 2000, probe ×10, offset 0.1.
    ASSERT_TRUE(OuvreFixture("scope_record"));
    ASSERT_EQ(pages[1]->nmes(), 129);
    EXPECT_DOUBLE_EQ(Colonne("V")[0], (0.04 - 0.01) * (2.0 / 2000 / 10) + 0.1);
    EXPECT_DOUBLE_EQ(Colonne("t")[3], 3 * 5e-4 * 1e-6 / 250);
    ASSERT_TRUE(OuvreFixture("scope_record_noatten"));
    EXPECT_DOUBLE_EQ(Colonne("V")[0], (0.04 - 0.01) * (2.0 / 2000) + 0.1);
}

TEST_F(LectureCSV, RecordLengthWithoutSettingsKeepsTheSamples)
{
    // No scale line: V as read and a period of 1 µs; a stated attenuation of 0 counts as 1;
    // a line without any digit adds no row.
    for (const QByteArray &reglages : {QByteArray(), QByteArray("Probe Atten,0\nPt Fmt,Y,,\n")}) {
        ASSERT_TRUE(Ouvre(Fichier(Enregistrement(129, reglages))));
        const int lignes = reglages.isEmpty() ? 129 : 130;
        ASSERT_EQ(pages[1]->nmes(), lignes);
        EXPECT_DOUBLE_EQ(Colonne("V")[lignes - 1], 1.28);
        EXPECT_DOUBLE_EQ(Colonne("t")[lignes - 1], (lignes - 1) * 1e-6);
    }
}

TEST_F(LectureCSV, RecordLengthInVoltsIsReadAsWritten)
{
    // Point format Y: the samples are volts; the period is the sample interval; the channel
    // names V. Neither scale, offset (-10.2 V) nor zero level rescales them.
    ASSERT_TRUE(OuvreFixture("scope_record_volts")) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "CH1"}));
    EXPECT_EQ(G("t").nomUnite(), u"s"_s);
    EXPECT_EQ(G("CH1").nomUnite(), u"V"_s);
    ASSERT_EQ(pages[1]->nmes(), 2500);
    const auto t = Colonne("t");
    const auto v = Colonne("CH1");
    EXPECT_DOUBLE_EQ(t[1], 2e-7);
    EXPECT_DOUBLE_EQ(t[2499], 2499 * 2e-7);
    EXPECT_DOUBLE_EQ(v[0], -9.8);
    EXPECT_DOUBLE_EQ(v[1], -9.79997);
    EXPECT_DOUBLE_EQ(v[1250], -9.0);
}

TEST_F(LectureCSV, RecordLengthPointFormatYWithoutIntervalKeepsThePeriod)
{
    // Values as written, and without a sample interval the period of the other files (the
    // two settings lines bring a row each).
    ASSERT_TRUE(Ouvre(Fichier(Enregistrement(129, "Vertical Scale,5\nVertical Offset,-1\nPt Fmt,Y\n"))));
    ASSERT_EQ(pages[1]->nmes(), 131);
    EXPECT_DOUBLE_EQ(Colonne("V")[130], 1.28);
    EXPECT_DOUBLE_EQ(Colonne("t")[130], 130 * 1e-6);
}

TEST_F(LectureCSV, MemoryLengthInDetailReadsTimesAndValues)
{
    ASSERT_TRUE(OuvreFixture("scope_memory_detail")) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "CH2"}));
    ASSERT_EQ(pages[1]->nmes(), 200);
    const auto t = Colonne("t");
    const auto v = Colonne("CH2");
    EXPECT_DOUBLE_EQ(t[0], -0.08);
    EXPECT_DOUBLE_EQ(t[1], -0.07996);
    EXPECT_DOUBLE_EQ(t[199], -0.07204);
    EXPECT_DOUBLE_EQ(v[0], 2.49);
    EXPECT_DOUBLE_EQ(v[10], 2.01);
    EXPECT_DOUBLE_EQ(v[50], -2.49);
}

TEST_F(LectureCSV, MemoryLengthSampleOfTwoNumbersIsDetail)
{
    // Without the mode line, a first sample line of two numbers.
    QByteArray b = "Memory Length,129\nSource,CH1\nSampling Period,1.0e-03\nWaveform Data,\n";
    for (int i = 0; i < 129; ++i)
        b += QByteArray::number(i * 0.5) + "," + QByteArray::number(i % 7) + ",\n";
    ASSERT_TRUE(Ouvre(Fichier(b)));
    EXPECT_DOUBLE_EQ(Colonne("t")[128], 64);
    EXPECT_DOUBLE_EQ(Colonne("CH1")[128], 128 % 7);
}

// One unreadable cell in the samples of any instrument or logger layout is a missing
// value: the import goes on, every row kept, without a word.
TEST_F(LectureCSV, UnreadableSampleIsMissingAndTheRowsStay)
{
    struct Cas
    {
        const char *couche;
        QByteArray octets;
        const char *nom; // the Variable that holds the bad cell
        int page;
        int lignes;
        int ligneNaN;
    };
    QByteArray memoire = Memoire(129);
    memoire.replace("\n-54,\n", "\n5x,\n"); // sample 10
    QByteArray detail = "Memory Length,129\nSource,CH1\nMode,Detail,\nWaveform Data,\n";
    for (int i = 0; i < 129; ++i)
        detail += QByteArray::number(i * 0.5) + "," + (i == 1 ? QByteArray("zz") : QByteArray::number(i % 7)) + ",\n";
    QByteArray logger = QByteArray("Set1;Set1;Set1;Set2;Set2;Set2\nTime;Position;Velocity;Time;Position;Velocity\n");
    for (int i = 0; i < 8; ++i)
        logger += "0," + QByteArray::number(i) + ";" + (i == 3 ? "Err" : "1") + ";2;0," + QByteArray::number(i) +
                  ";1;3\n";
    const Cas cas[] = {
        {"enregistrement", Enregistrement(200) + ",,,0.3,1-2,\n,,,0.4,0.5,\n", "V", 1, 202, 200},
        {"mémoire", memoire, "CH1", 1, 129, 10},
        {"mémoire en détail", detail, "CH1", 1, 129, 1},
        {"spectrophotomètre", "Spectre\r\nDate : 12/03/2021\r\nInstrument : UviLine 9400\r\nl [nm]\tAbsorption [A]\r\n400\t0,12\r\n410\tErr\r\n420\t0,40\r\n", "Absorption",
         1, 3, 1},
        {"enregistreur", logger, "d", 1, 8, 3},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.couche);
        ASSERT_TRUE(Ouvre(Fichier(c.octets))) << ErreurFichier.toStdString();
        const std::vector<double> v = Colonne(QString::fromUtf8(c.nom), c.page);
        ASSERT_EQ(int(v.size()), c.lignes);
        for (int i = 0; i < c.lignes; ++i)
            EXPECT_EQ(std::isnan(v[i]), i == c.ligneNaN) << i;
        EXPECT_TRUE(dialogues.vus.empty());
    }
}

TEST_F(LectureCSV, SpectrophotometerFileOf16BitCharacters)
{
    ASSERT_TRUE(OuvreFixture("uviline_utf16"));
    EXPECT_EQ(Noms(), QStringList({"λ", "Absorption"}));
    EXPECT_EQ(G("λ").nomUnite(), u"nm"_s);
    EXPECT_EQ(G("Absorption").nomUnite(), u"A"_s);
    EXPECT_EQ(G("λ").fonct.expression, u"λ [nm]"_s);
    EXPECT_EQ(Colonne("λ"), (std::vector<double>{400, 410, 420, 430}));
    EXPECT_EQ(Colonne("Absorption"), (std::vector<double>{0.12, 0.25, 0.40, 0.38}));
}

// The samples past what a page holds are said and counted, not dropped without a word.
TEST_F(LectureCSV, SpectrophotometerRowsBeyondAPageAreSaid)
{
    QByteArray texte = "Spectre\r\nDate : 12/03/2021\r\nInstrument : UviLine 9400\r\nl [nm]\tAbsorption [A]\r\n";
    for (int i = 0; i < 131073; ++i)
        texte += "400\t0,5\r\n";
    ASSERT_TRUE(Ouvre(Fichier(texte)));
    EXPECT_EQ(pages[1]->nmes(), 131072);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"131072 lignes au maximum par page, non lues : 1"_s);
    EXPECT_EQ(NonStockes().rangees, 1);
}

// --- data logger

struct Sens
{
    QString nom;
    QString sens;
};

std::vector<Sens> NomsEtSens()
{
    std::vector<Sens> r;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        r.push_back({grandeurs[c]->nom, grandeurs[c]->fonct.expression});
    return r;
}

bool operator==(const Sens &a, const Sens &b) { return a.nom == b.nom && a.sens == b.sens; }
void PrintTo(const Sens &s, std::ostream *os) { *os << s.nom.toStdString() << ':' << s.sens.toStdString(); }

QStringList Commentaires()
{
    QStringList l;
    for (int p = 1; p <= NbrePages; ++p)
        l.append(pages[p]->CommentaireP);
    return l;
}

TEST_F(LectureCSV, LoggerRunsArePagesAndShortRunsGo)
{
    // Runs Set1 and Set2 of 8 rows stay; Set3 of 7 rows goes.
    ASSERT_TRUE(OuvreFixture("logger_2runs")) << ErreurFichier.toStdString();
    EXPECT_EQ(Commentaires(), QStringList({"Set1", "Set2"}));
    EXPECT_THAT(NomsEtSens(), ElementsAre(Sens{"t", "temps"}, Sens{"d", "position"}, Sens{"v", "vitesse"}));
    EXPECT_EQ(pages[1]->nmes(), 8);
    EXPECT_EQ(pages[2]->nmes(), 8);
    EXPECT_THAT(Colonne("d", 2), ElementsAre(1.5, 1.7, 1.9, DoubleNear(2.1, 1e-12), 2.3, 2.5, 2.7, 2.9));
    EXPECT_TRUE(PileSauvegarde.empty());
}

TEST_F(LectureCSV, LoggerIsChosenFromSixRunLabels)
{
    ASSERT_TRUE(OuvreFixture("logger_run6"));
    EXPECT_EQ(Commentaires(), QStringList({"Run #1", "Run #2"}));
    // Five: an ordinary table, whose names are the titles of its first line, blanks and
    // all ("Run #1" is Run1), one page.
    ASSERT_TRUE(OuvreFixture("logger_run5"));
    EXPECT_EQ(IndexNomGrandeur("d"), grandeurInconnue);
    EXPECT_NE(IndexNomGrandeur("Run1"), grandeurInconnue);
}

TEST_F(LectureCSV, LoggerNamesOfUtf8AndResultants)
{
    ASSERT_TRUE(OuvreFixture("logger_utf8"));
    EXPECT_EQ(Commentaires(), QStringList({"Exécuter #1", "Exécuter #2"}));
    EXPECT_THAT(NomsEtSens(), ElementsAre(Sens{"t", "temps"}, Sens{"FR", "force résultante"},
                                          Sens{"a", "accélération"}));
}

TEST_F(LectureCSV, LoggerColumnsSeenTwiceInOneRunOpenTheNext)
{
    QByteArray b = "Set;Set;Set;Set;Set;Set\nTime;Position;Velocity;Time;Position;Velocity\n";
    for (int i = 0; i < 8; ++i)
        b += QByteArray::number(i) + ";1;2;" + QByteArray::number(i) + ";3;4\n";
    ASSERT_TRUE(Ouvre(Fichier(b)));
    EXPECT_EQ(Commentaires(), QStringList({"Set", "C"}));
    EXPECT_EQ(Colonne("v", 2), std::vector<double>(8, 4));
}

TEST_F(LectureCSV, LoggerWithOneTitleLine)
{
    // Byte order mark, ';' and decimal commas; run 3 shorter, its last cells empty.
    ASSERT_TRUE(OuvreFixture("logger_title_3runs")) << ErreurFichier.toStdString();
    EXPECT_EQ(Commentaires(), QStringList({"Run #1", "Run #2", "Run #3"}));
    EXPECT_THAT(NomsEtSens(), ElementsAre(Sens{"t", "temps"}, Sens{"θ", "angle"}, Sens{"ω", "vitesse angulaire"}));
    EXPECT_EQ(Unites(), QStringList({"s", "rad", "rad/s"}));
    EXPECT_EQ(pages[1]->nmes(), 10);
    EXPECT_EQ(pages[3]->nmes(), 8);
    EXPECT_THAT(Colonne("θ", 2), ElementsAre(0.2, 0.1978, 0.1911, 0.1801, 0.1651, 0.1463, 0.1243, 0.0995, 0.0725,
                                             0.0438));
    EXPECT_DOUBLE_EQ(Colonne("ω", 3)[7], -0.7807);
    EXPECT_DOUBLE_EQ(Colonne("t", 3)[7], 0.35);
}

TEST_F(LectureCSV, LoggerWithOneTitleLineAndManyRuns)
{
    // Quoted fields, two columns a run: fourteen pages.
    TServiceDialogueScripte dialogues;
    ASSERT_TRUE(OuvreFixture("logger_title_14runs")) << ErreurFichier.toStdString();
    ASSERT_EQ(NbrePages, 14);
    EXPECT_EQ(pages[14]->CommentaireP, u"Run #14"_s);
    EXPECT_EQ(Noms(), QStringList({"t", "d"}));
    EXPECT_EQ(G("d").nomUnite(), u"m"_s);
    for (int p : {1, 14})
        EXPECT_EQ(pages[p]->nmes(), 8);
    EXPECT_DOUBLE_EQ(Colonne("d", 14)[7], 0.5 + 0.14 + 0.14);
    EXPECT_TRUE(dialogues.vus.empty());

    // Beyond the 32 pages the runs are left out, and the user is told.
    QByteArray b;
    for (int r = 1; r <= 34; ++r)
        b += "Time (s) Run #" + QByteArray::number(r) + ",Voltage (V) Run #" + QByteArray::number(r) + ",";
    b += "\n";
    for (int i = 0; i < 8; ++i)
        for (int r = 1; r <= 34; ++r)
            b += QByteArray::number(i) + "," + QByteArray::number(r + i) + (r == 34 ? "\n" : ",");
    ASSERT_TRUE(Ouvre(Fichier(b)));
    ASSERT_EQ(NbrePages, 32);
    EXPECT_EQ(pages[32]->CommentaireP, u"Run #32"_s);
    EXPECT_EQ(Colonne("Voltage", 32), (std::vector<double>{32, 33, 34, 35, 36, 37, 38, 39}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"32 pages au maximum : les 2 derniers essais ne sont pas lus"_s);
}

// --- merges

TEST_F(LectureCSV, InstrumentMergeNeedsTwoExperimentalVariables)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    const CodeGrandeur u = Exp("u");
    Page({t, u}, {{0, 1}});
    ASSERT_TRUE(Ajoute(Fixture("scope_memory")));
    EXPECT_EQ(Noms(), QStringList({"t", "u"})); // no renaming of the document's quantities
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[2]->nmes(), 129);
    EXPECT_DOUBLE_EQ(Colonne("u", 2)[0], -64 * 0.02 + 0.1);
    // Too few samples: the page goes again.
    EXPECT_FALSE(Ajoute(Fixture("scope_memory_128")));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    // A data logger's runs are not merged.
    EXPECT_FALSE(Ajoute(Fixture("logger_2runs")));
    EXPECT_EQ(NbrePages, 2);

    grandeurs[u]->fonct.genreC = g_fonction;
    MajIndexGrandeurs();
    EXPECT_FALSE(Ajoute(Fixture("scope_memory")));
    EXPECT_FALSE(Ajoute(Fixture("uviline_utf16")));
    EXPECT_EQ(NbrePages, 2);
}

} // namespace
