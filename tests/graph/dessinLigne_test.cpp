// Line annotations: the turned box, the grab of its ends, labels, arrow heads and XML.
#include "dessin_fixture.h"

#include "graph/graphkerFormes.h"
#include "numerics/exceptions.h"
#include "numerics/uniteker.h"

#include <QTransform>

namespace {

// Fixture for the line tests: it paints a graph of y(x), registers lines with the graph, builds
// left-button mouse events, and maps a line's local coordinates or the last painted label back to
// screen points.
class DessinLigne : public Dessin
{
protected:
    // y(x) over 0..10 on both axes, x in seconds and y in metres, painted once.
    void Repere(Tgraduation gy = gLin)
    {
        // Repere assigns x and y here, so tests that read `grandeurs[x]` or `grandeurs[y]` must
        // call it first.
        x = Exp("x", "s");
        y = Exp("y", "m");
        // Two rows are enough: x takes 0 and 10, and y takes 0 and 10, or 1 and 1000 on a
        // logarithmic axis.
        Tpage &p = Page(2);
        Remplit(p, x, [](int i) { return 10.0 * i; });
        // Row i gives 1000^i when logarithmic, so y spans three decades (1 to 1000); otherwise it
        // gives 10·i.
        Remplit(p, y, [gy](int i) { return gy == gLog ? std::pow(1000.0, i) : 10.0 * i; });
        Courbe(x, y);
        // World 1 is the world a new line uses by default (`iMonde` is 1). The graduation is set
        // before painting so that this paint uses it.
        g.monde[1].Graduation = gy;
        // Tests that turn world values into pixels (affecteReal, MondeRT) call Repere first, so
        // this paint comes before any such conversion.
        Dessine();
    }
    TdessinLine &Ligne()
    {
        // The graph's list owns the new line. The reference stays usable until the line is removed
        // from `g.DessinLines`.
        return *g.DessinLines.Add(std::make_unique<TdessinLine>(g));
    }
    // A mouse event at P, the left button pressed or held.
    static TsourisGraphe Souris(QPointF P, bool tenu = true)
    {
        TsourisGraphe e;
        e.P = P;
        e.bouton = Qt::LeftButton;
        // A release passes `tenu = false`: `bouton` still names the left button, but no button is
        // held any more.
        e.boutons = tenu ? Qt::LeftButton : Qt::NoButton;
        return e;
    }
    // Where a point of the line's own coordinates lies on the screen.
    static QPointF Ecran(const TdessinLine &l, QPointF local)
    {
        // Translating then rotating means the point is rotated first and then moved. For example,
        // at 180° local (10, 6) on a line at (100, 100) lands at (90, 94).
        QTransform t;
        t.translate(l.Position.x(), l.Position.y());
        // The angle is in degrees. With y pointing down, a positive angle turns clockwise on
        // screen.
        t.rotate(l.RotationAngle);
        return t.map(local);
    }
    // The last label drawn and where its box's corner lies on the screen; `angle`: the
    // turn of the frame it was drawn in, clockwise on screen, within -180..180.
    struct Tlegende
    {
        Tprimitive texte;
        QPointF coin;
        double angle = 0;
    };
    // It walks the recorded primitives in order and remembers the latest frame. Each text is
    // mapped through the frame in force when it was drawn, so the last text drawn wins.
    Tlegende DerniereLegende() const
    {
        Tlegende l;
        Tprimitive repere;
        repere.genre = Tprimitive::Repere;
        for (const Tprimitive &p : rec.primitives)
            if (p.genre == Tprimitive::Repere) {
                repere = p;
            } else if (p.genre == Tprimitive::Texte) {
                l.texte = p;
                // The corner is ancre + R(angle)·topLeft, the same composition that Ecran uses.
                l.coin = QTransform().translate(repere.ancre.x(), repere.ancre.y()).rotate(repere.angle).map(
                    p.rect.topLeft());
                // std::remainder brings the angle into -180..180. For example, 270 gives -90, 360
                // gives 0, and 180 stays 180.
                l.angle = std::remainder(double(repere.angle), 360.0);
            }
        return l;
    }
    CodeGrandeur x = 0, y = 0;
};

TEST_F(DessinLigne, CreationDefaults)
{
    TdessinLine l(g);
    EXPECT_EQ(l.couleur, 0xFF0000FFu);
    EXPECT_EQ(l.epaisseur, 1);
    EXPECT_EQ(l.strokeDash, TStrokeDash::Solid);
    EXPECT_EQ(l.DashLigne, TStrokeDash::Solid);
    EXPECT_EQ(l.texteLigne, tlNone);
    EXPECT_EQ(l.motifLigne, mlNone);
    EXPECT_EQ(l.selection, sdNone);
    EXPECT_EQ(l.iMonde, 1);
    EXPECT_EQ(l.RotationAngle, 0);
    EXPECT_EQ(l.Agraphe, &g);
}

TEST_F(DessinLigne, SecondEndTurnsTheBoxByQuarterTurns)
{
    // affectePoint2 keeps Width and Height non-negative and picks a quarter turn that carries the
    // local corner (W, H) onto P. For example, with P = (60, 70) from (100, 100): dx = -40, dy =
    // -30, giving 180° with W = 40 and H = 30.
    struct Cas
    {
        QPointF P;
        float angle, W, H;
    };
    // The cases are one per quadrant around (100, 100). At 90°, (W, H) = (30, 40) maps to (-40,
    // 30); at -90° it maps to (40, -30).
    for (const Cas &c : {Cas{{60, 70}, 180, 40, 30}, Cas{{60, 130}, 90, 30, 40}, Cas{{140, 70}, -90, 30, 40},
                         Cas{{140, 130}, 0, 40, 30}}) {
        TdessinLine l(g);
        l.Position = QPointF(100, 100);
        // The world point is set beforehand to check that moving the second end leaves the first
        // end's world coordinates alone.
        l.xReal = 3;
        l.yReal = 4;
        l.affectePoint2(float(c.P.x()), float(c.P.y()));
        EXPECT_EQ(l.RotationAngle, c.angle) << c.P.x() << ',' << c.P.y();
        EXPECT_EQ(l.Width, c.W);
        EXPECT_EQ(l.Height, c.H);
        EXPECT_EQ(l.Point2(), c.P);
        EXPECT_EQ(l.Position, QPointF(100, 100)); // the anchor stays
        EXPECT_EQ(l.xReal, 3);
        EXPECT_EQ(l.yReal, 4);
    }
}

// The line runs from (100, 100) to (200, 160), so its box is 100 × 60 at 0°. The three presses
// fall a tenth, nine tenths and halfway along its diagonal.
TEST_F(DessinLigne, MouseTakesAnEndByFifthsOfTheBox)
{
    TdessinLine &l = Ligne();
    l.Position = QPointF(100, 100);
    l.affectePoint2(200, 160);
    struct Cas
    {
        QPointF local;
        TselectLigne attendu;
    };
    for (const Cas &c : {Cas{{10, 6}, sdPoint1}, Cas{{90, 54}, sdPoint2}, Cas{{50, 30}, sdNone}}) {
        g.SourisBas(Souris(Ecran(l, c.local)));
        EXPECT_EQ(l.selection, c.attendu) << c.local.x();
        // Any press on the line makes it the current line, half transparent and 4 thick, even when
        // no end is taken.
        EXPECT_EQ(l.Opacity, 0.5f);
        EXPECT_EQ(l.epaisseur, 4);
        EXPECT_EQ(g.DessinLineCourant, &l);
        if (c.attendu == sdNone) {
            // With no end selected, a move changes neither end.
            g.SourisDeplace(Souris({10, 10})); // nothing is dragged
            EXPECT_EQ(l.Point2(), QPointF(200, 160));
            EXPECT_EQ(l.Position, QPointF(100, 100));
        }
        g.SourisHaut(Souris(Ecran(l, c.local), false));
        // The release undoes everything the press did: no end, full opacity, thickness 1 and no
        // current line.
        EXPECT_EQ(l.selection, sdNone);
        EXPECT_EQ(l.Opacity, 1);
        EXPECT_EQ(l.epaisseur, 1);
        EXPECT_EQ(g.DessinLineCourant, nullptr);
    }
    // The release that follows a double click has no press: the thickness stays.
    g.SourisHaut(Souris({150, 130}, false));
    EXPECT_EQ(l.epaisseur, 1);
}

// Along a flat line the box has no extent across it, so an end is found from the coordinate along
// the line. The presses sit 5% and 95% of the way along and one pixel off the line.
TEST_F(DessinLigne, FlatLinesAreTakenByTheirOtherCoordinate)
{
    // Drawn right then left: at 90° the box's width is the vertical extent.
    for (const float fin : {200.f, 0.f}) {
        TdessinLine &l = Ligne();
        l.Position = QPointF(100, 100);
        l.affectePoint2(fin, 100);
        // For fin = 0 this gives (95, 101), near the first end of a line drawn leftwards.
        const QPointF pres(100 + (fin - 100) * 0.05, 101);
        g.SourisBas(Souris(pres));
        EXPECT_EQ(l.selection, sdPoint1) << fin;
        g.SourisHaut(Souris(pres, false));
        const QPointF loin(100 + (fin - 100) * 0.95, 99);
        g.SourisBas(Souris(loin));
        EXPECT_EQ(l.selection, sdPoint2) << fin;
        g.SourisHaut(Souris(loin, false));
        // Removing the line keeps only one line under the mouse on the next pass.
        g.DessinLines.Remove(&l);
    }
    // Far from a thin line: not taken.
    TdessinLine &l = Ligne();
    l.Position = QPointF(100, 100);
    l.affectePoint2(200, 100);
    // The test expects a press 6 pixels off a 1-pixel line to find nothing, and one 3 pixels off
    // to find the line.
    EXPECT_EQ(g.ObjetSous({150, 106}), nullptr);
    EXPECT_EQ(g.ObjetSous({150, 103}), &l);
}

TEST_F(DessinLigne, DraggingAnEnd)
{
    Repere();
    TdessinLine &l = Ligne();
    // affecteReal places both ends from world values, so it needs the worlds that Repere has
    // painted.
    l.affecteReal(2, 2, 8, 8);
    const QPointF P1 = l.Position, P2 = l.Point2();
    // A press 5% of the way from the second end towards the first takes the second end.
    g.SourisBas(Souris(P2 + (P1 - P2) * 0.05));
    ASSERT_EQ(l.selection, sdPoint2);
    g.SourisDeplace(Souris({400, 50}));
    EXPECT_EQ(l.Point2(), QPointF(400, 50));
    // Dragging the second end moves only Point2; the anchor does not move.
    EXPECT_EQ(l.Position, P1);
    g.SourisHaut(Souris({400, 50}, false));
    // The first end moves the whole line, and its world point with it.
    g.SourisBas(Souris(P1 + (QPointF(400, 50) - P1) * 0.05));
    ASSERT_EQ(l.selection, sdPoint1);
    g.SourisDeplace(Souris({300, 300}));
    EXPECT_EQ(l.Position, QPointF(300, 300));
    double xr, yr;
    // The first end's new world point is the pixel read back through world 1.
    g.MondeRT({300, 300}, 1, xr, yr);
    EXPECT_EQ(l.xReal, xr);
    EXPECT_EQ(l.yReal, yr);
    g.SourisHaut(Souris({300, 300}, false));
    // A view's handler takes the moves in its place.
    QList<QPointF> vus;
    // Only the move handler is given; the two other slots are null.
    l.SetMoveDown([&](const TsourisGraphe &e) { vus << e.P; }, nullptr, nullptr);
    g.SourisBas(Souris(l.Position));
    g.SourisDeplace(Souris({10, 20}));
    EXPECT_EQ(vus, QList<QPointF>{QPointF(10, 20)});
    // While a handler is set, it gets the moves and the line stays where it was.
    EXPECT_EQ(l.Position, QPointF(300, 300));
    g.SourisHaut(Souris({10, 20}, false));
}

TEST_F(DessinLigne, EquationLabelsTellVerticalAndHorizontalLinesFromTheScreen)
{
    Repere();
    Tunite &ux = *grandeurs[x];
    Tunite &uy = *grandeurs[y];
    struct Cas
    {
        double x1, y1, x2, y2;
        QString attendu;
    };
    // Vertical lines are labelled with their x value and horizontal lines with their y value. Each
    // pair of cases draws the same segment in both directions, including the ones whose boxes turn
    // by -90° and 90°.
    for (const Cas &c : {Cas{2, 8, 2, 2, ux.formatNomEtUnite(2, false)}, // vertical, down
                         Cas{2, 2, 2, 8, ux.formatNomEtUnite(2, false)}, // vertical, up (at -90°)
                         Cas{2, 5, 8, 5, uy.formatNomEtUnite(5, false)}, // horizontal, right
                         Cas{8, 5, 2, 5, uy.formatNomEtUnite(5, false)}}) { // horizontal, left (at 90°)
        TdessinLine &l = Ligne();
        l.texteLigne = tlEquation;
        l.affecteReal(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(l.Legende(), c.attendu) << c.x1 << ',' << c.y1 << " -> " << c.x2 << ',' << c.y2;
    }
    // SetUp sets the decimal separator to '.', which fixes this text.
    EXPECT_EQ(ux.formatNomEtUnite(2, false), "x=2 s");
}

TEST_F(DessinLigne, SlopeAndExtentLabelsOfALineDrawnLeftAndUp)
{
    Repere();
    TdessinLine &l = Ligne();
    // On screen, (8, 2) to (2, 8) goes left and up, so its box turns by 180°.
    l.affecteReal(8, 2, 2, 8);
    ASSERT_EQ(l.RotationAngle, 180);
    EXPECT_GT(l.Width, 0);
    EXPECT_GT(l.Height, 0);
    l.texteLigne = tlPente;
    g.SetUnitePente(1);
    // The slope is (8 − 2)/(2 − 8) = -1.
    EXPECT_EQ(l.Legende(), g.UnitePente->FormatPente(-1)); // the slope of the drawn segment
    EXPECT_TRUE(l.Legende().contains("-1")) << l.Legende().toStdString();
    l.texteLigne = tlEquation;
    // The intercept comes from the first end: 2 = b − 8, so b = 10.
    EXPECT_EQ(l.Legende(), "y=" + FormatPrecision(10) + "+" + FormatPrecision(-1) + "·x");
    l.texteLigne = tlEcartX;
    // Δx = 2 − 8 = -6 and Δy = 8 − 2 = 6, signed from the first end to the second.
    EXPECT_EQ(l.Legende(), "Δ" + grandeurs[x]->formatNomEtUnite(-6, false));
    l.texteLigne = tlEcartY;
    EXPECT_EQ(l.Legende(), "Δ" + grandeurs[y]->formatNomEtUnite(6, false));
    // Extents only when there is one.
    TdessinLine &v = Ligne();
    v.affecteReal(3, 2, 3, 8);
    v.texteLigne = tlEcartX;
    // A vertical line has no x extent and no finite slope, so both of those labels are empty; its
    // y extent is still shown.
    EXPECT_EQ(v.Legende(), "");
    v.texteLigne = tlPente;
    EXPECT_EQ(v.Legende(), "");
    v.texteLigne = tlEcartY;
    EXPECT_EQ(v.Legende(), "Δ" + grandeurs[y]->formatNomEtUnite(6, false));
}

TEST_F(DessinLigne, LogarithmicExtentsCountDecades)
{
    Repere(gLog);
    TdessinLine &l = Ligne();
    l.affecteReal(2, 10, 8, 1e4);
    l.texteLigne = tlEcartY;
    // On the logarithmic axis the y extent is log10(1e4) − log10(10) = 3 decades, not 9990.
    EXPECT_EQ(l.Legende(), "Δ" + grandeurs[y]->formatNomEtUnite(3, false));
}

TEST_F(DessinLigne, PaintingStrokeLabelAndHeadsInTheTurnedFrame)
{
    Repere();
    TdessinLine &l = Ligne();
    l.affecteReal(8, 2, 2, 8);
    l.couleur = 0xFF123456;
    l.epaisseur = 2;
    l.strokeDash = TStrokeDash::Dash;
    l.texteLigne = tlEcartX;
    l.motifLigne = mlFlecheDebut;
    Dessine();
    // The last frame is the label's, turned a further 180°, so the line's own frame is the one
    // before it.
    const Tprimitive repere = De(Tprimitive::Repere).end()[-2];
    EXPECT_EQ(repere.ancre, l.Position);
    EXPECT_EQ(repere.angle, 180);
    const Tprimitive trait = De(Tprimitive::Ligne).back();
    // The stroke is drawn in the line's frame, from the anchor (0, 0) to the far corner (W, H).
    EXPECT_EQ(trait.p1, QPointF(0, 0));
    EXPECT_EQ(trait.p2, QPointF(l.Width, l.Height));
    EXPECT_EQ(trait.couleur, 0xFF123456u);
    EXPECT_EQ(trait.epaisseur, 2);
    EXPECT_EQ(trait.dash, TStrokeDash::Dash);
    // The label on the line's middle, upright (its frame turned a further 180°).
    const Tlegende legende = DerniereLegende();
    EXPECT_EQ(legende.texte.texte, l.Legende());
    const QPointF milieu = (l.Position + l.Point2()) / 2;
    EXPECT_NEAR(legende.coin.x(), milieu.x(), 1e-3);
    EXPECT_NEAR(legende.coin.y(), milieu.y(), 1e-3);
    // 180° plus a further 180° reduces to 0, so the label reads upright.
    EXPECT_EQ(legende.angle, 0);
    // The label takes the settings' line colour, not the stroke colour.
    EXPECT_EQ(legende.texte.couleur, ReglagesGraphe.CouleurLigne);
    // One head, its tip on the second end, filled in the stroke's colour.
    const auto tetes = De(Tprimitive::PolygonePlein);
    ASSERT_EQ(tetes.size(), 1u);
    // With mlFlecheDebut the single head has its tip at the second end, (W, H) in the frame.
    EXPECT_EQ(tetes[0].points[0], QPointF(l.Width, l.Height));
    EXPECT_EQ(tetes[0].couleur, 0xFF123456u);
    QTransform t;
    t.translate(repere.ancre.x(), repere.ancre.y());
    t.rotate(repere.angle);
    // Mapping the tip through the line's frame must give Point2 on screen.
    const QPointF pointe = t.map(tetes[0].points[0]);
    EXPECT_NEAR(pointe.x(), l.Point2().x(), 1e-9);
    EXPECT_NEAR(pointe.y(), l.Point2().y(), 1e-9);
    // No brush: no stroke; the other kinds draw solid.
    const auto traits = De(Tprimitive::Ligne).size();
    // genreStroke 0 draws no stroke, which removes exactly one Ligne primitive from the paint.
    l.genreStroke = 0;
    Dessine();
    EXPECT_EQ(De(Tprimitive::Ligne).size(), traits - 1);
    // genreStroke 3 draws the stroke again, in the line's own colour.
    l.genreStroke = 3;
    Dessine();
    EXPECT_EQ(De(Tprimitive::Ligne).size(), traits);
    EXPECT_EQ(De(Tprimitive::Ligne).back().couleur, 0xFF123456u);
}

// Whichever way a line is drawn, its label sits on the line's middle and reads from left to
// right, or upwards when it stands: never upside down, never downwards. A line drawn one way
// or the other between the same two points shows the same label.
TEST_F(DessinLigne, LabelsReadFromLeftToRightWhicheverWayTheLineGoes)
{
    // Repere gives the graph a scale, so Legende has a world to format from.
    Repere();
    struct Cas
    {
        QPointF fin;  // second end, the first at (400, 300)
        double angle; // of the label's frame
    };
    // The label frame is the box's angle, turned by a further 180° when that angle is 90 or 180.
    // For example, (300, 380) gives a box at 90° and a label at -90°, and (300, 220) gives a box
    // at 180° and a label at 0°.
    for (const Cas &c : {Cas{{500, 300}, 0}, Cas{{500, 380}, 0}, Cas{{400, 380}, 0}, Cas{{300, 380}, -90},
                         Cas{{300, 300}, -90}, Cas{{300, 220}, 0}, Cas{{400, 220}, -90}, Cas{{500, 220}, -90}}) {
        TdessinLine &l = Ligne();
        l.affectePoint1(400, 300);
        l.affectePoint2(float(c.fin.x()), float(c.fin.y()));
        l.texteLigne = tlEquation;
        Dessine();
        const Tlegende legende = DerniereLegende();
        ASSERT_EQ(legende.texte.texte, l.Legende()) << c.fin.x() << ',' << c.fin.y();
        EXPECT_EQ(legende.angle, c.angle) << c.fin.x() << ',' << c.fin.y();
        const QPointF milieu = (l.Position + l.Point2()) / 2;
        EXPECT_NEAR(legende.coin.x(), milieu.x(), 1e-3) << c.fin.x() << ',' << c.fin.y();
        EXPECT_NEAR(legende.coin.y(), milieu.y(), 1e-3) << c.fin.x() << ',' << c.fin.y();
        // Removing each line keeps the next case's label the last one painted.
        g.DessinLines.Remove(&l);
    }
}

TEST_F(DessinLigne, HeadsOfAHorizontalLineAndOfALineOfNoLength)
{
    struct Cas
    {
        TmotifLigne motif;
        std::vector<std::vector<QPointF>> tetes;
    };
    // A head is a closed polygon: the tip, two base corners 12 back and 4 to either side, then the
    // tip again.
    const std::vector<QPointF> debut{{0, 0}, {12, 4}, {12, -4}, {0, 0}};
    const std::vector<QPointF> fin{{100, 0}, {88, -4}, {88, 4}, {100, 0}};
    // mlFlecheFin puts its head at the first end and mlFlecheDebut at the second; mlDoubleFleche
    // draws both, first end first.
    for (const Cas &c : {Cas{mlNone, {}}, Cas{mlFlecheFin, {debut}}, Cas{mlFlecheDebut, {fin}},
                         Cas{mlDoubleFleche, {debut, fin}}}) {
        TdessinLine &l = Ligne();
        l.Position = QPointF(100, 100);
        l.affectePoint2(200, 100);
        l.motifLigne = c.motif;
        // Only this line is painted, on the recorder given as the graph's canvas, so the recorded
        // heads are its own.
        rec.primitives.clear();
        g.canvas = &rec;
        l.Paint(g);
        const auto tetes = De(Tprimitive::PolygonePlein);
        ASSERT_EQ(tetes.size(), c.tetes.size()) << c.motif;
        for (std::size_t i = 0; i < tetes.size(); ++i)
            EXPECT_EQ(tetes[i].points, c.tetes[i]) << c.motif;
        g.DessinLines.Remove(&l);
    }
    // Without a second end the box is empty, and every head point must collapse onto the anchor.
    TdessinLine &nulle = Ligne();
    nulle.Position = QPointF(100, 100);
    nulle.motifLigne = mlDoubleFleche;
    rec.primitives.clear();
    nulle.Paint(g);
    g.canvas = nullptr;
    for (const Tprimitive &p : De(Tprimitive::PolygonePlein))
        for (const QPointF &q : p.points)
            EXPECT_EQ(q, QPointF(0, 0)); // collapsed on its end, no NaN
}

TEST_F(DessinLigne, XmlKeepsAngleAndHeads)
{
    TdessinLine l(g);
    l.Position = QPointF(100, 100);
    // As in the quadrant test, this gives a box at 180° with W = 40 and H = 30.
    l.affectePoint2(60, 70);
    l.xReal = 1.5;
    l.yReal = -2;
    l.iMonde = 3;
    l.texteLigne = tlEcartY;
    l.motifLigne = mlDoubleFleche;
    l.couleur = 0xFF008000;
    l.strokeDash = l.DashLigne = TStrokeDash::DashDot;
    l.epaisseur = 2.5f;
    QDomDocument doc;
    QDomElement noeud = doc.createElement("SHAPE");
    l.StoreXML(noeud);
    QStringList noms;
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        noms << e.tagName();
    // The child elements are written in this fixed order.
    EXPECT_EQ(noms, (QStringList{"x1", "y1", "x2", "y2", "H", "W", "Monde", "TexteLigne", "Couleur", "PenStyle",
                                 "PenWidth", "Rotation", "Fleche"}));
    // 2.5 is written as an integer by rounding to nearest, with halves going to even, so it
    // becomes 2.
    EXPECT_EQ(noeud.firstChildElement("PenWidth").text(), "2"); // nearest, halves to even
    TdessinLine lu(g);
    lu.LoadXML(noeud);
    EXPECT_EQ(lu.Position, QPointF(100, 100));
    EXPECT_EQ(lu.Width, 40);
    EXPECT_EQ(lu.Height, 30);
    EXPECT_EQ(lu.RotationAngle, 180);
    EXPECT_EQ(lu.motifLigne, mlDoubleFleche);
    EXPECT_EQ(lu.texteLigne, tlEcartY);
    EXPECT_EQ(lu.xReal, 1.5);
    EXPECT_EQ(lu.yReal, -2);
    EXPECT_EQ(lu.iMonde, 3);
    EXPECT_EQ(lu.couleur, 0xFF008000u);
    EXPECT_EQ(lu.strokeDash, TStrokeDash::DashDot);
    EXPECT_EQ(lu.DashLigne, TStrokeDash::DashDot);
    EXPECT_EQ(lu.epaisseur, 2);
    // A line read from XML is not marked as coming from a data file.
    EXPECT_FALSE(lu.dataFile);
}

TEST_F(DessinLigne, XmlOlderKeysFractionalSizesAndValuesOutOfRange)
{
    QDomDocument doc;
    TdessinLine l(g);
    // W keeps its fraction and a negative H is clamped to 0. The unknown key "Autre" is skipped
    // without error.
    l.LoadXML(Noeud(doc, "SHAPE", {{"W", "12.5"}, {"H", "-4"}, {"Motif", "2"}, {"Texte", "zz"}, {"isTitre", "1"}, {"Autre", "x"}}));
    EXPECT_EQ(l.Width, 12.5f);
    EXPECT_EQ(l.Height, 0); // no negative extent
    EXPECT_EQ(l.texteLigne, tlEquation);
    // Without Rotation or Fleche keys the angle stays 0 and there are no heads, even with Motif 2.
    EXPECT_EQ(l.RotationAngle, 0); // a file without direction or heads
    EXPECT_EQ(l.motifLigne, mlNone);
    struct Cas
    {
        const char *nom, *texte;
    };
    // Each of these values is refused with an Exception: a non-numeric or too large Monde,
    // PenStyle 7 or 5, TexteLigne 5, Motif -1, a fractional PenWidth, and Fleche 4.
    for (const Cas &c : {Cas{"Monde", "abc"}, Cas{"Monde", "11"}, Cas{"PenStyle", "7"}, Cas{"PenStyle", "5"},
                         Cas{"TexteLigne", "5"}, Cas{"Motif", "-1"}, Cas{"PenWidth", "1.5"},
                         Cas{"Fleche", "4"}}) {
        // Each case uses a fresh line, so one failure cannot leave state for the next.
        TdessinLine u(g);
        EXPECT_THROW(u.LoadXML(Noeud(doc, "SHAPE", {{c.nom, c.texte}})), Exception) << c.nom << ' ' << c.texte;
    }
}

} // namespace
