// The preferences: reading the file, the dialog, the keys written at OK and at the end.
#include "programme_fixture.h"

#include "app/options.h"
#include "app/reglagesProgramme.h"
#include "document/reglagesAjustement.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/mesfile.h"
#include "graph/graphker.h"
#include "graph/graphkerDefs.h"
#include "numerics/constmes.h"
#include "numerics/fft.h"
#include "numerics/fmath.h"
#include "numerics/reglagesCalcul.h"

#include <QDir>
#include <QLabel>
#include <QTimer>

#include <limits>

namespace {

// Each test starts the program without a preferences file unless one is written first; OptionsDlg
// exists once the window is up.
class Preferences : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        demarre();
        ASSERT_NE(OptionsDlg, nullptr);
    }
    // The text of a section, from its header to the next one.
    static QByteArray section(const QByteArray &texte, const QByteArray &nom)
    {
        // The header is searched for with its brackets, so a longer section name never matches; an
        // absent section gives an empty array.
        const qsizetype debut = texte.indexOf("[" + nom + "]");
        if (debut < 0)
            return {};
        // The slice runs up to and including the newline before the next header, so the last key
        // of a section still ends with "\n" and a search for "\nKey=value\n" finds it.
        const qsizetype fin = texte.indexOf("\n[", debut);
        return texte.mid(debut, fin < 0 ? -1 : fin - debut + 1);
    }
    // "Options..." from the menu, the significant digits set to chiffres, then OK.
    void chiffresParLeMenu(int chiffres)
    {
        // The timer fires inside the modal loop that the menu item starts, sets the digits on the
        // active dialog and presses OK.
        QTimer::singleShot(0, [chiffres] {
            auto *dialogue = qobject_cast<TOptionsDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dialogue, nullptr);
            dialogue->ChiffresSignifSE->setValue(chiffres);
            dialogue->OKBtn->click();
        });
        fenetre->OptionsItem->trigger();
    }
};

TEST_F(Preferences, WithoutAFileEveryOptionHasItsDefault)
{
    ASSERT_FALSE(QFile::exists(NomFichierIni));
    EXPECT_TRUE(AngleEnDegre);
    EXPECT_TRUE(ReglagesCalcul.AngleEnDegre);
    EXPECT_EQ(ReglagesCalcul.Precision, 4);
    EXPECT_EQ(ReglagesCalcul.NbreDerivee, 5);
    EXPECT_EQ(ReglagesGraphe.TaillePoint, 3);
    EXPECT_EQ(ReglagesGraphe.WidthEcran, 3.0f);
    EXPECT_EQ(Fourier().FreqSonMax, 5000);
    EXPECT_EQ(ReglagesGraphe.CoeffEllipse, 1);
    EXPECT_TRUE(ReglagesGraphe.GraduationPi);
    EXPECT_FALSE(ReglagesGraphe.TraceIntersection);
    EXPECT_TRUE(ReglagesProgramme.DateVerifVersion.isValid()); // now
}

TEST_F(Preferences, EllipseSizeTwoReadsAsNinetyFivePercent)
{
    // The file stores a code: 2 reads as 1.96 and checks the 95% button, and OK writes 2 back. In
    // the cases below, 3 reads as 2.58, 1 and 5 read as themselves, and 0 or a non-number falls
    // back to 1.
    ecritIni("[Graphe]\nCoeffEllipse=2\n");
    TOptionsDlg::LitConfig();
    EXPECT_DOUBLE_EQ(ReglagesGraphe.CoeffEllipse, 1.96);
    OptionsDlg->FormActivate();
    EXPECT_TRUE(OptionsDlg->e95RB->isChecked());
    EXPECT_EQ(OptionsDlg->e95RB->text(), u"2σ 95%");
    OptionsDlg->OKBtnClick();
    EXPECT_TRUE(section(litIni(), "Graphe").contains("\nCoeffEllipse=2\n"));
    const struct
    {
        QByteArray valeur;
        double coeff;
    } cas[] = {{"1", 1}, {"3", 2.58}, {"5", 5}, {"0", 1}, {"x", 1}};
    for (const auto &c : cas) {
        ecritIni("[Graphe]\nCoeffEllipse=" + c.valeur + "\n");
        TOptionsDlg::LitConfig();
        EXPECT_DOUBLE_EQ(ReglagesGraphe.CoeffEllipse, c.coeff) << c.valeur.constData();
    }
}

TEST_F(Preferences, TheEllipseNoteAgreesWithItsSubject)
{
    const auto *note = OptionsDlg->findChild<QLabel *>(QStringLiteral("NoteEllipses"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), u"L'utilisation des ellipses suppose que les incertitudes \n"
                            u"soient données sous forme d'écart-type");
}

// Values no program wrote (the largest long, a factor of a thousand) read as the default; the
// values written back, also from options a document set beyond any integer, are the integers
// the reader takes.
TEST_F(Preferences, OutOfRangeValuesReadAsDefaultsAndAreWrittenAsIntegersTheReaderTakes)
{
    // 11 and 1000 are out of range and read as 1, while 10 is taken.
    for (const QByteArray valeur : {"9223372036854775807", "-9223372036854775808", "11", "1000"}) {
        ecritIni("[Graphe]\nCoeffEllipse=" + valeur + "\n");
        TOptionsDlg::LitConfig();
        EXPECT_DOUBLE_EQ(ReglagesGraphe.CoeffEllipse, 1) << valeur.constData();
    }
    ecritIni("[Graphe]\nCoeffEllipse=10\n");
    TOptionsDlg::LitConfig();
    EXPECT_DOUBLE_EQ(ReglagesGraphe.CoeffEllipse, 10);

    const TreglagesGraphe grapheAvant = ReglagesGraphe;
    const double frequenceAvant = Fourier().FreqSonMax;
    // Each value is put into the ellipse coefficient, the screen width and the FFT frequency, then
    // written. NaN, infinities and values too large for an integer, such as 2^63, are written as
    // the defaults 1, 3 and 5000; 2.58 is written as 3 and 7.4 as 7 for all three.
    const struct {
        double x;
        const char *coeff, *epaisseur, *frequence;
    } cas[] = {{1e300, "1", "3", "5000"},
               {std::numeric_limits<double>::quiet_NaN(), "1", "3", "5000"},
               {-std::numeric_limits<double>::infinity(), "1", "3", "5000"},
               {9.2233720368547758e18, "1", "3", "5000"},
               {2.58, "3", "3", "3"},
               {7.4, "7", "7", "7"}};
    for (const auto &c : cas) {
        ReglagesGraphe.CoeffEllipse = c.x;
        ReglagesGraphe.WidthEcran = float(c.x);
        Fourier().FreqSonMax = c.x;
        // Both writers are needed, since the FFT section is written only at the end, by
        // EcritConfigFin.
        ASSERT_TRUE(TOptionsDlg::EcritConfig());
        ASSERT_TRUE(TOptionsDlg::EcritConfigFin());
        const QByteArray ini = litIni();
        EXPECT_TRUE(section(ini, "Graphe").contains("\nCoeffEllipse=" + QByteArray(c.coeff) + "\n")) << c.x;
        EXPECT_TRUE(section(ini, "Graphe").contains("\nWidthEcran=" + QByteArray(c.epaisseur) + "\n")) << c.x;
        EXPECT_TRUE(section(ini, "FFT").contains("\nFreqSonMax=" + QByteArray(c.frequence) + "\n")) << c.x;
    }
    // The globals are restored because the last case left them at 7.4.
    ReglagesGraphe = grapheAvant;
    Fourier().FreqSonMax = frequenceAvant;
}

TEST_F(Preferences, AColourOfZeroKeepsTheDefaultAndATooLightOneIsBlack)
{
    const TAlphaColor grille = ReglagesGraphe.CouleurGrille;
    // The colour keys map onto the tables: C3 to page 3, O2 to ordinate 2 and S1 to model entry
    // -1. Grille=0 keeps the default grid colour, and the other values are checked against the
    // ARGB colours the reader is expected to give.
    ecritIni("[Color]\nGrille=0\nTexte=16777215\nC3=255\nO2=65280\nS1=16711680\n"
             "[PenStyle]\nC3=9\nO2=3\n[PointStyle]\nO2=4\n");
    const TStrokeDash styleC3 = ReglagesGraphe.StylePages[3];
    TOptionsDlg::LitConfig();
    EXPECT_EQ(ReglagesGraphe.CouleurGrille, grille);
    EXPECT_EQ(ReglagesGraphe.CouleurTexte, 0xFF000000u);
    EXPECT_EQ(ReglagesGraphe.CouleurPages[3], 0xFF0000FFu);
    EXPECT_EQ(ReglagesGraphe.CouleurCoord[2], 0xFF00FF00u);
    EXPECT_EQ(ReglagesGraphe.CouleurModele[-1], 0xFFFF0000u);
    EXPECT_EQ(ReglagesGraphe.StylePages[3], styleC3); // no such style: kept
    EXPECT_EQ(ReglagesGraphe.StyleCoord[2], TStrokeDash::DashDot);
    EXPECT_EQ(ReglagesGraphe.MotifCoord[2], mLosange);
}

// The grid: a file cannot take it away, the dialog can, for new graphs and the variables
// graph.
TEST_F(Preferences, TheGridOptionIsClearedByTheDialogOnly)
{
    // The grid option is set both in the defaults and on the variables graph before the file with
    // Grille=0 is read.
    ReglagesGraphe.OptionGrapheDefaut.inclut(OgQuadrillage);
    GrapheVariab->OptionGraphe.inclut(OgQuadrillage);
    ecritIni("[Graphe]\nGrille=0\n");
    TOptionsDlg::LitConfig();
    EXPECT_TRUE(ReglagesGraphe.OptionGrapheDefaut.contient(OgQuadrillage));
    OptionsDlg->FormActivate();
    ASSERT_TRUE(OptionsDlg->GrilleCB->isChecked());
    OptionsDlg->GrilleCB->click();
    EXPECT_TRUE(OptionsDlg->modifGraphe);
    OptionsDlg->OKBtnClick();
    // AppliqueOptions carries the cleared default onto the variables graph.
    fenetre->AppliqueOptions();
    EXPECT_FALSE(ReglagesGraphe.OptionGrapheDefaut.contient(OgQuadrillage));
    EXPECT_FALSE(GrapheVariab->OptionGraphe.contient(OgQuadrillage));
}

// "Tracé de grille par défaut" ticked in an earlier session: the program started again gives
// the grid to the graph of its first document, and every new document gives it again, after a
// document whose graph had it taken away.
class PreferencesGrille : public Preferences
{
protected:
    PreferencesGrille() { iniAvant = "[Graphe]\nGrille=1\n"; }
};

TEST_F(PreferencesGrille, EveryNewDocumentGivesTheGraphTheDefaultGrid)
{
    OptionsDlg->FormActivate();
    EXPECT_TRUE(OptionsDlg->GrilleCB->isChecked());
    // The first document's graph has the grid from the start; the test removes it, and a new
    // simulation document gives it back from the default.
    EXPECT_TRUE(GrapheVariab->OptionGraphe.contient(OgQuadrillage));
    GrapheVariab->OptionGraphe.exclut(OgQuadrillage);
    ModifFichier = false;
    fenetre->FileNewSimulationItemClick();
    EXPECT_TRUE(GrapheVariab->OptionGraphe.contient(OgQuadrillage));
}

TEST_F(Preferences, OkWritesItsKeysAndLeavesTheOthersAsTheyWere)
{
    // The file holds a section the options never write and a key the options drop from a section
    // they do write.
    ecritIni("[Fichier]\nMRU0=/home/u/a,b.mw3\n[Graphe]\nGrille=1\n[Impression]\nBold=1\nTaille=3\n"
             "[Arduino]\nPort=/dev/ttyACM0\nVitesse=9600\nFormule=a*x+b\n");
    TOptionsDlg::LitConfig();
    ChangeUniteAngle(false); // the open document went to radians
    OptionsDlg->FormActivate();
    OptionsDlg->OKBtnClick();
    EXPECT_EQ(OptionsDlg->result(), QDialog::Accepted);
    QByteArray ini = litIni();
    // After OK, Bold is gone, Taille stays and [Graphe] appears once. ReperePage, the derivative
    // degree, AjusteAutoLin and the grid colour as Axe are written, and the angle key keeps the
    // preference although the document changed to radians.
    EXPECT_FALSE(ini.contains("Bold"));
    EXPECT_TRUE(section(ini, "Impression").contains("\nTaille=3\n"));
    EXPECT_EQ(ini.count("[Graphe]"), 1);
    EXPECT_TRUE(section(ini, "Graphe").contains("\nReperePage=2\n"));
    EXPECT_TRUE(section(ini, "Calcul").contains("\nDegre=1\n")); // the preference, not the document
    EXPECT_TRUE(section(ini, "Derivee").contains("\nDegre=2\n"));
    EXPECT_TRUE(section(ini, "Mesuriel").contains("\nAjusteAutoLin=1\n"));
    EXPECT_TRUE(section(ini, "Color").contains("\nAxe=12632256\n")); // the grid colour
    EXPECT_FALSE(ini.contains("Arecuperer"));                        // an end key
    // The end of the program: the dialog goes with the window.
    fenetre.reset();
    EXPECT_EQ(OptionsDlg, nullptr);
    ini = litIni();
    EXPECT_TRUE(section(ini, "Sauvegarde").contains("\nArecuperer=0\n"));
    EXPECT_TRUE(section(ini, "FFT").contains("\nPasSonAff=30\n"));
    EXPECT_TRUE(section(ini, "FFT").contains("\nPasSonCalcul=3000\n"));
    EXPECT_TRUE(section(ini, "FFT").contains("\nFreqSonMax=5000\n"));
    EXPECT_TRUE(section(ini, "Color").contains("\nC12="));
    EXPECT_TRUE(section(ini, "PointStyle").contains("\nO6="));
    EXPECT_TRUE(section(ini, "Fichier").startsWith("[Fichier]\nMRU0=/home/u/a,b.mw3\n"));
    EXPECT_TRUE(ini.contains("\n[Arduino]\nPort=/dev/ttyACM0\nVitesse=9600\nFormule=a*x+b\n"));
}

TEST_F(Preferences, TheDerivativePointsAreOddFromThreeToFifteen)
{
    OptionsDlg->FormActivate();
    // Setting 7 and pressing OK stores it, writes Nombre=7 and sets modifDerivee.
    OptionsDlg->NbrePointsDerSB->setValue(7);
    OptionsDlg->OKBtnClick();
    EXPECT_EQ(ReglagesCalcul.NbreDerivee, 7);
    EXPECT_TRUE(OptionsDlg->modifDerivee);
    EXPECT_TRUE(section(litIni(), "Derivee").contains("\nNombre=7\n"));
    EXPECT_EQ(OptionsDlg->NbrePointsDerSB->minimum(), 3);
    EXPECT_EQ(OptionsDlg->NbrePointsDerSB->maximum(), 15);
    // An even count, or one outside 3 to 15, reads as the default 5.
    for (const QByteArray nombre : {"4", "17", "1"}) {
        ecritIni("[Derivee]\nNombre=" + nombre + "\n");
        TOptionsDlg::LitConfig();
        EXPECT_EQ(ReglagesCalcul.NbreDerivee, 5) << nombre.constData();
    }
    OptionsDlg->FormActivate();
    // FormActivate clears modifDerivee, and OK without a change leaves it clear.
    EXPECT_FALSE(OptionsDlg->modifDerivee);
    OptionsDlg->OKBtnClick();
    EXPECT_FALSE(OptionsDlg->modifDerivee); // nothing changed
}

TEST_F(Preferences, TheTwoEllipseBoxesAreOneOption)
{
    OptionsDlg->FormActivate();
    // Ticking UseChi2CB ticks IncertitudeCB, and unticking IncertitudeCB unticks UseChi2CB; OK
    // stores the pair as TraceEllipse.
    OptionsDlg->UseChi2CB->setChecked(true);
    EXPECT_TRUE(OptionsDlg->IncertitudeCB->isChecked());
    OptionsDlg->IncertitudeCB->setChecked(false);
    EXPECT_FALSE(OptionsDlg->UseChi2CB->isChecked());
    OptionsDlg->IncertitudeCB->click();
    OptionsDlg->OKBtnClick();
    EXPECT_TRUE(ReglagesAjustement.TraceEllipse);
    OptionsDlg->FormActivate();
    OptionsDlg->UseChi2CB->click();
    OptionsDlg->OKBtnClick();
    EXPECT_FALSE(ReglagesAjustement.TraceEllipse);
}

// The menu item shows the dialog modally; OK applies it: the digits of the quantities in the
// default format follow the preference.
TEST_F(Preferences, TheMenuItemShowsTheDialogAndAppliesIt)
{
    // Only a quantity in the default format takes the new precision.
    grandeurs[0]->FormatU = fDefaut;
    chiffresParLeMenu(6);
    EXPECT_EQ(ReglagesCalcul.Precision, 6);
    EXPECT_EQ(grandeurs[0]->PrecisionU, 6);
    EXPECT_TRUE(section(litIni(), "Format").contains("\nChiffres=6\n"));
}

// The crosshair's pen styles, beside "Réticule", are named in French as in every pen-style list.
TEST_F(Preferences, TheCrosshairStylesAreNamedInFrench)
{
    QStringList traits;
    // The pen-style names are read inside the modal dialog, the graph tab is captured, and the
    // dialog is closed with reject.
    QTimer::singleShot(0, [&traits] {
        auto *dialogue = qobject_cast<TOptionsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogue, nullptr);
        for (int k = 0; k < dialogue->LigneCombo->count(); ++k)
            traits << dialogue->LigneCombo->itemText(k);
        EXPECT_EQ(dialogue->ReticuleLabel->text(), QStringLiteral("Réticule"));
        dialogue->PageControl->setCurrentWidget(dialogue->GraphiqueTab);
        capture(dialogue, QStringLiteral("options"));
        dialogue->reject();
    });
    fenetre->OptionsItem->trigger();
    EXPECT_EQ(traits, (QStringList{QStringLiteral("Plein"), QStringLiteral("Tirets"), QStringLiteral("Pointillés"),
                                   QStringLiteral("Mixte"), QStringLiteral("Mixte double")}));
}

TEST_F(Preferences, AbandonKeepsTheOptionsButTheEllipseSizeChosen)
{
    OptionsDlg->FormActivate();
    // Cancel drops the digits, which stay at 4, but the ellipse button chosen has already set the
    // coefficient to 2.58; no file is written.
    OptionsDlg->ChiffresSignifSE->setValue(8);
    OptionsDlg->e99RB->setChecked(true);
    OptionsDlg->CancelBtn->click();
    EXPECT_EQ(ReglagesCalcul.Precision, 4);
    EXPECT_DOUBLE_EQ(ReglagesGraphe.CoeffEllipse, 2.58);
    EXPECT_FALSE(QFile::exists(NomFichierIni));
}

// A preferences file the user protected is kept as it is; OK says so and the options still apply.
TEST_F(Preferences, AProtectedPreferencesFileIsKeptAndOkSaysSo)
{
    ecritIni("[Format]\nChiffres=3\n");
    QFile ini(NomFichierIni);
    // With the file read-only for everyone, OK applies 6 digits, leaves the file bytes as they
    // were and shows one erFichierProtege message with the native path.
    ASSERT_TRUE(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    chiffresParLeMenu(6);
    EXPECT_EQ(ReglagesCalcul.Precision, 6);
    EXPECT_EQ(litIni(), "[Format]\nChiffres=3\n");
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, constmes::erFichierProtege.arg(QDir::toNativeSeparators(NomFichierIni)));
    // The write permission and the precision are put back, so no state set by this test remains.
    ASSERT_TRUE(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ReglagesCalcul.Precision = 4;
}

} // namespace
