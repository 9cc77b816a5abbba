// The Arduino line acquisition window: decoding of the lines, point and temporal modes with
// a fake clock, its settings in the preferences file and its transfer to the document.
#include "acquisition_fixture.h"

#include "acquisition/decoupeLigne.h"
#include "acquisition/reglagesAcquisition.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/fichierIni.h"

#include <QTimer>

namespace {

class Arduino : public AcquisitionDemarree
{
protected:
    void SetUp() override
    {
        AcquisitionDemarree::SetUp();
        demarre();
    }
    // The window in temporal mode, its clock in our hands (maintenant in milliseconds).
    TArduinoForm &temporel(TModeTemporel mode, TTrigger declenchement = tClavier)
    {
        TArduinoForm &f = montreArduino();
        // Horloge returns maintenant times 1'000'000, so the milliseconds the tests step become
        // the window's clock units: a step of 250 moves it by 250,000,000, which the temporal
        // tests then read as 0.25 s.
        f.Horloge = [this] { return maintenant * 1'000'000; };
        f.pointparpoint = false;
        f.modeTemps = mode;
        f.trigger = declenchement;
        // AppliqueMode comes last, after pointparpoint, modeTemps and trigger are set, so that it
        // applies those values.
        f.AppliqueMode();
        return f;
    }
    // One line received, the clock moved on by pasMs first.
    void ligne(TArduinoForm &f, const QString &texte, qint64 pasMs = 0)
    {
        // The clock moves before the line is handled, so the line carries the new time; a first
        // line with pasMs 0 keeps the start time.
        maintenant += pasMs;
        f.TraiteLigne(texte);
    }
    // Bytes read by one tick, then the ticks that decode what its budget left.
    static void recoit(TArduinoForm &f, const QByteArray &octets)
    {
        // A tick decodes only a budget of lines and leaves the rest; the ten empty ticks that
        // follow let that rest be decoded, which is enough for the short inputs given here.
        f.DecodeOctets(octets);
        for (int tick = 0; tick < 10; ++tick)
            f.DecodeOctets({});
    }
    // Writes a grid cell as the user would; the item at (l, c) must already exist.
    void cellule(TArduinoForm &f, int l, int c, const QString &texte) { f.grid->item(l, c)->setText(texte); }
    // Reads point j of channel monde; channel 0 holds the index in point mode and the time in
    // temporal mode.
    double valeur(TArduinoForm &f, int monde, int j) { return f.grapheA->monde[std::size_t(monde)]->Valeur[std::size_t(j)]; }

    // The fake clock in milliseconds; it starts away from zero, so the times the tests check are
    // differences and not raw clock values.
    qint64 maintenant = 1000000;
};

TEST_F(Arduino, LinesSplitOnCommasAndBlanksWithQuotedFields)
{
    struct Cas
    {
        const char *ligne;
        QStringList champs;
    };
    // Commas and blanks both separate fields; an empty field between two commas or after a last
    // comma is kept; quotes keep a comma inside one field; blanks at either end give no field.
    const Cas cas[] = {
        {"1.5,2.25 3", {"1.5", "2.25", "3"}},
        {"1,,2", {"1", "", "2"}},
        {"1,2,", {"1", "2", ""}},
        {"\"1,5\",2", {"1,5", "2"}},
        {"  7  ", {"7"}},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(DecoupeLigne(QString::fromUtf8(c.ligne)), c.champs) << c.ligne;
}

TEST_F(Arduino, PointModeShowsTheLastLineOfAtMostSixChannels)
{
    TArduinoForm &f = montreArduino();
    ASSERT_TRUE(f.pointparpoint);
    // Each complete line sets NbreColonnes to its field count and puts field i into valeurC of
    // channel i, starting from channel 1.
    f.DecodeOctets("1.5,2.25 3\n");
    EXPECT_EQ(f.NbreColonnes, 3);
    EXPECT_EQ(f.grapheA->monde[1]->valeurC, 1.5);
    EXPECT_EQ(f.grapheA->monde[2]->valeurC, 2.25);
    EXPECT_EQ(f.grapheA->monde[3]->valeurC, 3);
    // The quoted "1,5" is one field, and it is read as 1.5; the CR before the LF ends nothing
    // extra.
    f.DecodeOctets("\"1,5\",2\r\n");
    EXPECT_EQ(f.NbreColonnes, 2);
    EXPECT_EQ(f.grapheA->monde[1]->valeurC, 1.5);
    // Nine fields are cut to six channels, so NbreColonnes stops at 6 and channel 6 gets the sixth
    // field.
    f.DecodeOctets("1,2,3,4,5,6,7,8,9\n");
    EXPECT_EQ(f.NbreColonnes, 6);
    EXPECT_EQ(f.grapheA->monde[6]->valeurC, 6);
}

TEST_F(Arduino, ALineSplitOverTwoReadsIsDecodedOnceWhole)
{
    TArduinoForm &f = montreArduino();
    recoit(f, "12.5,");
    // Without a line end nothing is decoded yet, and NbreColonnes keeps -1.
    EXPECT_EQ(f.NbreColonnes, -1);
    // The read completes "12.5,7", then "3,4" is ended by its CR alone, so liste holds the fields
    // of this last line.
    recoit(f, "7\r\n3,4\r");
    EXPECT_EQ(f.liste, QStringList({"3", "4"}));
    EXPECT_EQ(f.grapheA->monde[1]->valeurC, 3);
    recoit(f, "\n"); // the LF after CR ends an empty line: ignored
    EXPECT_EQ(f.liste, QStringList({"3", "4"}));
}

TEST_F(Arduino, LinesBeyondATicksBudgetWaitForTheNextTicks)
{
    TArduinoForm &f = temporel(mDeclenche);
    // dureeMax is raised, and since the clock never moves all 3000 points fall inside the sweep.
    f.dureeMax = 3600;
    f.StartBtnClick();
    QByteArray octets;
    for (int k = 0; k <= 3000; ++k)
        octets += QByteArray::number(k) + "\r\n";
    // The partial "30" stays buffered: once "01\n" arrives later it is decoded as the single value
    // 3001.
    octets += "30"; // a line not ended yet
    int ticks = 1;
    f.DecodeOctets(octets);
    // Empty ticks run until every line is decoded; the 100000 cap stops the loop if the points
    // never reach 3000.
    while (f.grapheA->NbrePoints() < 3000 && ticks < 100000) {
        f.DecodeOctets({});
        ++ticks;
    }
    EXPECT_EQ(f.grapheA->NbrePoints(), 3000); // every line but the first, which sets the time origin
    EXPECT_EQ(f.grapheA->monde[1]->Valeur[2999], 3000);
    recoit(f, "01\n");
    EXPECT_EQ(f.grapheA->monde[1]->Valeur[3000], 3001);
}

TEST_F(Arduino, PointModeRecordsAPointAtEachAcquisition)
{
    TArduinoForm &f = montreArduino();
    // In point mode each StartBtnClick records the last line received: k goes into channel 0 as
    // the index and the fields into channels 1 and 2.
    for (int k = 0; k < 4; ++k) {
        f.TraiteLigne(QStringLiteral("%1,%2").arg(k).arg(10 * k));
        f.StartBtnClick();
    }
    EXPECT_EQ(f.grapheA->NbrePoints(), 4);
    EXPECT_EQ(valeur(f, 0, 3), 3);
    EXPECT_EQ(valeur(f, 2, 3), 30);
    EXPECT_TRUE(f.MesurielBtn->isEnabled());
    // RazBtnClick clears the points, so the next acquisition is point 0 again, with index 0.
    f.RazBtnClick();
    f.StartBtnClick();
    EXPECT_EQ(f.grapheA->NbrePoints(), 1);
    EXPECT_EQ(valeur(f, 0, 0), 0); // index 0 again
}

TEST_F(Arduino, TheFirstTemporalLineOnlySetsTheTimeOrigin)
{
    TArduinoForm &f = temporel(mDeclenche);
    f.StartBtnClick();
    // The first line after the start only fixes the time origin, so no point is added.
    ligne(f, QStringLiteral("5,6"));
    EXPECT_EQ(f.grapheA->NbrePoints(), 0);
    // 250 ms later the line becomes point 0, at time 0.25 s from that origin.
    ligne(f, QStringLiteral("7,8"), 250);
    ASSERT_EQ(f.grapheA->NbrePoints(), 1);
    EXPECT_DOUBLE_EQ(valeur(f, 0, 0), 0.25);
    EXPECT_EQ(valeur(f, 1, 0), 7);
    EXPECT_EQ(valeur(f, 2, 0), 8);
}

TEST_F(Arduino, WithTheBoardsClockTheFirstFieldIsTheTimeOfTheSweep)
{
    TArduinoForm &f = temporel(mDeclenche);
    // With tempsArduino the first field is the board's time, so only the other two fields count as
    // channels.
    f.tempsArduino = true;
    f.StartBtnClick();
    // This line only sets the start; times are then counted from the next line, 0.3, so 0.3 gives
    // 0 and 0.5 gives 0.2.
    ligne(f, QStringLiteral("0.1,9,9"));
    ligne(f, QStringLiteral("0.3,1,2"));
    ligne(f, QStringLiteral("0.5,1,2"));
    EXPECT_EQ(f.NbreColonnes, 2);
    ASSERT_EQ(f.grapheA->NbrePoints(), 2);
    EXPECT_DOUBLE_EQ(valeur(f, 0, 0), 0);
    EXPECT_DOUBLE_EQ(valeur(f, 0, 1), 0.2);
    EXPECT_EQ(valeur(f, 2, 1), 2);
}

TEST_F(Arduino, ARisingTriggerNeedsACrossingAndTheCrossingLineIsPointZero)
{
    TArduinoForm &f = temporel(mDeclenche, tMontant);
    // With the cells at 0 and 1023, the bar runs inverted: its value 512 gives the threshold 511,
    // and 0 gives 1023.
    cellule(f, 2, 2, QStringLiteral("0"));
    cellule(f, 3, 2, QStringLiteral("1023"));
    f.triggerTB->setValue(512);
    f.StartBtnClick();
    EXPECT_DOUBLE_EQ(f.seuilTrigger, 511);
    ligne(f, QStringLiteral("900")); // the time origin
    // A value above the threshold is not enough: the line before must be below it, and here it was
    // 900 too.
    ligne(f, QStringLiteral("900"), 10); // above the threshold, but no crossing
    ligne(f, QStringLiteral("100"), 10);
    EXPECT_EQ(f.grapheA->NbrePoints(), 0);
    // 100 then 600 crosses 511 upward, so this line starts the sweep as point 0, at time 0.
    ligne(f, QStringLiteral("600"), 10);
    ligne(f, QStringLiteral("700"), 10);
    ASSERT_EQ(f.grapheA->NbrePoints(), 2);
    EXPECT_EQ(valeur(f, 1, 0), 600);
    EXPECT_EQ(valeur(f, 1, 1), 700);
    EXPECT_EQ(valeur(f, 0, 0), 0); // the sweep is timed from its crossing line
    EXPECT_DOUBLE_EQ(valeur(f, 0, 1), 0.01);

    f.triggerTB->setValue(0); // the bar's top
    EXPECT_DOUBLE_EQ(f.seuilTrigger, 1023);
}

TEST_F(Arduino, ASweepStopsAt8192Points)
{
    TArduinoForm &f = temporel(mDeclenche);
    // With 1 ms steps, 8200 lines span only 8.2 s, far under dureeMax, so the 8192 point limit is
    // what ends the sweep and clears tempsActif.
    f.dureeMax = 3600;
    f.StartBtnClick();
    ligne(f, QStringLiteral("0"));
    for (int k = 0; k < 8200; ++k)
        ligne(f, QString::number(k), 1);
    EXPECT_EQ(f.grapheA->NbrePoints(), 8192);
    EXPECT_FALSE(f.tempsActif);
    EXPECT_EQ(valeur(f, 1, 8191), 8191);
}

TEST_F(Arduino, RollingKeepsTheLastDurationShownFromItsOldestPoint)
{
    TArduinoForm &f = temporel(mRoll);
    // Lines come every 0.25 s with values 1 to 12, at times 0.25 to 3.0 s; a 1 s window ending at
    // 3.0 holds the values 8 to 12, 5 points.
    f.dureeMax = 1;
    f.StartBtnClick();
    ligne(f, QStringLiteral("0"));
    for (int k = 1; k <= 12; ++k) // every 0.25 s: the window holds the points of 2 .. 3 s
        ligne(f, QString::number(k), 250);
    EXPECT_EQ(f.grapheA->NbrePoints(), 5);
    EXPECT_EQ(f.indiceCourant, 5);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(valeur(f, 1, j), 8 + j);
        EXPECT_EQ(valeur(f, 0, j), 0.25 * j); // the live graph: from the oldest point
    }
    // valeurC of channel 0 is the time of the newest point, 3 s from the origin, while the points
    // are drawn from 0.
    EXPECT_EQ(f.grapheA->monde[0]->valeurC, 3);
    EXPECT_EQ(f.grapheA->indexRoll, 0);
    EXPECT_TRUE(f.tempsActif);
}

TEST_F(Arduino, RollingWithTheBoardsClockHasOneOrigin)
{
    TArduinoForm &f = temporel(mRoll);
    f.tempsArduino = true;
    f.dureeMax = 1;
    f.StartBtnClick();
    // Line k carries time 0.25k and value k; the window ending at 5.0 keeps the values 16 to 20,
    // and the newest time is shown as 5.0 - 0.25 = 4.75.
    for (int k = 0; k <= 20; ++k) // the first line sets nothing but the start
        ligne(f, QStringLiteral("%1,%2").arg(0.25 * k).arg(k));
    EXPECT_EQ(f.tempsZero, 0.25);
    EXPECT_EQ(f.grapheA->NbrePoints(), 5);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(valeur(f, 1, j), 16 + j);
        EXPECT_EQ(valeur(f, 0, j), 0.25 * j);
    }
    EXPECT_EQ(f.grapheA->monde[0]->valeurC, 4.75);
    EXPECT_TRUE(f.tempsActif);
}

// The board's times are decimal counts: each time is the difference of the counts, read as
// the decimal it is (0.02, not 0.0199999999999818), whatever the form the board writes.
TEST_F(Arduino, TheBoardsTimesAreExactToItsResolution)
{
    TArduinoForm &f = temporel(mDeclenche);
    f.tempsArduino = true;
    f.dureeMax = 100;
    f.StartBtnClick();
    // The first line, 1234.52, is only the start and times count from 1234.54, so 1234.56 gives
    // 0.02, 1234.6 gives 0.06, 1.23458e3 (1234.58) gives 0.04 and 1234.5405 gives 0.0005.
    const char *lignes[] = {"1234.52,9", "1234.54,0", "1234.56,1", "1234.6,2", "1.23458e3,3", "1234.5405,4"};
    for (const char *l : lignes) // the first line sets nothing but the start
        ligne(f, QString::fromLatin1(l));
    const double attendus[] = {0, 0.02, 0.06, 0.04, 0.0005};
    ASSERT_EQ(f.grapheA->NbrePoints(), 5);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(valeur(f, 1, j), j);
        EXPECT_EQ(valeur(f, 0, j), attendus[j]) << j;
    }
}

TEST_F(Arduino, FreeRunningShowsTheLastCompleteSweep)
{
    TArduinoForm &f = temporel(mRelaxe);
    f.dureeMax = 1;
    f.StartBtnClick();
    ligne(f, QStringLiteral("0"));
    // 100 ms steps over a 1 s duration: 11 lines of 1 fill the first sweep, 11 lines of 2 the
    // second, and 8 more are in the third.
    for (int k = 0; k < 30; ++k)
        ligne(f, QString::number(k < 11 ? 1 : 2), 100);
    // First sweep: 11 points of 1; the second (of 2) complete after 11 more lines.
    EXPECT_EQ(f.grapheA->NbrePoints(), 11);
    // The shown graph is the second, complete sweep, with values 2; NbrePointsNew counts the 8
    // points of the sweep still being filled.
    EXPECT_EQ(valeur(f, 1, 5), 2);
    EXPECT_EQ(f.grapheA->NbrePointsNew, 8);
}

TEST_F(Arduino, AByteOfAWrongSpeedShowsTheWarningForAMinute)
{
    TArduinoForm &f = montreArduino();
    EXPECT_FALSE(f.VitesseLabel->isVisible());
    f.DecodeOctets("1,2\n");
    EXPECT_FALSE(f.VitesseLabel->isVisible());
    f.pointparpoint = false; // the line is kept, not decoded as numbers
    // A line carrying these bytes makes the speed warning visible and starts TimerCarac for 60000
    // ms.
    f.DecodeOctets("\xfe\x80<\n");
    EXPECT_TRUE(f.VitesseLabel->isVisible());
    EXPECT_EQ(f.VitesseLabel->text(), constmes::VerifierVitesseSerie);
    EXPECT_EQ(f.TimerCarac->interval(), 60000);
    EXPECT_TRUE(f.TimerCarac->isActive());
    // Its tick hides the warning again.
    f.TimerCaracTimer();
    EXPECT_FALSE(f.VitesseLabel->isVisible());
}

TEST_F(Arduino, ReadingTicksEvery20MsAt9600BaudElse2)
{
    TArduinoForm &f = montreArduino();
    // Speed code 14 gives a 20 ms reading tick, and codes 15 and 19 give 2 ms, checked after each
    // StartBtnClick.
    for (const auto &[vitesse, intervalle] : {std::pair{14, 20}, {15, 2}, {19, 2}}) {
        f.VoieSerie->Vitesse = vitesse;
        f.StartBtnClick();
        EXPECT_EQ(f.TimerAcq->interval(), intervalle) << vitesse;
    }
    EXPECT_EQ(f.TimerAcq->timerType(), Qt::PreciseTimer);
}

// --- preferences

TEST_F(Arduino, AnEmptySectionGivesTheDefaults)
{
    // With no saved section the window opens at speed code 14, a duration of 15, the bar at 512,
    // point mode and single sweeps.
    TArduinoForm &f = montreArduino();
    EXPECT_EQ(f.VoieSerie->Vitesse, 14);
    EXPECT_EQ(f.dureeMax, 15);
    EXPECT_EQ(f.triggerTB->value(), 512);
    EXPECT_TRUE(f.pointparpoint);
    EXPECT_TRUE(f.monocoup);
    const QStringList noms{"index", "X", "Y", "Z", "aX", "aY", "aZ"}; // column 1 shows the mode
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(f.grid->item(0, k + 1)->text(), noms[k]);
    EXPECT_EQ(f.grapheA->monde[0]->nom, QStringLiteral("index")); // the graph names it as the grid
    EXPECT_EQ(f.grid->item(3, 2)->text(), QStringLiteral("1"));
}

TEST_F(Arduino, SettingsRoundTripThroughThePreferencesFile)
{
    TArduinoForm &f = montreArduino();
    f.dureeMax = 42;
    f.triggerTB->setValue(100);
    f.modeTemps = mRoll;
    f.trigger = tDescendant;
    f.monocoup = false;
    f.tempsArduino = true;
    f.startCommand = QStringLiteral("S");
    f.terminateur = tCRLF;
    f.VoieSerie->Vitesse = 18;
    f.CommandEdit->setText(QStringLiteral("Set"));
    f.grid->item(0, 2)->setText(QStringLiteral("U"));
    f.grid->item(1, 2)->setText(QStringLiteral("V"));
    // Closing the window writes its settings into the preferences file, read back here both raw
    // and through TreglagesArduino.
    f.close();
    TfichierIni ini(NomFichierIni);
    EXPECT_EQ(ini.LitEntier("Arduino", "DureeMax", 0), 42);
    EXPECT_EQ(ini.LitChaine("Arduino", "Commande0"), QStringLiteral("Set"));

    TreglagesArduino r;
    r.Lit(ini);
    EXPECT_EQ(r.Seuil, 100);
    EXPECT_EQ(r.Mode, int(mRoll));
    EXPECT_EQ(r.Trigger, int(tDescendant));
    EXPECT_FALSE(r.Monocoup);
    EXPECT_TRUE(r.TempsArduino);
    EXPECT_EQ(r.Start, QStringLiteral("S"));
    EXPECT_EQ(r.Terminateur, int(tCRLF));
    EXPECT_EQ(r.Baud, 18);
    // Grid column 2 is channel 1: row 0 gives its name and row 1 its unit.
    EXPECT_EQ(r.Nom[1], QStringLiteral("U"));
    EXPECT_EQ(r.Unite[1], QStringLiteral("V"));
}

TEST_F(Arduino, ValuesOutOfRangeReadTheirDefaults)
{
    // Each out-of-range entry falls back to its default: Baud 3 to 14, DureeMax 0 to 15, Seuil
    // 5000 to 512, and Mode, Trigger and Terminateur to 0; a valid Nom2 is kept.
    ecritIni("[Arduino]\nBaud=3\nDureeMax=0\nSeuil=5000\nMode=7\nTrigger=-1\nTerminateur=9\nNom2=W\n");
    TreglagesArduino r;
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.Baud, 14);
    EXPECT_EQ(r.DureeMax, 15);
    EXPECT_EQ(r.Seuil, 512);
    EXPECT_EQ(r.Mode, 0);
    EXPECT_EQ(r.Trigger, 0);
    EXPECT_EQ(r.Terminateur, 0);
    EXPECT_EQ(r.Nom[2], QStringLiteral("W"));
}

// --- transfer

class ArduinoTransfert : public Arduino
{
protected:
    // As File > Nouveau > "Arduino": the default document is closed.
    void SetUp() override
    {
        Arduino::SetUp();
        // The menu item opens the window on a new document, so the tests below use the global
        // ArduinoForm rather than montreArduino.
        fenetre->ArduinoItem->trigger();
        dialogues->vus.clear(); // "Pas de voie série": this machine has no board
    }
    // n points of two channels recorded in point mode: (k, 10k).
    TArduinoForm &points(int n)
    {
        TArduinoForm &f = *ArduinoForm;
        // The points are cleared first, so each call starts again at index 0, even when it follows
        // an earlier transfer.
        f.RazBtnClick();
        for (int k = 0; k < n; ++k) {
            f.TraiteLigne(QStringLiteral("%1,%2").arg(k).arg(10 * k));
            f.StartBtnClick();
        }
        // mondeMax is set to the number of channels before each transfer.
        f.grapheA->mondeMax = f.NbreColonnes;
        return f;
    }
    // Looks a column up by name in the current page; IndexNom must find that name.
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }
};

TEST_F(ArduinoTransfert, PointsBecomeANewPageDrawnAsCrosses)
{
    TArduinoForm &f = points(5);
    // Channel 2 keeps no name, so the transfer names it x2.
    f.grid->item(0, 3)->setText(QString()); // column 3: channel 2 without a name
    // The transfer hides the window, writes page 1 with index, X and x2, and draws X against x2 as
    // crosses in channel 1's color.
    f.MesurielBtnClick();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(pages[1]->nmes(), 5);
    EXPECT_EQ(colonne(QStringLiteral("index"))[4], 4);
    EXPECT_EQ(colonne(QStringLiteral("X"))[3], 3);
    EXPECT_EQ(colonne(QStringLiteral("x2"))[3], 30);
    const TCoordonnee &c = GrapheVariab->coordonnee[1];
    EXPECT_EQ(c.nomX, QStringLiteral("X"));
    EXPECT_EQ(c.nomY, QStringLiteral("x2"));
    EXPECT_TRUE(c.Trace.contient(trPoint));
    EXPECT_EQ(c.Motif, mCroix);
    EXPECT_EQ(c.couleur, couleurVoie[1]);
    EXPECT_TRUE(GrapheVariab->configCharge);
    EXPECT_FALSE(GrapheVariab->useDefaut);
    EXPECT_EQ(ModeAcquisition, AcqArduino);
    // The document is marked modified but has no file name, and the graph tab is brought forward.
    EXPECT_TRUE(ModifFichier);
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);
}

TEST_F(ArduinoTransfert, AnExistingExperimentalQuantityKeepsItsUnit)
{
    TArduinoForm &f = points(4);
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("X"), Variable);
    grandeurs[x]->setNomUnite(QStringLiteral("m"));
    f.grid->item(1, 2)->setText(QStringLiteral("V"));
    // X already exists, so it keeps its code and its unit m; the unit V typed in the grid is not
    // applied to it.
    f.MesurielBtnClick();
    EXPECT_EQ(IndexNom(QStringLiteral("X")), x);
    EXPECT_EQ(grandeurs[x]->nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(colonne(QStringLiteral("X"))[2], 2);
}

TEST_F(ArduinoTransfert, ANameThatIsNotAnExperimentalVariableWritesNothing)
{
    struct Cas
    {
        const char *nom;
        QString message;
    };
    const Cas cas[] = {
        {"i", constmes::erNomNonExperimental + "i"},                      // the index, code 124
        {"X", constmes::erNomDouble + "X"},                               // two columns of one name
        {"2a", constmes::erNomLettre + " : 2a"},                          // refused as a name
    };
    TArduinoForm &f = points(4);
    const int avant = NbrePages, grandeursAvant = NbreGrandeurs;
    // Each refused name shows exactly one message and adds neither a page nor a quantity; click
    // goes through the button as a user would.
    for (const Cas &c : cas) {
        dialogues->vus.clear();
        f.grid->item(0, 3)->setText(QString::fromUtf8(c.nom));
        f.MesurielBtn->click();
        EXPECT_EQ(messages(), std::vector<QString>{c.message}) << c.nom;
        EXPECT_EQ(NbrePages, avant);
        EXPECT_EQ(NbreGrandeurs, grandeursAvant);
    }
}

TEST_F(ArduinoTransfert, ThirtyTwoPagesRefuseTheTransferBeforeAnyChange)
{
    TArduinoForm &f = points(4);
    // Each added page is given one measure so that it counts as full, until MaxPages is reached.
    while (NbrePages < MaxPages) {
        AjoutePage();
        pages[pageCourante]->SetNmes(1);
    }
    const int grandeursAvant = NbreGrandeurs;
    f.MesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erMaxPagesAcquisition});
    // The refusal comes before any quantity is created.
    EXPECT_EQ(NbreGrandeurs, grandeursAvant);
}

TEST_F(ArduinoTransfert, ATemporalSweepIsDrawnAsALine)
{
    TArduinoForm &f = temporel(mDeclenche);
    f.StartBtnClick();
    ligne(f, QStringLiteral("0"));
    // After the origin line, point k is read 10(k+1) ms later, so the last of 12 is at 0.12 s, and
    // a temporal page is drawn X against temps as a straight line.
    for (int k = 0; k < 12; ++k)
        ligne(f, QString::number(k), 10);
    f.StopBtnClick();
    f.grapheA->mondeMax = f.NbreColonnes;
    f.MesurielBtnClick();
    ASSERT_EQ(pages[pageCourante]->nmes(), 12);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("temps"))[11], 0.12);
    const TCoordonnee &c = GrapheVariab->coordonnee[1];
    EXPECT_EQ(c.nomX, QStringLiteral("temps"));
    EXPECT_EQ(c.nomY, QStringLiteral("X"));
    EXPECT_TRUE(c.Trace.contient(trLigne));
    EXPECT_EQ(c.Ligne, LiDroite);
}

TEST_F(ArduinoTransfert, ARollingPageHoldsItsPointsInOrderEachAtItsTime)
{
    TArduinoForm &f = temporel(mRoll);
    f.dureeMax = 1;
    f.StartBtnClick();
    ligne(f, QStringLiteral("0"));
    for (int k = 1; k <= 12; ++k) // a first second at 0.25 s ..
        ligne(f, QString::number(k), 250);
    // The first 12 lines reach 3.0 s; the next 8, 0.125 s apart, reach 4.0 s, so the last second
    // holds value 12 at 3.0 and 13 to 20 after it, 9 points.
    for (int k = 13; k <= 20; ++k) // .. then faster: a later second holds more points
        ligne(f, QString::number(k), 125);
    f.StopBtnClick();
    f.grapheA->mondeMax = f.NbreColonnes;
    f.MesurielBtnClick();
    ASSERT_EQ(pages[pageCourante]->nmes(), 9); // 3 .. 4 s
    const TVecteur &t = colonne(QStringLiteral("temps")), &x = colonne(QStringLiteral("X"));
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(x[j], 12 + j);
        // On the page the times are counted from the start, not from the oldest point as on the
        // live graph.
        EXPECT_EQ(t[j], 3 + 0.125 * j); // the time each was read since the start
    }
}

TEST_F(ArduinoTransfert, ClosingOnAnEmptyPageBuildsTheDefaultDocument)
{
    ASSERT_TRUE(ArduinoForm->isVisible());
    EXPECT_EQ(NbrePages, 0);
    // Closing with no transfer leaves no page, so the default document is built, in simulation
    // mode.
    ArduinoForm->close();
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
}

TEST_F(ArduinoTransfert, ANewPageOfAnArduinoDocumentIsAppendedWithoutASaveQuestion)
{
    points(4).MesurielBtnClick();
    ASSERT_TRUE(ModifFichier);
    // PageAddClick on an Arduino document opens the window again, and each transfer appends a page
    // without asking to save.
    fenetre->PageAddClick();
    ASSERT_TRUE(ArduinoForm->isVisible());
    points(5).MesurielBtnClick();
    ASSERT_EQ(NbrePages, 2);
    fenetre->PageAddClick();
    points(7).MesurielBtnClick();
    EXPECT_TRUE(dialogues->vus.empty());
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(pages[1]->nmes(), 4);
    EXPECT_EQ(pages[3]->nmes(), 7);
    EXPECT_EQ(ModeAcquisition, AcqArduino);
}

} // namespace
