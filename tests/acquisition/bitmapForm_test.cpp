// The curve digitising window and its axes dialog: reference points, scales (linear,
// logarithmic, polar), the dialog's checks, the transfer and the "Bitmap" settings.
#include "image_fixture.h"

#include "commun/boutonAide.h"

#include "acquisition/bitmapForm.h"
#include "acquisition/echelleBitmapDlg.h"
#include "acquisition/imageCanvas.h"
#include "acquisition/reglagesAcquisition.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/fichierIni.h"
#include "numerics/fmath.h"

#include <QTimer>

#include <cmath>

namespace {

// Each test drives one digitising window opened from the main window's image item. The helpers let
// a test start at any step: open a picture, set the axes by hand, fill the axes dialog, then click
// points.
class Digitalisation : public FenetreImage
{
protected:
    // File > Nouveau > image, a 640 x 480 picture of axes opened at zoom 1.
    TBitmapForm &ouvre()
    {
        // The image item is triggered before BitmapForm is read, so the reference taken is the
        // window that action brings up.
        fenetre->ImageItem->trigger();
        TBitmapForm &f = *BitmapForm;
        // The preview panel is 640 x 480, the size of the picture, so the picture opens at zoom
        // step 1. The opening test then loads a 320 x 240 picture into the same panel and expects
        // step 2.
        panneau(f.PanelPreview, 640, 480);
        // The picture's axes run along y = 400 from x 100 to 500 and along x = 100 from y 400 to
        // 100. The red dot at (300, 250) is the point the worked example clicks. The queued name
        // answers the next file dialog.
        dialogues->noms = {image(QStringLiteral("axes.png"), 640, 480, [](QPainter &p) {
            p.setPen(Qt::black);
            p.drawLine(100, 400, 500, 400);
            p.drawLine(100, 400, 100, 100);
            p.setBrush(Qt::red);
            p.drawEllipse(QPointF(300, 250), 3, 3);
        })};
        // The click uses up the queued name.
        f.OpenBtn->click();
        return f;
    }
    // The axes of the worked example: origin (100, 400), abscissa end (500, 400) valued
    // 0..10, ordinate end (100, 100) valued 0..6.
    static void axes(TBitmapForm &f, bool orthonorme)
    {
        // The reference points and their values are set directly rather than dragged, so every
        // later number follows from them: 400 pixels for 0..10 across, 300 pixels for 0..6 up.
        f.PointRepere[TstyleDragPoints::Origine] = {100, 400};
        f.PointRepere[TstyleDragPoints::EchelleX] = {500, 400};
        f.PointRepere[TstyleDragPoints::EchelleY] = {100, 100};
        f.MiniX = 0;
        f.MaxiX = 10;
        f.MiniY = 0;
        f.MaxiY = 6;
        f.orthonorme = orthonorme;
        // The display is refreshed after every field is set, so it shows the whole new set of
        // axes.
        f.MajEcran();
    }
    // The dialog with its grid filled from the window, not shown.
    TEchelleBitmapDlg &dialogue(TBitmapForm &f)
    {
        // The dialog is made once and reused. FormActivate refills the grid from the window on
        // each call, so the grid holds the window's current axes before a test edits it.
        if (EchelleBitmapDlg == nullptr)
            EchelleBitmapDlg = new TEchelleBitmapDlg(&f);
        EchelleBitmapDlg->FormActivate();
        return *EchelleBitmapDlg;
    }
    // As the tests use the grid, row 1 holds the index, row 2 the horizontal axis and row 3 the
    // vertical one. Column 1 is the name, column 2 the unit, columns 4 and 5 the values at the
    // origin and at the axis end, and column 6 the logarithmic check box.
    static void cellule(TEchelleBitmapDlg &d, int l, int c, const QString &t) { d.GridVariab->item(l, c)->setText(t); }
    static void coche(TEchelleBitmapDlg &d, int l, bool oui)
    {
        d.GridVariab->item(l, 6)->setCheckState(oui ? Qt::Checked : Qt::Unchecked);
    }
    // Measuring on, then one click per point (control pixels, zoom 1).
    static void mesure(TBitmapForm &f, std::initializer_list<QPoint> points)
    {
        // The measure button toggles between "Mesurer" and "Stop", so it is clicked only when
        // measuring is off. That lets a test call mesure again without stopping the recording.
        if (!f.mesureEnCours)
            f.MesureBtn->click();
        // Control pixels equal picture pixels only because every caller opens at zoom 1.
        for (QPoint p : points)
            clic(f.ImgPreview, p);
    }
};

TEST_F(Digitalisation, OpeningPlacesTheAxesAndResetsTheIncrement)
{
    TBitmapForm &f = ouvre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lecture de axes.png"));
    EXPECT_DOUBLE_EQ(f.ImgPreview->pasZoom(), 1);
    // The default reference points sit at thirds of the panel: 640 / 3 ≈ 213.3 and 1280 / 3
    // across, 320 and 160 down.
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::Origine], QPointF(640.0 / 3, 320));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleX], QPointF(1280.0 / 3, 320));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleY], QPointF(640.0 / 3, 160));
    ASSERT_EQ(dialogues->demandes.size(), 1U);
    EXPECT_EQ(dialogues->demandes[0].fichier.filtres,
              QStringList{QStringLiteral("Images (*.bmp *.jpg *.png *.gif *.tif *.tga *.jpeg)")});
    // Values other than the defaults are set here, so the next opening shows that it resets the
    // increment to 0.04 and the point count to 0.
    f.deltat = 0.5;
    f.NmesVideo = 4;
    dialogues->noms = {image(QStringLiteral("autre.png"), 320, 240)};
    f.OpenBtn->click();
    EXPECT_DOUBLE_EQ(f.deltat, 0.04);
    EXPECT_EQ(f.NmesVideo, 0);
    EXPECT_DOUBLE_EQ(f.ImgPreview->pasZoom(), 2);
}

TEST_F(Digitalisation, ACancelledChoiceChangesNothingAndATifOpens)
{
    TBitmapForm &f = ouvre();
    axes(f, false);
    // With no name queued the file dialog comes back cancelled. The title and the hand-set origin
    // stay, and no message is shown.
    f.OpenBtn->click(); // no name queued: cancelled
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lecture de axes.png"));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::Origine], QPointF(100, 400));
    EXPECT_TRUE(dialogues->vus.empty());

    dialogues->noms = {image(QStringLiteral("courbe.tif"), 200, 100)};
    f.OpenBtn->click();
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lecture de courbe.tif"));
    EXPECT_EQ(f.ImgPreview->largeur(), 200);
}

// Worked through: the slopes are 10 / 400 = 0.025 and 6 / 300 = 0.02. Point (300, 250) gives x =
// (300 − 100) × 0.025 = 5 and y = (400 − 250) × 0.02 = 3. An index past the recorded points gives
// (0, 0). Orthonormed, both axes use the vertical slope, so x = 200 × 0.02 = 4.
TEST_F(Digitalisation, LinearAxesReadTheWorkedExample)
{
    TBitmapForm &f = ouvre();
    axes(f, false);
    mesure(f, {{300, 250}});
    ASSERT_EQ(f.NmesVideo, 1);
    EXPECT_EQ(f.XY[0], QPointF(300, 250));
    f.CalculPente();
    EXPECT_DOUBLE_EQ(f.PenteX, 10.0 / 400);
    EXPECT_DOUBLE_EQ(f.PenteY, 6.0 / 300);
    EXPECT_DOUBLE_EQ(f.Conversion(0).x(), 5);
    EXPECT_DOUBLE_EQ(f.Conversion(0).y(), 3);
    EXPECT_EQ(f.Conversion(1), QPointF(0, 0));
    f.orthonorme = true;
    f.CalculPente();
    EXPECT_DOUBLE_EQ(f.Conversion(0).x(), 4);
    EXPECT_DOUBLE_EQ(f.Conversion(0).y(), 3);
}

// "Echelle", then "Aide": the help at the digitising topic, the axes typed kept for OK.
TEST_F(Digitalisation, HelpOfTheAxesDialogKeepsWhatWasTyped)
{
    TBitmapForm &f = ouvre();
    axes(f, false);
    QString lu;
    // The dialog is opened with "Echelle" and the cell edited before "Aide" is clicked. After the
    // help, the cell is read and OK clicked, so MaxiX = 20 shows the typed value outlived the
    // help.
    const TclicAide aide = ClicAide<TEchelleBitmapDlg>(
        [&f] { f.EchelleBtn->click(); }, QStringLiteral("AideBtn"),
        [](TEchelleBitmapDlg &d) { cellule(d, 2, 5, QStringLiteral("20")); },
        [&lu](TEchelleBitmapDlg &d) {
            lu = d.GridVariab->item(2, 5)->text();
            d.OKBtn->click();
        });
    EXPECT_TRUE(aide.ouvert);
    EXPECT_TRUE(aide.resteOuvert);
    EXPECT_EQ(lu, QStringLiteral("20"));
    EXPECT_EQ(aide.urls, QStringList{AdresseAide(QStringLiteral("numerisation"))});
    EXPECT_EQ(f.MaxiX, 20);
}

// The abscissa end is at x = 400: 300 pixels for 1..1000, three decades, 100 pixels a decade.
// Point (200, 300) is one decade in, 10. Point (350, 200) is 250 pixels in, 10^2.5. The scale is
// checked again after the clicks to show that measuring leaves it logarithmic.
TEST_F(Digitalisation, ALogarithmicAxisSurvivesTheClicks)
{
    TBitmapForm &f = ouvre();
    f.PointRepere[TstyleDragPoints::Origine] = {100, 400};
    f.PointRepere[TstyleDragPoints::EchelleX] = {400, 400};
    f.PointRepere[TstyleDragPoints::EchelleY] = {100, 100};
    f.MajEcran();
    TEchelleBitmapDlg &d = dialogue(f);
    d.PolaireCB->setChecked(false);
    cellule(d, 2, 4, QStringLiteral("1"));
    cellule(d, 2, 5, QStringLiteral("1000"));
    coche(d, 2, true);
    ASSERT_TRUE(d.OKBtnClick());
    EXPECT_EQ(f.echelleX, Techelle::Logarithmique);
    EXPECT_FALSE(f.orthonorme);
    mesure(f, {{200, 300}, {250, 300}, {350, 200}});
    EXPECT_EQ(f.echelleX, Techelle::Logarithmique);
    f.CalculPente();
    EXPECT_NEAR(f.Conversion(0).x(), 10, 1e-12);
    EXPECT_NEAR(f.Conversion(2).x(), std::pow(10.0, 2.5), 1e-9);
}

// Both axes are 300 pixels long for 0..1. Point (250, 250) gives u = 150 / 300 = 0.5 and v = 0.5,
// so the angle is atan2(0.5, 0.5) = 45° (the unit "°" on row 2) and the radius is √(0.5² + 0.5²) =
// 0.5√2.
TEST_F(Digitalisation, PolarAxesInDegreesGiveAngleAndRadius)
{
    TBitmapForm &f = ouvre();
    axes(f, true);
    f.PointRepere[TstyleDragPoints::EchelleX] = {400, 400}; // both axes 300 pixels for 0..1
    TEchelleBitmapDlg &d = dialogue(f);
    d.PolaireCB->setChecked(true);
    EXPECT_EQ(d.GridVariab->item(2, 0)->text(), QStringLiteral("Angle"));
    EXPECT_EQ(d.GridVariab->item(3, 0)->text(), QStringLiteral("Rayon"));
    cellule(d, 2, 2, QStringLiteral("°"));
    for (int l : {2, 3}) {
        cellule(d, l, 4, QStringLiteral("0"));
        cellule(d, l, 5, QStringLiteral("1"));
    }
    ASSERT_TRUE(d.OKBtnClick());
    EXPECT_EQ(f.echelleX, Techelle::Polaire);
    EXPECT_EQ(f.echelleY, Techelle::Polaire);
    mesure(f, {{250, 250}}); // u = v = 0.5
    f.CalculPente();
    EXPECT_NEAR(f.Conversion(0).x(), 45, 1e-12);
    EXPECT_NEAR(f.Conversion(0).y(), 0.5 * std::sqrt(2.0), 1e-12);
    d.PolaireCB->setChecked(false);
    EXPECT_EQ(d.GridVariab->item(2, 0)->text(), QStringLiteral("Axe horiz."));
}

// Orthonormed, moving the abscissa end from 500 to 550 makes that axis 450 pixels long. The
// ordinate end follows to 400 − 450 = −50, above the picture. After the release nothing stays
// selected.
TEST_F(Digitalisation, DraggingKeepsTheAxesParallelToTheEdges)
{
    TBitmapForm &f = ouvre();
    axes(f, true);
    glisse(f.ImgPreview, {500, 400}, {550, 400}); // the abscissa end, 50 pixels right
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleX], QPointF(550, 400));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleY], QPointF(100, 400 - 450));
    EXPECT_EQ(f.BorneSelect, TstyleDragPoints::Aucun);

    axes(f, false);
    // Not orthonormed, the press 10 pixels from the origin still takes it. Both axis ends follow
    // it to keep the axes parallel to the edges.
    glisse(f.ImgPreview, {110, 390}, {120, 380}); // the origin, taken within 16 pixels
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::Origine], QPointF(120, 380));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleX], QPointF(500, 380));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleY], QPointF(120, 100));
    // The press is 5 pixels off the ordinate end. Moving it to x = 130 moves the origin to that
    // column, while the abscissa end stays at (500, 380).
    glisse(f.ImgPreview, {125, 100}, {130, 90}); // the ordinate end takes the origin's column
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::Origine], QPointF(130, 380));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleX], QPointF(500, 380));
    // A press at x = 0 is outside the picture: nothing moves.
    QTest::mousePress(f.ImgPreview, Qt::LeftButton, {}, QPoint(0, 380));
    EXPECT_EQ(f.BorneSelect, TstyleDragPoints::Aucun);
}

// Undo empties the two points and disables itself; a new point enables it again. Reset is refused
// while measuring. After "Stop", answering "Non" keeps the three points and answering "Oui" clears
// them.
TEST_F(Digitalisation, PointsUndoAndReset)
{
    TBitmapForm &f = ouvre();
    EXPECT_FALSE(f.UndoBtn->isEnabled());
    mesure(f, {{10, 10}, {20, 20}});
    EXPECT_EQ(f.ImgPreview->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(f.MesurielBtn->isEnabled());
    EXPECT_TRUE(f.UndoBtn->isEnabled());
    f.UndoBtn->click();
    f.UndoBtn->click();
    EXPECT_EQ(f.NmesVideo, 0);
    EXPECT_FALSE(f.UndoBtn->isEnabled());
    mesure(f, {{30, 30}}); // recording enables "Défaire" again
    EXPECT_TRUE(f.UndoBtn->isEnabled());
    mesure(f, {{40, 40}, {50, 50}});
    EXPECT_TRUE(f.MesurielBtn->isEnabled());
    EXPECT_EQ(f.MesureBtn->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(f.RazBtn->isEnabled()); // not while measuring
    f.MesureBtn->click();
    EXPECT_EQ(f.MesureBtn->text(), QStringLiteral("Mesurer"));
    ASSERT_TRUE(f.RazBtn->isEnabled());
    dialogues->reponses = {TreponseDialogue::Non};
    f.RazBtn->click();
    EXPECT_EQ(f.NmesVideo, 3);
    dialogues->reponses = {TreponseDialogue::Oui};
    f.RazBtn->click();
    EXPECT_EQ(f.NmesVideo, 0);
    EXPECT_EQ(dialogues->vus.back().message, constmes::SuppressionDonnees);
}

// Marks a user sees: a red cross wide enough to find again, set off by a white halo on a dark
// picture (the scanned curve under it).
TEST_F(Digitalisation, ClickedPointsCarryMarksThatStandOutOnTheCurve)
{
    // The picture is all black, so a mark can only be seen through its own red and white pixels.
    fenetre->ImageItem->trigger();
    TBitmapForm &f = *BitmapForm;
    panneau(f.PanelPreview, 640, 480);
    dialogues->noms = {image(QStringLiteral("noire.png"), 640, 480, {}, Qt::black)};
    f.OpenBtn->click();
    // Zoom 1 is required so the picture point p is also the pixel p of the grabbed view.
    ASSERT_EQ(f.ImgPreview->pasZoom(), 1);
    const QPoint p(300, 250);
    mesure(f, {p});
    ASSERT_EQ(f.NmesVideo, 1);
    const QImage vue = f.ImgPreview->grab().toImage();
    capture(&f, QStringLiteral("bitmapMarque"));
    QRect rouge;
    int blancs = 0;
    // The scan covers a 29 x 29 square around p. Pure-looking red pixels (red > 200, green and
    // blue < 80) widen the bounding box of the cross. Near-white pixels count toward the halo.
    for (int y = p.y() - 14; y <= p.y() + 14; ++y)
        for (int x = p.x() - 14; x <= p.x() + 14; ++x) {
            const QRgb c = vue.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80)
                rouge |= QRect(x, y, 1, 1);
            else if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200)
                ++blancs;
        }
    EXPECT_GE(rouge.width(), 15);
    EXPECT_GE(rouge.height(), 15);
    EXPECT_TRUE(rouge.contains(p));
    EXPECT_GE(blancs, 40);
}

// The count is pushed straight to the maximum. The next click must be refused with one message and
// leave the count as it was.
TEST_F(Digitalisation, RecordingStopsAtTheLastPoint)
{
    TBitmapForm &f = ouvre();
    f.MesureBtn->click();
    f.NmesVideo = TBitmapForm::NbreMaxPoints;
    clic(f.ImgPreview, {10, 10});
    EXPECT_EQ(f.NmesVideo, TBitmapForm::NbreMaxPoints);
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erMaxPointsImage});
}

// Row 3 is logarithmic with origin −1 and end 0. The origin becomes 2 and the end 2 + 1 = 3. The
// unit "rad" on row 2 turns AngleEnDegre off.
TEST_F(Digitalisation, TheDialogChecksNamesNumbersAndLogarithmicValues)
{
    TBitmapForm &f = ouvre();
    TEchelleBitmapDlg &d = dialogue(f);
    d.PolaireCB->setChecked(false);
    // A logarithmic origin at or below 0 becomes 2, an end at or below 0 the origin + 1.
    cellule(d, 3, 4, QStringLiteral("-1"));
    cellule(d, 3, 5, QStringLiteral("0"));
    coche(d, 3, true);
    cellule(d, 2, 2, QStringLiteral("rad"));
    AngleEnDegre = true;
    ASSERT_TRUE(d.OKBtnClick());
    EXPECT_EQ(f.echelleY, Techelle::Logarithmique);
    EXPECT_DOUBLE_EQ(f.MiniY, 2);
    EXPECT_DOUBLE_EQ(f.MaxiY, 3);
    EXPECT_FALSE(AngleEnDegre);
    EXPECT_EQ(ModeAcquisition, AcqClavier);
    cellule(d, 2, 2, QStringLiteral("°"));
    coche(d, 3, false);
    // The origin cell still reads −1, so equal ends make the end −1 + 1 = 0.
    cellule(d, 3, 5, QStringLiteral("-1")); // equal ends: the end becomes origin + 1
    ASSERT_TRUE(d.OKBtnClick());
    EXPECT_TRUE(AngleEnDegre);
    EXPECT_DOUBLE_EQ(f.MaxiY, 0);

    // A refused name: its reason, its cell selected, the other rows still read.
    dialogues->vus.clear();
    // Row 2's name is refused and its cell selected, yet row 3's "h" is still taken: nomY becomes
    // "h" while nomX stays "x".
    cellule(d, 2, 1, QStringLiteral("2x"));
    cellule(d, 3, 1, QStringLiteral("h"));
    EXPECT_FALSE(d.OKBtnClick());
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erNomLettre});
    EXPECT_EQ(d.GridVariab->currentRow(), 2);
    EXPECT_EQ(d.GridVariab->currentColumn(), 1);
    EXPECT_EQ(f.nomX, QStringLiteral("x"));
    EXPECT_EQ(f.nomY, QStringLiteral("h"));
    // An experimental Variable of the document is a name the transfer fills.
    AjouteExperimentale(QStringLiteral("u"), Variable);
    cellule(d, 2, 1, QStringLiteral(" u "));
    EXPECT_TRUE(d.OKBtnClick());
    EXPECT_EQ(f.nomX, QStringLiteral("u"));

    // Text that is not a number: the conversion error, the dialog kept.
    for (int k = 0; k < 2; ++k) {
        dialogues->vus.clear();
        cellule(d, 2, 4, k == 0 ? QStringLiteral("1..2") : QStringLiteral("0"));
        d.deltatEdit->setText(k == 0 ? QStringLiteral("0.1") : QStringLiteral("a"));
        d.setVisible(true);
        d.accept();
        EXPECT_TRUE(d.isVisible()) << k;
        EXPECT_EQ(dialogues->vus.size(), 1U) << k;
        d.setVisible(false);
    }
}

TEST_F(Digitalisation, TheDialogShownForRealTakesItsOK)
{
    TBitmapForm &f = ouvre();
    axes(f, false);
    // The single shot fires inside the dialog's modal event loop, which "Echelle" enters below.
    // That is where the dialog is found as the active modal widget, filled and closed with OK. The
    // increment "0,5" is read as 0.5.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TEchelleBitmapDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Options des axes de l'image"));
        EXPECT_EQ(d->GridVariab->currentRow(), 1);
        EXPECT_EQ(d->GridVariab->item(1, 1)->text(), QStringLiteral("t"));
        d->PolaireCB->setChecked(false);
        d->GridVariab->item(2, 5)->setText(QStringLiteral("10"));
        d->GridVariab->item(3, 5)->setText(QStringLiteral("6"));
        d->OrthonormeCB->setChecked(false);
        d->deltatEdit->setText(QStringLiteral("0,5"));
        FenetreDemarree::capture(d, QStringLiteral("echelleBitmapDlg"));
        d->OKBtn->click();
    });
    f.EchelleBtn->click();
    EXPECT_FALSE(EchelleBitmapDlg->isVisible());
    EXPECT_DOUBLE_EQ(f.deltat, 0.5);
    EXPECT_DOUBLE_EQ(f.PenteX, 10.0 / 400);
    EXPECT_DOUBLE_EQ(f.PenteY, 6.0 / 300);
}

// Orthonormed, (300, 250) gives x = 200 × 0.02 = 4 and (400, 100) gives y = 300 × 0.02 = 6. With
// avecT off no "t" quantity is made.
TEST_F(Digitalisation, TheTransferWritesTheQuantitiesAndPresetsTheGraph)
{
    TBitmapForm &f = ouvre();
    axes(f, true);
    f.signifY = QStringLiteral("hauteur");
    f.avecT = false;
    mesure(f, {{300, 250}, {400, 100}, {100, 400}});
    capture(&f, QStringLiteral("bitmapForm"));
    ModeAcquisition = AcqClavier;
    f.MesurielBtn->click();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(NbrePages, 1);
    ASSERT_EQ(pages[1]->nmes(), 3);
    EXPECT_EQ(IndexNom(QStringLiteral("t")), grandeurInconnue);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("x"))[0], 4);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("y"))[1], 6);
    EXPECT_EQ(unite(QStringLiteral("y")), QStringLiteral("m"));
    EXPECT_EQ(signification(QStringLiteral("y")), QStringLiteral("hauteur"));
    const TCoordonnee &c = GrapheVariab->coordonnee[1];
    EXPECT_EQ(c.nomX, QStringLiteral("x"));
    EXPECT_EQ(c.nomY, QStringLiteral("y"));
    EXPECT_TRUE(GrapheVariab->OptionGraphe.contient(OgOrthonorme));
    EXPECT_TRUE(GrapheVariab->configCharge);
    EXPECT_FALSE(GrapheVariab->useDefaut);
    EXPECT_EQ(ModeAcquisition, AcqCourbes);
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);

    // With the index: i x increment.
    fenetre->PageAddClick();
    ASSERT_TRUE(f.isVisible());
    f.avecT = true;
    f.deltat = 0.25;
    mesure(f, {{300, 250}, {400, 100}, {100, 400}});
    f.MesurielBtn->click();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("t"))[2], 0.5);
    EXPECT_EQ(unite(QStringLiteral("t")), QStringLiteral("s"));
}

// Three refusals in turn: the same name twice, an axis end on the origin, then the page limit.
// Each leaves the quantity count unchanged and the window open.
TEST_F(Digitalisation, ARefusedTransferWritesNothing)
{
    TBitmapForm &f = ouvre();
    axes(f, false);
    mesure(f, {{300, 250}, {400, 100}, {100, 400}});
    const int grandeursAvant = NbreGrandeurs;
    f.nomY = f.nomX; // one name twice
    f.MesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erNomDouble + "x"});
    f.nomY = QStringLiteral("y");
    f.PointRepere[TstyleDragPoints::EchelleY] = f.PointRepere[TstyleDragPoints::Origine]; // an axis end on the origin
    dialogues->vus.clear();
    f.MesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erAxesConfondus});
    axes(f, false);
    remplitPages();
    dialogues->vus.clear();
    f.MesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erMaxPagesAcquisition});
    EXPECT_EQ(NbreGrandeurs, grandeursAvant);
    EXPECT_TRUE(f.isVisible());
}

// Closing on the empty page leaves one page and the simulation mode. The settings written to the
// ini file are read back with a fresh reader.
TEST_F(Digitalisation, ClosingOnAnEmptyPageMakesTheDefaultDocumentAndKeepsTheSettings)
{
    TBitmapForm &f = ouvre();
    EXPECT_EQ(f.nomT, QStringLiteral("t"));
    EXPECT_EQ(f.uniteY, QStringLiteral("m"));
    EXPECT_TRUE(f.avecT);
    EXPECT_EQ(f.echelleX, Techelle::Lineaire);
    f.close();
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    TreglagesBitmap lu;
    lu.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(lu.nomX, QStringLiteral("x"));
    EXPECT_EQ(lu.nomT, QStringLiteral("t"));
    EXPECT_EQ(lu.uniteX, QStringLiteral("m"));
    EXPECT_EQ(lu.uniteT, QStringLiteral("s"));
    EXPECT_FALSE(lu.polaire);
    EXPECT_TRUE(lu.avecT);
    EXPECT_FALSE(lu.logX);
    EXPECT_TRUE(litIni().contains("UniteX=m"));

    // A second close writes the changed name, the logarithmic vertical axis and avecT off.
    f.nomY = QStringLiteral("h");
    f.echelleY = Techelle::Logarithmique;
    f.avecT = false;
    f.FormClose();
    lu.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(lu.nomY, QStringLiteral("h"));
    EXPECT_TRUE(lu.logY);
    EXPECT_FALSE(lu.avecT);
}

} // namespace
