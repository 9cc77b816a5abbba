// The graph of the values window's Tableau sheet: the closed splitter, the default
// coordinates, the refresh codes, the zoom, "Coord." and the image of the tab.
#include "coordphys_fixture.h"

#include "document/modele/modeles.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerShape.h"
#include "views/grapheValeur.h"

#include <QSplitter>
#include <QTest>

namespace {

class GrapheValeurs : public DialogueCoordonnees
{
protected:
    void SetUp() override
    {
        DialogueCoordonnees::SetUp();
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        FValeurs->Feuillets->setCurrentWidget(FValeurs->VariabSheet);
    }
    TgrapheValeur &g() { return static_cast<TgrapheValeur &>(*FValeurs->grapheValeur); }
    void ouvreGraphe(int largeur = 400)
    {
        FValeurs->Splitter1->setSizes({300, largeur});
        QCoreApplication::processEvents();
    }
    TcanvasEnregistreur peintValeur(QSizeF taille = {400, 300})
    {
        TcanvasEnregistreur c;
        g().PaintBoxPaint(c, taille);
        return c;
    }
};

} // namespace

TEST_F(GrapheValeurs, LeServiceDesVuesFaitLeGraphe)
{
    ASSERT_NE(FValeurs->grapheValeur, nullptr);
    EXPECT_NE(dynamic_cast<TgrapheValeur *>(FValeurs->grapheValeur.get()), nullptr);
    EXPECT_EQ(FValeurs->CoordonneesBtn->text(), QStringLiteral("Coord."));
    EXPECT_EQ(FValeurs->AutoBtn->toolTip(), QStringLiteral("Echelle automatique"));
}

// Narrower than 50: filled white and nothing else; a refresh only repaints.
TEST_F(GrapheValeurs, UnSeparateurFermeNeCouteRien)
{
    document({"t:s", "x:m"});
    FValeurs->Splitter1->setSizes({1, 0});
    QCoreApplication::processEvents();
    ASSERT_LT(FValeurs->GraphePanel->width(), 50);
    g().modif = {gmEchelle};
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    EXPECT_EQ(g().modif, (TsetModifGraphe{gmEchelle}));
    const TcanvasEnregistreur c = peintValeur({40, 300});
    ASSERT_EQ(c.primitives.size(), 2u);
    EXPECT_EQ(c.primitives[0].genre, Tprimitive::Remplissage);
    EXPECT_EQ(c.primitives[0].couleur, 0xFFFFFFFFu);
    EXPECT_EQ(c.primitives[1].genre, Tprimitive::RectanglePlein);
    EXPECT_TRUE(g().courbes.empty());
}

// One Variable: no curve, the default options.
TEST_F(GrapheValeurs, UneSeuleVariableNeTraceRien)
{
    document({"t:s"});
    ReglagesGraphe.OptionGrapheDefaut = {OgQuadrillage};
    g().OptionGraphe = {OgPolaire};
    peintValeur();
    EXPECT_FALSE(g().grapheOK);
    EXPECT_TRUE(g().courbes.empty());
    EXPECT_EQ(g().OptionGraphe, (TsetOptionGraphe{OgQuadrillage}));
}

// t, x, y experimental: x and y against t, y on world 1 in x's unit, on world 2 otherwise.
TEST_F(GrapheValeurs, LesCoordonneesParDefaut)
{
    struct Tcas { const char *uniteY; int monde; };
    for (const Tcas c : {Tcas{"m", 1}, Tcas{"s", 2}}) {
        SCOPED_TRACE(c.uniteY);
        fenetre->FermeDocument();
        for (int i = 1; i <= 6; ++i)
            g().coordonnee[i].nomX = g().coordonnee[i].nomY = QString();
        document({"t:s", "x:m", QStringLiteral("y:") + c.uniteY});
        g().modif = {gmXY};
        peintValeur();
        ASSERT_EQ(g().courbes.size(), 2u);
        EXPECT_EQ(g().coordonnee[1].nomX, QStringLiteral("t"));
        EXPECT_EQ(g().coordonnee[1].nomY, QStringLiteral("x"));
        EXPECT_EQ(g().coordonnee[2].nomY, QStringLiteral("y"));
        EXPECT_EQ(g().coordonnee[2].iMondeC, c.monde);
        EXPECT_EQ(g().courbes[1]->iMondeC, c.monde);
        EXPECT_EQ(g().NbreOrdonnee, 2);
    }
}

// The refresh codes as the main window and the values window send them.
TEST_F(GrapheValeurs, LesCodesDeMiseAJour)
{
    document({"t:s", "x:m"});
    ouvreGraphe();
    ASSERT_GE(FValeurs->GraphePanel->width(), 50);
    struct Tcas { TtypeMaj code; bool parFenetre; TsetModifGraphe attendu; };
    const Tcas cas[] = {
        {TtypeMaj::ValeursRecalculees, false, {gmValeurs}}, {TtypeMaj::ValeurEditee, false, {gmValeurs}},
        {TtypeMaj::ValeursGraphe, false, {gmValeurs}},      {TtypeMaj::LignesModifiees, false, {gmValeurs}},
        {TtypeMaj::PageCourante, true, {gmXY, gmPage}},     {TtypeMaj::NouvellePage, true, {gmXY, gmPage}},
        {TtypeMaj::PageSupprimee, true, {gmXY, gmPage}},    {TtypeMaj::SelectionPages, true, {gmOptions, gmXY}},
        {TtypeMaj::EtapesCommunes, false, {}},
    };
    for (const Tcas &c : cas) {
        SCOPED_TRACE(int(c.code));
        g().modif = {};
        if (c.parFenetre)
            fenetre->WMMesMaj(c.code);
        else
            FValeurs->MajGraphe(c.code);
        EXPECT_EQ(g().modif, c.attendu);
    }
}

// A zoom rectangle of no size changes nothing and gives back the selection tool; one with a
// size narrows the abscissa.
TEST_F(GrapheValeurs, LeZoom)
{
    document({"t:s", "x:m"}, 20);
    ouvreGraphe();
    peintValeur();
    const double mini = g().monde[0].mini, maxi = g().monde[0].maxi;
    g().ZoomBtnClick();
    EXPECT_EQ(g().curseur, curZoomAv);
    const QPointF P(200, 150);
    g().PaintBoxMouseDown({P, Qt::LeftButton, Qt::LeftButton});
    g().PaintBoxMouseUp({P, Qt::LeftButton, Qt::NoButton});
    EXPECT_EQ(g().curseur, curSelect);
    EXPECT_FALSE(g().Selection->Visible);
    peintValeur();
    EXPECT_DOUBLE_EQ(g().monde[0].mini, mini);
    EXPECT_DOUBLE_EQ(g().monde[0].maxi, maxi);

    g().ZoomBtnClick();
    g().PaintBoxMouseDown({P, Qt::LeftButton, Qt::LeftButton});
    g().PaintBoxMouseMove({P + QPointF(60, 40), Qt::NoButton, Qt::LeftButton});
    g().PaintBoxMouseUp({P + QPointF(60, 40), Qt::LeftButton, Qt::NoButton});
    EXPECT_TRUE(g().modif.contient(gmEchelle));
    EXPECT_LT(g().monde[0].maxi - g().monde[0].mini, maxi - mini);
}

// "Coord." OK forgets the document's models.
TEST_F(GrapheValeurs, CoordOKOublieLesModeles)
{
    document({"t:s", "x:m"});
    ouvreGraphe();
    peintValeur();
    CreeFcoordonneesPhys();
    NbreModele = 2;
    g().etatModele = {ModeleDefini};
    g().modif = {};
    bool permis = true;
    repond([&permis](QDialog &w) {
        permis = static_cast<TFcoordonneesPhys &>(w).modelePermis;
        static_cast<TFcoordonneesPhys &>(w).OKBtn->click();
    });
    QTest::mouseClick(FValeurs->CoordonneesBtn, Qt::LeftButton);
    EXPECT_FALSE(permis);
    EXPECT_EQ(NbreModele, 0);
    EXPECT_TRUE(g().etatModele.vide());
    EXPECT_TRUE(g().modif.contient(gmXY));
}

// Spline lines through at most 1023 rows.
TEST_F(GrapheValeurs, SplineJusquA1023Lignes)
{
    for (const int n : {1023, 1024}) {
        SCOPED_TRACE(n);
        fenetre->FermeDocument();
        document({"t:s", "x:m"}, n);
        g().coordonnee[1].nomX = QStringLiteral("t");
        g().coordonnee[1].nomY = QStringLiteral("x");
        g().coordonnee[1].Trace = {trLigne};
        g().coordonnee[1].Ligne = LiSpline;
        g().modif = {gmXY};
        peintValeur();
        ASSERT_EQ(g().courbes.size(), 1u);
        EXPECT_EQ(g().courbes[0]->CourbeExp, n <= 1023);
        EXPECT_EQ(g().courbes[0]->optionLigne, n <= 1023 ? LiSpline : LiDroite);
    }
}

// The tab with its graph: the curve's colour at a data point.
TEST_F(GrapheValeurs, ImageDeLOngletAvecSonGraphe)
{
    fenetre->resize(1000, 700);
    document({"t:s", "x:m"});
    g().coordonnee[1].nomX = QStringLiteral("t");
    g().coordonnee[1].nomY = QStringLiteral("x");
    g().coordonnee[1].Trace = {trPoint};
    g().coordonnee[1].Motif = mCarrePlein;
    g().coordonnee[1].couleur = 0xFFFF0000;
    pageCourante = 1;
    ouvreGraphe(450);
    g().modif = {gmXY};
    capture(fenetre.get(), QStringLiteral("valeurs_graphe"));
    const QImage image = FValeurs->PaintBox1->grab().toImage();
    ASSERT_TRUE(g().grapheOK);
    QPointF P;
    g().WindowXY((*pages[1]->ValeurVar[0])[5], (*pages[1]->ValeurVar[1])[5], 1, P);
    bool trouve = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = image.pixelColor(int(P.x()) + dx, int(P.y()) + dy);
            trouve = trouve || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
        }
    EXPECT_TRUE(trouve);
}

// A new document the refresh did not announce to the graph: the curves and axes of the
// closed one are dropped before they are read, and the new one's drawn.
TEST_F(GrapheValeurs, UnNouveauDocumentNonAnnonce)
{
    document({"t:s", "x:m"});
    peintValeur();
    ASSERT_EQ(g().courbes.size(), 1u);
    fenetre->FermeDocument();
    document({"t:s", "y:m"});
    g().modif = {};
    peintValeur();
    ASSERT_EQ(g().courbes.size(), 1u);
    EXPECT_EQ(g().courbes[0]->varY, grandeurs[1]);
    EXPECT_EQ(g().coordonnee[1].nomY, QStringLiteral("y"));
}
