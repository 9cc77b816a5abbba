// The shapes over a graph (fit range markers, selection, crosshair), the data cursor and
// its dialog.
#include "dessin_fixture.h"

#include "graph/cursdata.h"
#include "graph/graphkerFormes.h"
#include "graph/graphkerPaintBox.h"
#include "platform/boutonCouleur.h"
#include "platform/bureauScripte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <numbers>

namespace {

// Colours the tests compare by value: the data cursor's default stroke, and the selection's fill,
// which is also the background of the cursor's readings.
constexpr TAlphaColor RougeCurseur = 0xFFFF0000, Jaune = 0xFFFFFF00;

// Worlds that put value v on pixel v, one page of 100 rows; the recorder as canvas.
struct Curseur : Dessin
{
    // Page(100) gives the graph 100 rows. The curve area (50, 10)-(650, 310) lies inside an 800 ×
    // 600 window. grapheOK must be true or Paint draws nothing, as the decibel test shows.
    // Pointing the canvas at the recorder lets De() read back every primitive drawn.
    void SetUp() override
    {
        Dessin::SetUp();
        Page(100);
        g.LimiteFenetre = QRectF(0, 0, 800, 600);
        g.LimiteCourbe = QRectF(QPointF(50, 10), QPointF(650, 310));
        g.grapheOK = true;
        g.canvas = &rec;
    }
    // Point i is at (2i, 3i) in world m, and the worlds become identities only after the curve is
    // added. So point 50 draws at (100, 150) and point 72 at (144, 216).
    std::shared_ptr<TCourbe> Courbe100(TindiceMonde m = 1)
    {
        TVecteur x(100), y(100);
        for (int i = 0; i < 100; ++i) {
            x[std::size_t(i)] = 2 * i;
            y[std::size_t(i)] = 3 * i;
        }
        auto c = g.AjouteCourbe(std::make_shared<TVecteur>(x), std::make_shared<TVecteur>(y), m, 100, nullptr,
                                nullptr, pageCourante);
        MondesIdentite();
        return c;
    }
    // Assumes the graph built its data cursor; the first test asserts it.
    TcurseurDonnees &c() { return *g.CurseurOsc; }
    std::vector<Tprimitive> Lignes() const { return De(Tprimitive::Ligne); }
};

TEST_F(Curseur, TheGraphMakesItsCursorCrossAndSelectionHidden)
{
    // The graph constructs the three shapes itself, all hidden at first.
    ASSERT_TRUE(g.CurseurOsc && g.ReticuleOrigine && g.Selection);
    EXPECT_FALSE(c().Visible || g.ReticuleOrigine->Visible || g.Selection->Visible);
    EXPECT_EQ(c().Graphe(), &g);
    EXPECT_EQ(c().graphe, &g);
    EXPECT_EQ(c().Stroke.couleur, RougeCurseur);
    EXPECT_EQ(c().Stroke.dash, TStrokeDash::DashDot);
    EXPECT_EQ(c().ic, -1);
    EXPECT_EQ(c().indexCourbe, 0);
    EXPECT_EQ(c().mondeC, 1);
    // A fresh cursor is a full crosshair with both lines and is not polar.
    EXPECT_TRUE(c().complet() && c().isVert() && c().isHoriz());
    EXPECT_FALSE(c().isPolaire());
    EXPECT_EQ(g.ReticuleOrigine->Stroke.couleur, 0xFF000000u);
    EXPECT_EQ(g.ReticuleOrigine->Curseur(), Qt::PointingHandCursor);
    EXPECT_EQ(g.Selection->FillCouleur, Jaune);
    EXPECT_FLOAT_EQ(g.Selection->Opacity, 0.3f);
}

TEST_F(Curseur, FirstPlacingIsAThirdAlongForTheFirstCursor)
{
    auto courbe = Courbe100(3);
    struct Cas
    {
        int numero, debut, ic;
    };
    // On 100 points from 0, cursor 1 lands on point 33 and cursor 2 on point 66. Cursor 0 lands on
    // DebutC. With DebutC at 10, cursor 2 lands on point 72.
    for (const Cas &k : {Cas{1, 0, 33}, Cas{2, 0, 66}, Cas{0, 0, 0}, Cas{0, 10, 10}, Cas{2, 10, 72}}) {
        courbe->DebutC = k.debut;
        c().numero = k.numero;
        c().ic = -1;
        c().indexCourbe = -1; // taken as the first curve
        ASSERT_TRUE(c().Accroche());
        EXPECT_EQ(c().ic, k.ic) << k.numero << " " << k.debut;
        EXPECT_EQ(c().indexCourbe, 0);
    }
    // The last case, point 72 of the curve in world 3, reads (144, 216). With identity worlds Pc
    // holds the same numbers.
    EXPECT_EQ(c().mondeC, 3);
    EXPECT_EQ(c().xr, 144);
    EXPECT_EQ(c().yr, 216);
    EXPECT_EQ(c().Pc, QPointF(144, 216));
    // A placed cursor stays on its point; a curve that is not there changes nothing.
    c().ic = 50;
    ASSERT_TRUE(c().Accroche());
    EXPECT_EQ(c().ic, 50);
    // Only one curve exists, so index 4 fails. Pc keeps the (100, 150) of point 50 from the
    // previous call.
    c().indexCourbe = 4;
    EXPECT_FALSE(c().Accroche());
    EXPECT_EQ(c().Pc, QPointF(100, 150));
}

TEST_F(Curseur, DecibelOrdinateAndValuesWithUnits)
{
    MondesIdentite();
    const CodeGrandeur u = Exp("G"), t = Exp("t", "s");
    g.monde[1].Axe = grandeurs[u];
    g.monde[0].Axe = grandeurs[t];
    // Decibel graduation on the ordinate: the cursor shows the world value with " dB", and yr
    // holds the plain value.
    g.monde[1].Graduation = gdB;
    c().isData = false;
    c().mondeC = 1;
    c().Pc = QPointF(2.5, 20); // world value 20 dB: the value 10
    c().Paint(g);
    EXPECT_EQ(c().texteY(), QStringLiteral("G=") + FormatChiffres(20, 3) + QStringLiteral(" dB"));
    EXPECT_EQ(c().texteY(), QStringLiteral("G=20.0 dB"));
    EXPECT_EQ(c().texteX(), grandeurs[t]->formatValeurEtUnite(2.5));
    EXPECT_DOUBLE_EQ(c().yr, 10);
    // Paint sizes the cursor to the whole window, not to the curve area.
    EXPECT_EQ(c().Width, 800);
    EXPECT_EQ(c().Height, 600);
    // The texts lie on opaque yellow, in black.
    const auto textes = De(Tprimitive::Texte);
    // Two readings, each on its own filled rectangle. The first rectangle matches the first text
    // exactly.
    ASSERT_EQ(textes.size(), 2u);
    EXPECT_EQ(textes[0].texte, c().texteY());
    EXPECT_EQ(textes[0].couleur, 0xFF000000u);
    const auto fonds = De(Tprimitive::RectanglePlein);
    ASSERT_EQ(fonds.size(), 2u);
    EXPECT_EQ(fonds[0].couleur, Jaune);
    EXPECT_EQ(fonds[0].rect, textes[0].rect);
    // Not placed, or no drawable graph: nothing.
    rec.primitives.clear();
    // mondeC 0 means the cursor is not attached to a world.
    c().mondeC = 0;
    c().Paint(g);
    c().mondeC = 1;
    g.grapheOK = false;
    c().Paint(g);
    EXPECT_TRUE(rec.primitives.empty());
}

TEST_F(Curseur, ShortArmsAndLabelsThatChangeSidesPastTheMiddle)
{
    MondesIdentite();
    TcurseurDonnees &k = c();
    k.isData = false;
    // A short cursor draws 8-pixel arms on each side of Pc instead of lines across the window.
    k.SetComplet(false);
    k.positionX = Xauto;
    k.positionY = Yauto;
    k.Pc = QPointF(300, 200);
    k.Paint(g);
    auto lignes = Lignes();
    ASSERT_EQ(lignes.size(), 2u);
    // Vertical arm from y 200 - 8 to 200 + 8, then the horizontal arm from x 300 - 8 to 300 + 8.
    EXPECT_EQ(lignes[0].p1, QPointF(300, 192));
    EXPECT_EQ(lignes[0].p2, QPointF(300, 208));
    EXPECT_EQ(lignes[1].p1, QPointF(292, 200));
    EXPECT_EQ(lignes[1].p2, QPointF(308, 200));
    EXPECT_EQ(lignes[0].couleur, RougeCurseur);
    auto textes = De(Tprimitive::Texte); // ordinate text, then abscissa text
    ASSERT_EQ(textes.size(), 2u);
    // Inside the curve area (50, 10)-(650, 310), along its left side and its bottom.
    EXPECT_EQ(textes[0].rect.topLeft(), QPointF(50 + 4, 204));
    EXPECT_EQ(textes[1].rect.topLeft(), QPointF(304, 310 - 16 - 4));
    // Past the middle, the abscissa text goes left of the line, the ordinate text above.
    rec.primitives.clear();
    k.Pc = QPointF(500, 400);
    k.Paint(g);
    textes = De(Tprimitive::Texte);
    ASSERT_EQ(textes.size(), 2u);
    // At (500, 400) the ordinate text ends at Pc's height (400 - 16), and the abscissa text ends
    // at x 500.
    EXPECT_EQ(textes[0].rect.topLeft(), QPointF(50 + 4, 400 - 16));
    EXPECT_EQ(textes[1].rect.topLeft(), QPointF(500 - textes[1].rect.width(), 310 - 16 - 4));
    // A full crosshair crosses the whole shape.
    rec.primitives.clear();
    k.SetComplet(true);
    k.Paint(g);
    lignes = Lignes();
    ASSERT_EQ(lignes.size(), 2u);
    // Complete: the vertical line runs over the cursor's 600-pixel height and the horizontal one
    // to its 800-pixel width.
    EXPECT_EQ(lignes[0].p1, QPointF(500, 0));
    EXPECT_EQ(lignes[0].p2, QPointF(500, 600));
    EXPECT_EQ(lignes[1].p2, QPointF(800, 400));
}

TEST_F(Curseur, PolarCrosshairDrawsItsArcAndRadius)
{
    // A polar crosshair built on its own, sized by hand since Paint is called directly on it.
    TReticuleShape croix(&g);
    croix.Width = 800;
    croix.Height = 600;
    croix.SetIsPolaire(true);
    croix.SetOrigine(QPointF(100, 100));
    croix.SetCentre(QPointF(130, 140)); // r 50, at 53.13°
    croix.SetTexteX(QStringLiteral("θ"));
    croix.SetTexteY(QStringLiteral("r"));
    // Angle of the offset (30, 40) from the origin, in degrees: about 53.13, the arc's sweep.
    const double teta = std::atan2(40.0, 30.0) * 180 / std::numbers::pi;
    for (int numero : {0, 1, 2}) {
        rec.primitives.clear();
        croix.numero = numero;
        croix.Paint(g);
        // Cursor 2 draws its arc on radius 70; cursors 0 and 1 draw it on the point's radius, 50.
        const double R = numero == 2 ? 70 : 50;
        const auto arcs = De(Tprimitive::Arc);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].rect, QRectF(100 - R, 100 - R, 2 * R, 2 * R));
        EXPECT_EQ(arcs[0].angle, 0);
        EXPECT_NEAR(arcs[0].balayage, teta, 1e-4);
        const auto cercle = De(Tprimitive::Ellipse);
        ASSERT_EQ(cercle.size(), 1u);
        // The circle through the point always has radius 50 around the origin: 100 - 50 = 50, and
        // 2 × 50 = 100.
        EXPECT_EQ(cercle[0].rect, QRectF(50, 50, 100, 100));
        const auto textes = De(Tprimitive::Texte);
        ASSERT_EQ(textes.size(), 2u);
        const double demi = teta / 2 * std::numbers::pi / 180;
        // The θ reading sits on the arc at half the sweep, rounded to whole pixels. The r reading
        // sits at (115, 120), halfway from the origin to the point.
        EXPECT_EQ(textes[0].rect.topLeft(),
                  QPointF(100 + std::nearbyint(std::cos(demi) * R), 100 + std::nearbyint(std::sin(demi) * R)));
        EXPECT_EQ(textes[1].rect.topLeft(), QPointF(115, 120));
        // The radius line runs from the origin to the point.
        EXPECT_EQ(Lignes().at(0).p2, QPointF(130, 140));
    }
}

TEST_F(Curseur, AfterScalingTheLabelsSideAutomaticallyAndPolarModeFollowsTheGraph)
{
    const CodeGrandeur t = Exp("t", "s"), x = Exp("x", "m");
    Tpage &p = *pages[pageCourante];
    Remplit(p, t, [](int i) { return double(i); });
    Remplit(p, x, [](int i) { return double(i % 10); });
    Courbe(t, x);
    // The canvas is cleared before Dessine and Image, so the graph is not drawn into the recorder
    // there.
    g.canvas = nullptr;
    c().Visible = true;
    c().isData = true;
    Dessine();
    // Drawing the scaled graph resets the labels to the automatic sides and copies the graph's
    // polar mode, which is off here.
    EXPECT_EQ(c().positionX, Xauto);
    EXPECT_EQ(c().positionY, Yauto);
    EXPECT_FALSE(c().isPolaire());
    EXPECT_EQ(c().ic, 0); // numero 0: the first point
    QPointF P;
    g.WindowRT(0, 0, 1, P);
    // Point 0 of the curve, (0, 0), placed through WindowRT in world 1.
    EXPECT_EQ(c().Pc, P);
    EXPECT_EQ(c().texteX(), grandeurs[t]->formatValeurEtUnite(0));
    EXPECT_EQ(c().texteY(), grandeurs[x]->formatValeurEtUnite(0));
    c().ic = 45;
    Image(QStringLiteral("curseur_donnees"));
    // Clearing monde[0].defini makes the next Dessine scale again, this time as polar. The cursor
    // then follows with the polar mode and an origin at world (0, 0).
    g.OptionGraphe.inclut(OgPolaire);
    g.monde[0].defini = false; // scaled again, as polar
    Dessine();
    EXPECT_TRUE(c().isPolaire());
    g.WindowXY(0, 0, 1, P);
    EXPECT_EQ(c().origine(), P);
    Image(QStringLiteral("curseur_polaire"));
}

// The readings of a crosshair on a labelled tick ("1.5 s" at the label "1.5") and level with
// an ordinate label leave the graduations' labels uncovered, on either side of the line.
TEST_F(Curseur, TheReadingsLeaveTheLabelsUncovered)
{
    const CodeGrandeur t = Exp("t", "s"), x = Exp("x", "m");
    Tpage &p = Page(7);
    // Seven rows from 0 to 3 in steps of 0.5 on both axes, so cursor points 2, 3 and 4 fall at 1,
    // 1.5 and 2.
    Remplit(p, t, [](int i) { return 0.5 * i; });
    Remplit(p, x, [](int i) { return 0.5 * i; });
    Courbe(t, x);
    c().Visible = true;
    c().isData = true;
    for (const int ic : {3, 2, 4}) {
        SCOPED_TRACE(ic);
        c().ic = ic;
        g.canvas = nullptr;
        // Only the middle case is kept as a picture.
        if (ic == 3)
            Image(QStringLiteral("curseur_lectures"));
        Dessine();
        ASSERT_EQ(c().Position, QPointF(0, 0));
        std::vector<QRectF> etiquettes, lectures;
        // Texts equal to a reading are the cursor's. The other centred or trailing texts are taken
        // as graduation labels, and more than 8 must be found so the check is not empty.
        for (const Tprimitive &e : De(Tprimitive::Texte))
            if (e.texte == c().texteX() || e.texte == c().texteY())
                lectures.push_back(e.rect);
            else if (e.alH == TTextAlign::Center || e.alH == TTextAlign::Trailing)
                etiquettes.push_back(e.rect);
        ASSERT_EQ(lectures.size(), 2u);
        ASSERT_GT(etiquettes.size(), 8u);
        for (const QRectF &l : lectures)
            for (const QRectF &e : etiquettes)
                EXPECT_FALSE(l.intersects(e)) << "reading at " << l.x() << "," << l.y() << " over a label at "
                                              << e.x() << "," << e.y();
    }
}

// --- range markers and selection

TEST_F(Curseur, RangeMarkersSquareOrBar)
{
    TBorneShape b(&g);
    // Default marker: a hollow 16-pixel square with a 3-pixel stroke and a red fill used once
    // selected.
    EXPECT_EQ(b.Width, 16);
    EXPECT_EQ(b.Stroke.epaisseur, 3);
    EXPECT_FALSE(b.FillSolide);
    EXPECT_EQ(b.FillCouleur, RougeCurseur);
    EXPECT_EQ(b.Curseur(), Qt::PointingHandCursor);
    b.SetCentre(QPointF(100, 50));
    // SetCentre places the square's corner 8 pixels up and left: (100 - 8, 50 - 8).
    EXPECT_EQ(b.Position, QPointF(92, 42));
    b.haut = 10;
    b.bas = 300;
    // As a bar, the marker spans haut to bas (10 to 300, so 290 high) and is 4 wide. Position.x
    // stays 92.
    b.Dispose(true);
    EXPECT_EQ(b.Position, QPointF(92, 10));
    EXPECT_EQ(b.Width, 4);
    EXPECT_EQ(b.Height, 290);
    b.SetCentre(QPointF(200, 999)); // a bar only moves across
    // A bar keeps y at haut, and its corner is 2 left of the centre: 200 - 2 = 198.
    EXPECT_EQ(b.Position, QPointF(198, 10));
    b.Dispose(false);
    EXPECT_EQ(b.Height, 16);
    b.SetIsSelected(true);
    // Selection alone switches the solid fill.
    EXPECT_TRUE(b.FillSolide);
    b.SetIsSelected(false);
    EXPECT_FALSE(b.FillSolide);
}

// The marker's properties: avecVert lays the box out again and asks for a paint; the centre
// reads Position + (2, 0) for a bar, Position + (8, 8) for a square.
TEST_F(Curseur, RangeMarkerPropertiesAndCentre)
{
    int repeints = 0;
    g.OnRepaint = [&] { ++repeints; };
    TBorneShape b(&g);
    b.SetCentre(QPointF(100, 50));
    EXPECT_EQ(b.GetCentre(), QPointF(100, 50));
    b.haut = 10;
    b.bas = 300;
    // Counting starts after construction and SetCentre, so the single repaint counted comes from
    // SetAvecVert.
    repeints = 0;
    b.SetAvecVert(true);
    EXPECT_TRUE(b.avecVert());
    EXPECT_EQ(repeints, 1);
    EXPECT_EQ(b.Position, QPointF(92, 10));
    EXPECT_EQ(b.Width, 4);
    EXPECT_EQ(b.Height, 290);
    // Bar: centre = (92 + 2, 10).
    EXPECT_EQ(b.GetCentre(), QPointF(94, 10));
    b.SetCentre(QPointF(200, 999));
    // The bar ignores the requested y, 999, and keeps haut.
    EXPECT_EQ(b.GetCentre(), QPointF(200, 10));
    b.SetAvecVert(false);
    EXPECT_FALSE(b.avecVert());
    EXPECT_EQ(b.Width, 16);
    EXPECT_EQ(b.Height, 16);
    // Back to a 16-pixel square at corner (198, 10): centre = (198 + 8, 10 + 8).
    EXPECT_EQ(b.GetCentre(), QPointF(206, 18));
    b.SetIsSelected(true);
    EXPECT_TRUE(b.isSelected());
    g.OnRepaint = nullptr;
}

TEST_F(Curseur, RoundedCornersByKindOfMarker)
{
    struct Cas
    {
        TgenreBorne genre;
        bool vert;
        int arcs;
        bool aGauche; // the rounded corners' side, for two (left ones start at 90° and 180°)
    };
    // End square: four rounded corners. Start square: none. End bar: two on the left. Start bar:
    // two on the right.
    for (const Cas &k : {Cas{bsFin, false, 4, false}, Cas{bsDebut, false, 0, false}, Cas{bsFin, true, 2, true},
                         Cas{bsDebut, true, 2, false}}) {
        // Built without a graph; Paint receives it.
        TBorneShape b;
        b.haut = 0;
        b.bas = 40;
        b.SetGenre(k.genre);
        b.Dispose(k.vert);
        b.SetIsSelected(true);
        rec.primitives.clear();
        b.Paint(g);
        const auto arcs = De(Tprimitive::Arc);
        ASSERT_EQ(int(arcs.size()), k.arcs) << k.genre << k.vert;
        for (const Tprimitive &a : arcs) {
            EXPECT_EQ(a.balayage, 90);
            if (k.arcs == 2) {
                // Arcs starting at 90° or more are the left corners.
                EXPECT_EQ(a.angle >= 90, k.aGauche);
            }
        }
        const auto fond = De(Tprimitive::PolygonePlein);
        ASSERT_EQ(fond.size(), 1u);
        EXPECT_EQ(fond[0].couleur, RougeCurseur);
        // Whatever the kind, one red filled outline is drawn, and the last stroke is 3 pixels
        // thick.
        EXPECT_EQ(De(Tprimitive::Trait).back().epaisseur, 3);
    }
}

TEST_F(Curseur, SelectedEndSquareIsARedDiscAndStartSquareARedSquare)
{
    g.canvas = nullptr;
    TBorneShape fin(&g), debut(&g);
    fin.SetGenre(bsFin);
    fin.SetCentre(QPointF(100, 30)); // above the no-data message
    fin.SetIsSelected(true);
    debut.SetCentre(QPointF(200, 30));
    debut.SetIsSelected(true);
    // Both markers draw into a real 300 × 200 picture, so the checks read actual pixels.
    const QImage image = Image(QStringLiteral("bornes"), 300, 200);
    EXPECT_EQ(image.pixel(100, 30), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(200, 30), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(93, 23), 0xFFFFFFFFu);  // outside the disc
    EXPECT_EQ(image.pixel(192, 22), 0xFF000000u); // the square's stroke, to its corner
    EXPECT_EQ(image.pixel(194, 24), 0xFF000000u);
    EXPECT_EQ(image.pixel(196, 26), 0xFFFF0000u); // its red corner
}

TEST_F(Curseur, SelectionIsATranslucentYellowRectangle)
{
    TRectSelect &s = *g.Selection;
    // The selection's size is set by hand: its paint fills from its own origin.
    s.Width = 100;
    s.Height = 50;
    s.Paint(g);
    const auto fond = De(Tprimitive::RectanglePlein);
    ASSERT_EQ(fond.size(), 1u);
    EXPECT_EQ(fond[0].rect, QRectF(0, 0, 100, 50));
    EXPECT_EQ(fond[0].couleur, Jaune);
    const auto cadre = De(Tprimitive::Rectangle);
    ASSERT_EQ(cadre.size(), 1u);
    EXPECT_EQ(cadre[0].couleur, 0xFF000000u);
    EXPECT_EQ(cadre[0].epaisseur, 1);
}

void envoie(QWidget &w, QEvent::Type type, QPointF P)
{
    // The left button causes every event. It is still held on press and move and released by the
    // release.
    const Qt::MouseButtons b = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, P, w.mapToGlobal(P), Qt::LeftButton, b, Qt::NoModifier);
    // sendEvent delivers at once, so the journal is complete after each call.
    QCoreApplication::sendEvent(&w, &e);
}

TEST(Formes, TheViewsHandlersTakeTheMouseOverAShape)
{
    QStringList journal;
    TPaintBox boite;
    boite.resize(400, 300);
    TgrapheMes g(&boite);
    g.OnMouseDown = [&](const TsourisGraphe &e) { journal << QStringLiteral("vue %1").arg(e.P.x()); };
    TBorneShape b(&g);
    b.Position = QPointF(100, 100);
    // Position (100, 100) with the 16-pixel width puts 105 inside the marker. With no handlers
    // set, the press still reaches the graph's OnMouseDown.
    envoie(boite, QEvent::MouseButtonPress, QPointF(105, 105)); // no handlers: the mouse goes through
    envoie(boite, QEvent::MouseButtonRelease, QPointF(105, 105));
    // Handlers in the order move, press, release, as the journal entries show.
    b.SetMoveDown([&](const TsourisGraphe &e) { journal << QStringLiteral("bouge %1").arg(e.P.x()); },
                  [&](const TsourisGraphe &e) { journal << QStringLiteral("bas %1").arg(e.P.x()); },
                  [&](const TsourisGraphe &e) { journal << QStringLiteral("haut %1").arg(e.P.x()); });
    envoie(boite, QEvent::MouseButtonPress, QPointF(106, 106));
    // While pressed, the marker keeps the mouse even at x 150, beyond its 16-pixel width.
    envoie(boite, QEvent::MouseMove, QPointF(150, 150));
    envoie(boite, QEvent::MouseButtonRelease, QPointF(151, 151));
    // A move over the marker with no button held also reaches its move handler and sets the
    // pointing-hand cursor.
    envoie(boite, QEvent::MouseMove, QPointF(108, 108));
    EXPECT_EQ(boite.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(journal, (QStringList{"vue 105", "bas 106", "bouge 150", "haut 151", "bouge 108"}));
}

// --- the dialog

TEST_F(Curseur, DialogSetsTheCursorAndItsSettings)
{
    // The settings are global. They are copied here and restored at the end so other tests see
    // them unchanged.
    const TreglagesGraphe avant = ReglagesGraphe;
    ReglagesGraphe.StyleReticule = 2;
    ReglagesGraphe.CouleurReticule = 0xFF008000;
    // An incomplete cursor shows as an unchecked crosshair box.
    c().SetComplet(false);
    TReticuleDataDlg dlg;
    dlg.Agraphe = &g;
    dlg.FormShow();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Curseur données"));
    EXPECT_FALSE(dlg.ReticuleCB->isChecked());
    EXPECT_EQ(dlg.ReticuleColor->couleur(), 0xFF008000u);
    // StyleReticule is the pen-style combo's index.
    EXPECT_EQ(dlg.LigneCombo->currentIndex(), 2);
    EXPECT_EQ(dlg.LigneCombo->count(), 5);
    const QStringList traits{QStringLiteral("Plein"), QStringLiteral("Tirets"), QStringLiteral("Pointillés"),
                             QStringLiteral("Mixte"), QStringLiteral("Mixte double")};
    for (int k = 0; k < 5; ++k) // French, as every list of pen styles
        EXPECT_EQ(dlg.LigneCombo->itemText(k), traits[k]);
    EXPECT_TRUE(dlg.XCB->isChecked() && dlg.YCB->isChecked());
    dlg.adjustSize();
    const QString dossier = qEnvironmentVariable("MESURIEL_PNG");
    // The picture is saved only when $MESURIEL_PNG names a folder.
    if (!dossier.isEmpty())
        dlg.grab().save(QDir(dossier).filePath(QStringLiteral("cursdata.png")));
    dlg.ReticuleCB->setChecked(true);
    dlg.LigneCombo->setCurrentIndex(3);
    dlg.ReticuleColor->setCouleur(0xFF0000FF);
    // OK sets indexCourbe back to -1, so the cursor takes the first curve again.
    c().indexCourbe = 2;
    // OK writes the chosen style and colour into the settings only. The cursor keeps its own dash
    // and colour but becomes complete, visible and a data cursor.
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ReglagesGraphe.StyleReticule, 3);
    EXPECT_EQ(ReglagesGraphe.CouleurReticule, 0xFF0000FFu);
    EXPECT_TRUE(c().complet());
    EXPECT_TRUE(c().Visible);
    EXPECT_TRUE(c().isData);
    EXPECT_EQ(c().indexCourbe, -1);
    EXPECT_EQ(c().Stroke.dash, TStrokeDash::DashDot);
    EXPECT_EQ(c().Stroke.couleur, RougeCurseur); // the cursor keeps its own colour
    // Help and cancel.
    TReticuleDataDlg aide;
    {
        // While this scripted desktop exists, it records the help URLs opened instead of showing
        // them.
        TServiceBureauScripte bureau;
        aide.HelpBtn->click(); // the help at the graphs' topic, the dialog left as it is
        EXPECT_EQ(bureau.urls.size(), 1);
        EXPECT_TRUE(bureau.urls.value(0).endsWith(QStringLiteral("#graphes")));
    }
    aide.CancelBtn->click();
    EXPECT_EQ(aide.result(), QDialog::Rejected);
    ReglagesGraphe = avant;
}

} // namespace
