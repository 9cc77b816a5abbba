// The overlay layer: painting after the curves in z-order, hit-testing, the mouse handed
// to the item under it or to the view, and the lifetimes of items and graph.
#include "dessin_fixture.h"

#include "graph/graphkerFormes.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/dialogueScripte.h"
#include "numerics/exceptions.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// Test overlay item that writes each paint, update and mouse event into a shared journal, so the
// order of calls across items and the view can be compared as plain strings.
class Tessai : public TobjetCalque
{
public:
    // The box's top-left corner becomes the item's position and its size becomes the item's float
    // width and height.
    Tessai(QStringList &journal, QString nom, QRectF boite) : journal(journal), nom(std::move(nom))
    {
        Position = boite.topLeft();
        Width = float(boite.width());
        Height = float(boite.height());
    }
    void Paint(TcanvasGraphe &g) override
    {
        g.CreatePen(TStrokeDash::Solid, 1, 0xFF00FF00);
        // Drawn in the item's own frame, so for b the test expects the segment to end at (40, 0)
        // whatever its position or rotation.
        g.SegmentXY(0, 0, Width, 0);
        journal << nom + " peint";
    }
    void MouseDown(const TsourisGraphe &e) override { note("bas", e); }
    void MouseMove(const TsourisGraphe &e) override { note("bouge", e); }
    void MouseUp(const TsourisGraphe &e) override { note("haut", e); }
    void DblClick(const TsourisGraphe &e) override { note("double", e); }
    // The cursor the view must take while the pointer hovers over this item.
    Qt::CursorShape Curseur() const override { return Qt::SizeAllCursor; }
    void Maj() override { journal << nom + " maj"; }

private:
    void note(const char *quoi, const TsourisGraphe &e)
    {
        // Entries read "name event x,y", with the point as the event hands it over.
        journal << QStringLiteral("%1 %2 %3,%4").arg(nom, QLatin1String(quoi)).arg(e.P.x()).arg(e.P.y());
    }
    // Held by reference: the journal must outlive every item that writes to it.
    QStringList &journal;
    QString nom;
};

TEST(Calque, ItemsPaintInZOrderInTheirOwnFrame)
{
    QStringList journal;
    TgrapheMes g(nullptr);
    Tessai a(journal, "a", QRectF(100, 50, 40, 20)), b(journal, "b", QRectF(300, 50, 40, 20));
    g.AjouteCalque(&a);
    g.AjouteCalque(&b);
    b.RotationAngle = 90;
    b.Opacity = 0.5f;
    TcanvasEnregistreur rec;
    g.Draw(rec, QSizeF(400, 300)); // no data: the overlays still come
    EXPECT_EQ(journal, (QStringList{"a peint", "b peint"}));
    // The last six primitives are b's painting: its frame at (300, 50) turned by 90, its opacity,
    // then its line, which carries that opacity, and finally the box's frame and full opacity
    // restored.
    std::vector<Tprimitive> fin(rec.primitives.end() - 6, rec.primitives.end());
    EXPECT_EQ(fin[0].genre, Tprimitive::Repere);
    EXPECT_EQ(fin[0].ancre, QPointF(300, 50));
    EXPECT_EQ(fin[0].angle, 90);
    EXPECT_EQ(fin[1].genre, Tprimitive::Opacite);
    EXPECT_EQ(fin[3].genre, Tprimitive::Ligne);
    EXPECT_EQ(fin[3].p2, QPointF(40, 0)); // in b's own coordinates
    EXPECT_EQ(fin[3].opacite, 0.5f);
    EXPECT_EQ(fin[4].genre, Tprimitive::Repere); // back to the box's frame, opaque
    EXPECT_EQ(fin[4].ancre, QPointF(0, 0));
    EXPECT_EQ(fin[5].opacite, 1);
    journal.clear();
    // Moving a to the front makes it the last entry of the layer, so it paints last, while the
    // hidden b does not paint at all.
    a.BringToFront();
    b.Visible = false;
    g.Draw(rec, QSizeF(400, 300));
    EXPECT_EQ(journal, QStringList{"a peint"});
    EXPECT_EQ(g.Calque().back(), &a);
}

TEST(Calque, TopmostVisibleItemUnderThePointInItsTurnedBox)
{
    QStringList journal;
    TgrapheMes g(nullptr);
    Tessai a(journal, "a", QRectF(200, 100, 100, 20));
    // Worked numbers: turned about (200, 100), the 100-long side runs from y 100 to 200 and the
    // 20-wide side runs from x 200 to 180. The point (190, 150) lies 50 along and 10 across, while
    // (250, 110), inside the unturned box, misses.
    a.RotationAngle = 90; // its length now runs down the screen from (200, 100)
    g.AjouteCalque(&a);
    EXPECT_EQ(g.ObjetSous(QPointF(190, 150)), &a);
    EXPECT_EQ(g.ObjetSous(QPointF(250, 110)), nullptr);
    EXPECT_NEAR(a.VersLocal(QPointF(190, 150)).x(), 50, 1e-9);
    EXPECT_NEAR(a.VersLocal(QPointF(190, 150)).y(), 10, 1e-9);
    Tessai b(journal, "b", QRectF(150, 140, 100, 20));
    g.AjouteCalque(&b);
    // b, added later, lies above a; once b is hidden, the hit falls through to a.
    EXPECT_EQ(g.ObjetSous(QPointF(190, 150)), &b);
    b.Visible = false;
    EXPECT_EQ(g.ObjetSous(QPointF(190, 150)), &a);
    // The deviation lines are there, hidden, and let the mouse through.
    ASSERT_TRUE(g.LineEcartX && g.LineEcartY);
    EXPECT_FALSE(g.LineEcartX->Visible);
    g.LineEcartX->Visible = true;
    g.LineEcartX->P1 = QPointF(0, 150);
    g.LineEcartX->P2 = QPointF(400, 150);
    // Even when visible, a deviation line is never returned as the item under the point.
    EXPECT_EQ(g.ObjetSous(QPointF(100, 150)), nullptr);
}

TEST(Calque, ItemsAndGraphMayGoInEitherOrder)
{
    QStringList journal;
    auto g = std::make_unique<TgrapheMes>(nullptr);
    {
        Tessai a(journal, "a", QRectF(0, 0, 10, 10));
        g->AjouteCalque(&a);
        EXPECT_EQ(a.Graphe(), g.get());
    }
    // Once a's destructor has run, the layer holds only the graph's own items again, so an item
    // leaves the layer when it ends.
    EXPECT_EQ(g->Calque().size(), 5u); // deviation lines, data cursor, origin cross, selection
    Tessai b(journal, "b", QRectF(0, 0, 10, 10));
    g->AjouteCalque(&b);
    g.reset();
    // With the graph gone first, b no longer points at it.
    EXPECT_EQ(b.Graphe(), nullptr);
}

void envoie(QWidget &w, QEvent::Type type, QPointF P, Qt::MouseButton bouton, Qt::MouseButtons boutons)
{
    // The global position comes from the widget, and sendEvent delivers the event synchronously,
    // so the handlers have run before the next line.
    QMouseEvent e(type, P, w.mapToGlobal(P), bouton, boutons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

TEST(Calque, MouseGoesToTheItemPressedElseToTheView)
{
    QStringList journal;
    TPaintBox boite;
    boite.resize(400, 300);
    TgrapheMes g(&boite);
    Tessai a(journal, "a", QRectF(100, 100, 50, 50));
    g.AjouteCalque(&a);
    g.OnMouseDown = [&](const TsourisGraphe &e) { journal << QStringLiteral("vue bas %1").arg(e.P.x()); };
    g.OnMouseMove = [&](const TsourisGraphe &e) { journal << QStringLiteral("vue bouge %1").arg(e.P.x()); };
    g.OnMouseUp = [&](const TsourisGraphe &e) { journal << QStringLiteral("vue haut %1").arg(e.P.x()); };
    g.OnDblClick = [&](const TsourisGraphe &) { journal << QStringLiteral("vue double"); };
    g.curseurVue = Qt::CrossCursor;

    envoie(boite, QEvent::MouseMove, QPointF(120, 120), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(boite.cursor().shape(), Qt::SizeAllCursor);
    envoie(boite, QEvent::MouseButtonPress, QPointF(120, 120), Qt::LeftButton, Qt::LeftButton);
    // While the button is held, the item pressed keeps the mouse even far outside its box, and it
    // also gets the release.
    envoie(boite, QEvent::MouseMove, QPointF(300, 20), Qt::NoButton, Qt::LeftButton); // held: still a's
    envoie(boite, QEvent::MouseButtonRelease, QPointF(310, 20), Qt::LeftButton, Qt::NoButton);
    envoie(boite, QEvent::MouseMove, QPointF(320, 20), Qt::NoButton, Qt::NoButton);
    // After the release, a move outside any item goes to the view, which restores curseurVue.
    EXPECT_EQ(boite.cursor().shape(), Qt::CrossCursor);
    envoie(boite, QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton);
    envoie(boite, QEvent::MouseButtonRelease, QPointF(20, 20), Qt::LeftButton, Qt::NoButton);
    envoie(boite, QEvent::MouseButtonDblClick, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton);
    // Double clicks go by position: the first reaches the view, the second, inside a, reaches a.
    envoie(boite, QEvent::MouseButtonDblClick, QPointF(110, 110), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(journal, (QStringList{"a bouge 120,120", "a bas 120,120", "a bouge 300,20", "a haut 310,20",
                                    "vue bouge 320", "vue bas 20", "vue haut 20", "vue double",
                                    "a double 110,110"}));
}

TEST(Calque, AnErrorInAMouseHandlerIsShownNotThrown)
{
    // The scripted dialogue service collects the messages that would be shown, in vus, instead of
    // opening them.
    TServiceDialogueScripte dialogues;
    TPaintBox boite;
    boite.resize(100, 100);
    TgrapheMes g(&boite);
    g.OnMouseDown = [](const TsourisGraphe &) { throw EMesuriel(QStringLiteral("Erreur d'essai")); };
    // The exception thrown by the press handler must be turned into exactly one shown message
    // rather than escape sendEvent.
    envoie(boite, QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, QStringLiteral("Erreur d'essai"));
}

// Annotations and the data cursor, as their code will build them, log their updates.
template <class Base>
class Tjournal : public Base
{
public:
    // Any further arguments go straight to the constructor of the wrapped annotation or cursor.
    template <class... Args>
    Tjournal(QStringList &journal, QString nom, Args &&...args)
        : Base(std::forward<Args>(args)...), journal(journal), nom(std::move(nom))
    {
    }
    void Maj() override { journal << nom + " maj"; }
    void Paint(TcanvasGraphe &) override { journal << nom + " peint"; }
    QStringList &journal;
    QString nom;
};

TEST_F(Dessin, AnnotationsAndCursorTakeTheirPlaceAfterTheCurves)
{
    QStringList journal;
    Page(1);
    Points({0, 1}, {0, 1});
    auto texte = std::make_unique<Tjournal<TdessinText>>(journal, "texte", g);
    auto ligne = std::make_unique<Tjournal<TdessinLine>>(journal, "ligne", g);
    Tjournal<TcurseurDonnees> curseur(journal, "curseur");
    curseur.Visible = true; // a data cursor starts hidden
    g.DessinLines.Add(std::move(ligne)); // each in front when added
    g.DessinTexts.Add(std::move(texte));
    g.AjouteCalque(&curseur);
    g.CurseurOsc = &curseur;
    Dessine();
    // Every item updates before any of them paints. The painting follows z-order: the text, added
    // after the line, paints over it, and the cursor, added last, paints last.
    EXPECT_EQ(journal, (QStringList{"texte maj", "ligne maj", "curseur maj", "ligne peint", "texte peint",
                                    "curseur peint"}));
    // The origin cross covers the box, and comes to the front when shown.
    TReticuleShape croix;
    g.ReticuleOrigine = &croix;
    g.AjouteCalque(&croix);
    g.AuPremierPlan(&curseur);
    Dessine();
    // The origin cross is sized to the whole 800 by 600 box on drawing.
    EXPECT_EQ(croix.Width, 800);
    EXPECT_EQ(croix.Height, 600);
    // Although the cursor was brought forward just before, drawing puts the shown cross at the end
    // of the layer.
    EXPECT_EQ(g.Calque().back(), &croix);
    // Cleared so that the graph keeps no pointer to these locals once the test ends.
    g.ReticuleOrigine = nullptr;
    g.CurseurOsc = nullptr;
}

} // namespace
