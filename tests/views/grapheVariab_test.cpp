// The variables graph: its paint pipeline, the curves it builds from the document's
// coordinates, pages and models, default coordinates, the crossing marks and the fit-range
// markers, painted on a recording canvas.
#include "graphe_fixture.h"

#include "commun/horsZone.h"

#include "document/formules/compile.h"
#include "graph/graphkerEquivalence.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerPainter.h"
#include "graph/graphkerDessin.h"
#include "numerics/constmes.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <numbers>

namespace {

class GrapheVariab : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        t = variable("t", "s");
        x = variable("x", "m");
        y = variable("y", "m");
        indexe();
    }
    // A page of n rows: t = i, x = 2i, y = i².
    Tpage &pageTXY(int n)
    {
        Tpage &p = page(n);
        remplit(p, t, [](int i) { return double(i); });
        remplit(p, x, [](int i) { return 2.0 * i; });
        remplit(p, y, [](int i) { return double(i) * i; });
        return p;
    }
    // Model 1 (or i): y(t) = 3 t, explicit, defined and built.
    void modele(int i, CodeGrandeur X, CodeGrandeur Y)
    {
        Tmodele *m = Modeles[std::size_t(i)];
        m->indexX = X;
        m->indexY = Y;
        m->genreC = g_fonction;
        m->Implicite = false;
        m->addrY = grandeurs[Y];
        m->calcul = CreeOperateur(u'*', CreeNombre(3), CreeGrandeur(grandeurs[X]));
        NbreModele = std::max(NbreModele, i);
        graphe().etatModele = {ModeleDefini, ModeleConstruit};
    }
    CodeGrandeur t = 0, x = 0, y = 0;
};

TEST_F(GrapheVariab, UneSeuleVariableRemetLeGrapheAZeroAChaquePeinture)
{
    ReglagesGraphe.OptionGrapheDefaut = {OgQuadrillage};
    CodeGrandeur seule = t;
    RetireGrandeur(y);
    RetireGrandeur(x);
    indexe();
    Tpage &p = page(5);
    remplit(p, seule, [](int i) { return double(i); });
    for (int fois = 0; fois < 2; ++fois) {
        graphe().OptionGraphe = {OgPolaire};
        peint();
        EXPECT_FALSE(graphe().grapheOK);
        EXPECT_TRUE(graphe().courbes.empty());
        EXPECT_EQ(graphe().OptionGraphe, (TsetOptionGraphe{OgQuadrillage}));
    }
}

// Five ordinates on the left axis: their titles stand one above the other beside it, the lowest
// never below the abscissa axis, where the X labels are, and the highest within the window,
// however little height the graph has (the report's picture is wide and low).
TEST_F(GrapheVariab, FiveOrdinateTitlesStayBesideTheCurvesAboveTheAbscissaAxis)
{
    const QStringList noms = {"tension1", "tension2", "tension3", "tension4", "tension5"};
    for (const QString &nom : noms)
        variable(nom, "V");
    indexe();
    Tpage &p = page(20);
    remplit(p, t, [](int i) { return double(i); });
    for (int k = 0; k < 5; ++k) {
        remplit(p, IndexNom(noms[k]), [k](int i) { return double(i * (k + 1)); });
        coordonnee(k + 1, "t", noms[k]);
    }
    TcanvasEnregistreur haut;
    graphe().modif.inclut(gmXY);
    graphe().PaintBoxPaint(haut, QSizeF(800, 2000));
    ASSERT_EQ(graphe().TitreY.size(), 5u);
    double titres = 0;
    for (const TtitreY &titre : graphe().TitreY)
        titres += titre.Width;
    // A height that holds the titles, but not beside the curves alone.
    for (const double hauteur : {std::ceil(titres) + 20, std::ceil(titres) - 40}) {
        SCOPED_TRACE(hauteur);
        TcanvasEnregistreur c;
        graphe().modif.inclut(gmXY);
        graphe().PaintBoxPaint(c, QSizeF(800, hauteur));
        ASSERT_EQ(graphe().TitreY.size(), 5u);
        for (const TtitreY &titre : graphe().TitreY) {
            EXPECT_LE(titre.Position.y(), graphe().LimiteCourbe.bottom() + 0.5) << titre.texte.toStdString();
            EXPECT_GE(titre.Position.y() - titre.Width, -0.5) << titre.texte.toStdString();
        }
    }
}

TEST_F(GrapheVariab, UnePeintureReussieVideModifEtTraceLaCourbe)
{
    pageTXY(10);
    coordonnee(1, "t", "y");
    const TcanvasEnregistreur c = peint();
    EXPECT_TRUE(graphe().grapheOK);
    EXPECT_TRUE(graphe().modif.vide());
    ASSERT_EQ(graphe().courbes.size(), 1u);
    EXPECT_EQ(graphe().courbes[0]->varY->nom, "y");
    EXPECT_EQ(graphe().NbreOrdonnee, 1);
    EXPECT_DOUBLE_EQ(graphe().MaxiTemps, 9);
    EXPECT_EQ(graphe().indexPointCourant, -1);
}

// Superposed pages: on their own worlds with the logic-analyser option; one active page
// turns superposition off for that paint; none active makes the current page active.
TEST_F(GrapheVariab, PagesSuperposees)
{
    for (int k = 0; k < 3; ++k)
        pageTXY(8);
    coordonnee(1, "t", "y");
    graphe().superposePage = true;
    graphe().OptionGraphe = {OgAnalyseurLogique};
    peint();
    ASSERT_EQ(graphe().courbes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(graphe().courbes[std::size_t(i)]->iMondeC, i + 1);
        EXPECT_EQ(graphe().courbes[std::size_t(i)]->Page, i + 1);
    }

    pages[1]->Active = pages[2]->Active = false;
    pageCourante = 3;
    peint();
    ASSERT_EQ(graphe().courbes.size(), 1u);
    EXPECT_EQ(graphe().courbes[0]->Page, 3);
    EXPECT_TRUE(graphe().superposePage); // the wish stays for the next paints

    pages[3]->Active = false;
    pageCourante = 2;
    peint();
    EXPECT_TRUE(pages[2]->Active);
    ASSERT_EQ(graphe().courbes.size(), 1u);
    EXPECT_EQ(graphe().courbes[0]->Page, 2);
}

TEST_F(GrapheVariab, CoordonneesParDefautOuvrentUnMondeParUnite)
{
    const CodeGrandeur z = variable("z", "V");
    const CodeGrandeur calculee = variable("w", "m");
    grandeurs[calculee]->fonct.genreC = g_fonction; // not experimental: no ordinate
    indexe();
    pageTXY(4);
    graphe().useDefaut = true;
    graphe().DessinTexts.Add(std::make_unique<TdessinText>(graphe()));
    graphe().InitCoordonneesGraphe();
    EXPECT_FALSE(graphe().useDefaut);
    EXPECT_TRUE(graphe().DessinTexts.empty());
    struct Tattendu { const char *y; int monde; };
    const Tattendu attendus[] = {{"x", 1}, {"y", 1}, {"z", 2}};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(graphe().coordonnee[k].nomX, "t");
        EXPECT_EQ(graphe().coordonnee[k].nomY, attendus[k - 1].y);
        EXPECT_EQ(graphe().coordonnee[k].iMondeC, attendus[k - 1].monde);
        EXPECT_EQ(graphe().coordonnee[k].Ligne, LiDroite);
    }
    EXPECT_TRUE(graphe().coordonnee[4].nomY.isEmpty());
    (void)z;
}

TEST_F(GrapheVariab, SeptVariablesExperimentalesDonnentSixOrdonneesEtGardentLesTextes)
{
    for (const char *nom : {"a1", "a2", "a3", "a4", "a5"})
        variable(nom, "m");
    indexe();
    pageTXY(4);
    graphe().useDefaut = true;
    graphe().DessinTexts.Add(std::make_unique<TdessinText>(graphe()));
    graphe().InitCoordonneesGraphe();
    EXPECT_EQ(graphe().coordonnee[6].nomY, "a4");
    EXPECT_EQ(graphe().DessinTexts.size(), 1u);
    EXPECT_FALSE(graphe().useDefaut);
    peint();
    EXPECT_EQ(graphe().NbreOrdonnee, 6);
}

// The data curve carries model 1 when its fit range covers the page; otherwise a points-only
// copy over the range is added.
TEST_F(GrapheVariab, IntervalleDeModelisation)
{
    Tpage &p = pageTXY(20);
    coordonnee(1, "t", "y");
    modele(1, t, y);
    fenetre->PanelModele->show();
    p.Debut[1] = 0;
    p.Fin[1] = 19;
    peint();
    ASSERT_EQ(graphe().courbes.size(), 1u);
    EXPECT_EQ(graphe().courbes[0]->IndexModele, 1);
    EXPECT_TRUE(graphe().courbes[0]->CourbeExp);

    p.Debut[1] = 5;
    p.Fin[1] = 12;
    peint();
    ASSERT_EQ(graphe().courbes.size(), 2u);
    const TCourbe &copie = *graphe().courbes[1];
    EXPECT_EQ(copie.IndexModele, 1);
    EXPECT_TRUE(copie.CourbeExp);
    EXPECT_EQ(copie.trace, (TsetTrace{trPoint}));
    EXPECT_EQ(copie.DebutC, 5);
    EXPECT_EQ(copie.finC, 12);
    EXPECT_EQ(graphe().courbes[0]->IndexModele, 0);
}

TEST_F(GrapheVariab, ModeleCalculeDonneUneCourbeExtrapoleeSurLaPlageDeLAbscisse)
{
    Tpage &p = pageTXY(20);
    coordonnee(1, "t", "y");
    modele(1, t, y);
    fenetre->PanelModele->show();
    p.Debut[1] = 0;
    p.Fin[1] = 19;
    p.ModeleCalcule = true;
    graphe().OptionModele = {OmExtrapole};
    peint();
    ASSERT_TRUE(graphe().courbeModele);
    const TCourbe &m = *graphe().courbeModele;
    EXPECT_EQ(graphe().indexCourbeModele, 0);
    EXPECT_EQ(m.IndexModele, 1);
    EXPECT_EQ(m.DebutC, 0);
    ASSERT_GT(m.finC, 100);
    EXPECT_DOUBLE_EQ((*m.valX)[0], graphe().miniMod);
    EXPECT_DOUBLE_EQ((*m.valX)[std::size_t(m.finC)], graphe().maxiMod);
    EXPECT_NEAR((*m.valY)[std::size_t(m.finC)], 3 * graphe().maxiMod, 1e-9);
    EXPECT_EQ(graphe().ChercheCourbeModele(), 1); // the first curve with lines
}

// A first-order differential model is drawn by the integrator over its fit range alone, from
// its start row, however far world 0 goes beyond it.
TEST_F(GrapheVariab, ModeleDifferentielIntegreEntreLesLimitesDuMondeX)
{
    Tpage &p = pageTXY(10);
    (*p.ValeurVar[std::size_t(y)])[0] = 1;
    coordonnee(1, "t", "y");
    modele(1, t, y);
    Tmodele &m = *Modeles[1];
    LibereElement(m.calcul);
    m.calcul = CreeFonctionGlb(CodeFonctionGlb::EquaDiff1, CreeFonction(CodeFonction::oppose, CreeGrandeur(grandeurs[y])),
                               nullptr, nullptr, grandeurs[y], nullptr);
    m.genreC = g_diff1;
    fenetre->PanelModele->show();
    p.Debut[1] = 0;
    p.Fin[1] = 9;
    p.ModeleCalcule = true;
    graphe().OptionModele = {OmExtrapole};
    p.affecteConstParam(); // the current page, as the refresh loads it
    p.affecteVariableP(false);
    peint();
    ASSERT_TRUE(graphe().courbeModele);
    const TCourbe &c = *graphe().courbeModele;
    EXPECT_EQ(c.valX->size(), graphe().ValeurXDiff.size());
    EXPECT_EQ(c.finC, p.NmesMax - 1);
    // From the start row to the range's last row, on NmesMax steps.
    const double debut = (*p.ValeurVar[0])[0], fin = (*p.ValeurVar[0])[9];
    ASSERT_GT(graphe().monde[0].maxi, fin);
    EXPECT_NEAR((*c.valX)[0], debut, 1e-9);
    EXPECT_NEAR((*c.valX)[std::size_t(p.NmesMax - 1)], debut + (fin - debut) * (p.NmesMax - 1) / p.NmesMax, 1e-9);
    for (int k : {0, 100, 500, 1000}) {
        const double xk = (*c.valX)[std::size_t(k)];
        EXPECT_NEAR((*c.valY)[std::size_t(k)], std::exp(-xk), 1e-6) << k;
    }
}

TEST_F(GrapheVariab, DeuxModelesSurLaVariableDeControleDonnentUneCourbeParametrique)
{
    Tpage &p = pageTXY(20);
    coordonnee(1, "x", "y");
    modele(1, t, x);
    modele(2, t, y);
    fenetre->PanelModele->show();
    p.Debut[1] = p.Debut[2] = 0;
    p.Fin[1] = p.Fin[2] = 19;
    p.ModeleCalcule = true;
    peint();
    bool parametrique = false;
    for (const auto &c : graphe().courbes)
        if (c->ModeleParametrique) {
            parametrique = true;
            EXPECT_TRUE(c->ModeleParamX1);
        }
    EXPECT_TRUE(parametrique);
}

// The curves a coordinate gives, over the ways it can be drawn with models (the whole range or
// a part, two models, a parametric curve, a phase portrait, the uncertainty marker, pages
// superposed, velocities, none): each curve's kind, range, trace and style as the graph has
// always made them.
TEST_F(GrapheVariab, LesCourbesDUneCoordonneeSelonLesModeles)
{
    struct Tcas
    {
        const char *nom;
        std::function<void()> prepare;
        const char *attendu;
    };
    const auto avecModele = [this](int debut, int fin) {
        modele(1, t, y);
        pages[1]->Debut[1] = debut;
        pages[1]->Fin[1] = fin;
        pages[1]->ModeleCalcule = true;
    };
    const Tcas cas[] = {
        {"toute la plage", [&] { avecModele(0, 19); },
         "[p1 m1 0-19 t2 cff0000ff s0 0 E----- l0]"
         "[p1 m1 0-192 t1 cff0000ff s0 0 -D---M l0]"
         " i0 ff0000ff"},
        {"une partie", [&] { avecModele(5, 12); },
         "[p1 m0 0-19 t2 cff0000ff s0 0 ------ l0]"
         "[p1 m1 5-12 t2 cff000000 s0 0 E----- l0]"
         "[p1 m1 0-192 t1 cff000000 s0 0 -D---M l0]"
         " i1 ff000000"},
        {"non calcule", [&] { avecModele(0, 19); pages[1]->ModeleCalcule = false; },
         "[p1 m1 0-19 t2 cff0000ff s0 0 E----- l0]"
         " i-1 ff0000ff"},
        {"deux modeles",
         [&] {
             avecModele(0, 19);
             modele(2, t, y);
             pages[1]->Debut[2] = 3;
             pages[1]->Fin[2] = 9;
         },
         "[p1 m0 0-19 t2 cff0000ff s0 0 ------ l0]"
         "[p1 m1 0-19 t2 cff000000 s0 0 E----- l0]"
         "[p1 m1 0-192 t1 cff000000 s0 0 -D---M l0]"
         "[p1 m2 3-9 t2 cff0000ff s0 0 E----- l0]"
         "[p1 m2 0-192 t1 cff0000ff s0 0 -D---- l0]"
         " i1 ff000000 ff0000ff"},
        {"incertitude",
         [&] {
             avecModele(2, 15);
             graphe().coordonnee[1].Motif = mIncert;
         },
         "[p1 m0 0-19 t2 cff0000ff s0 8 ------ l0]"
         "[p1 m1 2-15 t2 cff000000 s0 8 E----- l0]"
         "[p1 m1 2-15 t2 cff000000 s0 8 -----M l0]"
         " i1 ff000000"},
        {"parametrique",
         [&] {
             coordonnee(1, "x", "y");
             modele(1, t, x);
             modele(2, t, y);
             pages[1]->Debut[1] = pages[1]->Debut[2] = 0;
             pages[1]->Fin[1] = pages[1]->Fin[2] = 19;
             pages[1]->ModeleCalcule = true;
         },
         "[p1 m0 0-19 t2 cff0000ff s0 0 ------ l0]"
         "[p1 m1 0-200 t1 cff0000ff s0 0 -DP-X- l0]"
         "[p1 m1 0-19 t2 cff0000ff s0 0 E----- l0]"
         " i-1 ff0000ff ff0000ff"},
        {"portrait de phase",
         [&] {
             coordonnee(1, "x", "y");
             avecModele(0, 19);
             Modeles[1]->indexY = x;
             Modeles[1]->indexYp = y;
         },
         "[p1 m0 0-19 t2 cff0000ff s0 0 ------ l0]"
         "[p1 m1 0-192 t1 cff0000ff s0 0 -D-FX- l0]"
         "[p1 m1 0-19 t2 cff0000ff s0 0 E----- l0]"
         " i-1 ff0000ff"},
        {"vitesses",
         [&] {
             avecModele(0, 19);
             graphe().coordonnee[1].Trace = {trLigne, trPoint, trVitesse};
         },
         "[p1 m1 0-19 t2 cff0000ff s0 0 E----- l0]"
         "[p1 m1 0-192 t1 cff0000ff s0 0 -D---M l0]"
         "[p1 m0 0-19 t0 cff0000ff s0 0 ------ l0]"
         " i0 ff0000ff"},
        {"pages superposees",
         [&] {
             pageTXY(20);
             avecModele(0, 19);
             pages[2]->Debut[1] = 0;
             pages[2]->Fin[1] = 19;
             graphe().superposePage = true;
             ReglagesGraphe.ReperePage = SPmotif;
         },
         "[p1 m1 0-19 t2 cff0000ff s0 1 E----- l0]"
         "[p1 m1 0-192 t1 cff0000ff s0 1 -D---M l0]"
         "[p2 m1 0-19 t2 cff0000ff s0 2 E----- l0]"
         " i0 ff0000ff"},
        {"sans modele", [] {}, "[p1 m0 0-19 t3 cff0000ff s0 0 ------ l0] i-1"},
    };
    for (const Tcas &c : cas) {
        TearDown();
        SetUp();
        pageTXY(20);
        coordonnee(1, "t", "y");
        graphe().coordonnee[1].Trace = {trLigne, trPoint};
        graphe().coordonnee[1].Ligne = LiModele;
        fenetre->PanelModele->show();
        c.prepare();
        peint();
        QString courbes;
        for (const auto &k : graphe().courbes)
            courbes += QStringLiteral("[p%1 m%2 %3-%4 t%5 c%6 s%7 %8 %9%10%11%12%13%14 l%15]")
                           .arg(k->Page)
                           .arg(k->IndexModele)
                           .arg(k->DebutC)
                           .arg(k->finC)
                           .arg(k->trace.bits)
                           .arg(k->Couleur, 0, 16)
                           .arg(int(k->StyleT))
                           .arg(int(k->Motif))
                           .arg(k->CourbeExp ? QChar(u'E') : QChar(u'-'))
                           .arg(k->Adetruire ? QChar(u'D') : QChar(u'-'))
                           .arg(k->ModeleParametrique ? QChar(u'P') : QChar(u'-'))
                           .arg(k->PortraitDePhase ? QChar(u'F') : QChar(u'-'))
                           .arg(k->ModeleParamX1 ? QChar(u'X') : QChar(u'-'))
                           .arg(k == graphe().courbeModele ? QChar(u'M') : QChar(u'-'))
                           .arg(int(k->optionLigne));
        courbes += QStringLiteral(" i%1").arg(graphe().indexCourbeModele);
        for (int i = 1; i <= NbreModele; ++i)
            courbes += QStringLiteral(" %1").arg(Modeles[std::size_t(i)]->couleurM, 0, 16);
        EXPECT_EQ(courbes, QString::fromUtf8(c.attendu)) << c.nom;
    }
}

TEST_F(GrapheVariab, SplinesSeulementSousMilleVingtQuatrePoints)
{
    struct Tcas { int n; bool exp; Tligne ligne; };
    const Tcas cas[] = {{500, true, LiSpline}, {2000, false, LiDroite}};
    for (const Tcas &c : cas) {
        Tpage &p = page(c.n);
        remplit(p, t, [](int i) { return double(i); });
        remplit(p, y, [](int i) { return std::sin(i / 50.0); });
    }
    coordonnee(1, "t", "y");
    graphe().coordonnee[1].Trace = {trLigne};
    graphe().coordonnee[1].Ligne = LiSpline;
    for (int p = 1; p <= 2; ++p) {
        pageCourante = p;
        peint();
        ASSERT_EQ(graphe().courbes.size(), 1u);
        EXPECT_EQ(graphe().courbes[0]->CourbeExp, cas[p - 1].exp) << cas[p - 1].n;
        EXPECT_EQ(graphe().courbes[0]->optionLigne, cas[p - 1].ligne) << cas[p - 1].n;
    }
}

// One mark per crossing: it follows X_inter, Y_inter and goes when they turn NaN.
TEST_F(GrapheVariab, MarquesDIntersection)
{
    Tpage &p = pageTXY(10);
    coordonnee(1, "t", "y");
    modele(1, t, y);
    modele(2, t, y);
    p.X_inter[2] = 2;
    p.Y_inter[2] = 5;
    peint();
    auto *liste = graphe().EquivalencesPage(1);
    ASSERT_EQ(liste->size(), 1u);
    EXPECT_TRUE((*liste)[0]->isIntersection);
    EXPECT_DOUBLE_EQ((*liste)[0]->ve, 2);
    EXPECT_DOUBLE_EQ((*liste)[0]->phe, 5);

    modele(3, t, y);
    p.X_inter[3] = 4;
    p.Y_inter[3] = 7;
    p.X_inter[2] = 3;
    peint();
    ASSERT_EQ(liste->size(), 2u);
    EXPECT_DOUBLE_EQ((*liste)[0]->ve, 3);
    EXPECT_DOUBLE_EQ((*liste)[1]->ve, 4);
    EXPECT_DOUBLE_EQ((*liste)[1]->phe, 7);

    p.X_inter[2] = p.X_inter[3] = NAN;
    peint();
    EXPECT_TRUE(liste->empty());
}

// Vertical bars when the model's X is the abscissa and the sort quantity, squares otherwise.
TEST_F(GrapheVariab, MarqueursDeLIntervalle)
{
    Tpage &p = pageTXY(20);
    coordonnee(1, "t", "y");
    modele(1, t, y);
    fenetre->PanelModele->show();
    p.Debut[1] = 4;
    p.Fin[1] = 15;
    for (const bool tri : {true, false}) {
        indexTri = tri ? t : x;
        peint();
        const TBorneShape &debut = *graphe().BorneDebut[1];
        const TBorneShape &fin = *graphe().BorneFin[1];
        EXPECT_TRUE(debut.Visible);
        EXPECT_TRUE(fin.Visible);
        EXPECT_FALSE(graphe().BorneDebut[2]->Visible);
        EXPECT_EQ(debut.Width < 8, tri) << tri;
        QPointF P;
        graphe().WindowXY(4, 16, 1, P);
        EXPECT_NEAR(debut.Position.x() + debut.Width / 2, P.x(), 0.5); // the marker's middle
        graphe().WindowXY(15, 225, 1, P);
        EXPECT_NEAR(fin.Position.x() + fin.Width / 2, P.x(), 0.5);
        EXPECT_EQ(debut.Stroke.couleur, graphe().courbes[1]->Couleur);
    }
}

TEST_F(GrapheVariab, MessagesApresLaPeintureUneFoisChacun)
{
    Tpage &p = pageTXY(10);
    remplit(p, y, [](int i) { return i - 3.0; });
    coordonnee(1, "t", "y");
    graphe().monde[1].Graduation = gLog;
    graphe().verifierOrtho = true;
    MessagesDifferes.clear();
    peint();
    peint();
    EXPECT_EQ(MessagesDifferes,
              QStringList({constmes::VerifierOrthonorme, constmes::MessageAxeLog}));
    EXPECT_FALSE(graphe().verifierOrtho);
}

// A dB ordinate by kind of data. Zeros and tiny values lie on the floor and the axis stays in
// dB without a word; a negative value turns it linear with the message, so that no point is
// laid flat on the bottom edge.
TEST_F(GrapheVariab, AxeDecibelSelonLesDonnees)
{
    struct Tcas
    {
        const char *genre;
        std::function<double(int)> y;
        bool lineaire;
    };
    const Tcas cas[] = {
        {"négatives", [](int i) { return -1.0 - i; }, true},
        {"zéros", [](int i) { return i % 2 ? 0.0 : 0.1 * (1 + i); }, false},
        {"minuscules", [](int i) { return i % 2 ? 1e-30 : 0.1 * (1 + i); }, false},
        {"mêlées", [](int i) { return std::sin(2 * std::numbers::pi * i / 10); }, true}, // one period
        {"mêlées énormes", [](int i) { return i % 2 ? -3.77e71 : 3.77e71; }, true},
    };
    Tpage &p = pageTXY(10);
    coordonnee(1, "t", "y");
    for (const Tcas &c : cas) {
        remplit(p, y, c.y);
        graphe().monde[1].Graduation = gdB;
        MessagesDifferes.clear();
        peint();
        const Tmonde &w = graphe().monde[1];
        EXPECT_EQ(w.Graduation, c.lineaire ? gLin : gdB) << c.genre;
        EXPECT_EQ(MessagesDifferes, c.lineaire ? QStringList{constmes::MessageAxeLog} : QStringList{}) << c.genre;
        // Every point in the range (120 dB at most below the largest); on a dB axis the
        // small ones on its floor.
        for (int i = 0; i < 10; ++i) {
            const double v = w.versMonde(c.y(i));
            EXPECT_TRUE(v >= w.mini && v <= w.maxi) << c.genre << " " << i;
            if (!c.lineaire && c.y(i) < 1e-6) {
                EXPECT_EQ(v, -120) << c.genre << " " << i;
            }
        }
    }
}

// Two curves on one dB axis, the second holding negative values: the axis turns linear and
// its range holds both curves, not the first one's decibels.
TEST_F(GrapheVariab, AxeDecibelDevenuLineaireSurLaDeuxiemeCourbe)
{
    Tpage &p = pageTXY(10);
    remplit(p, x, [](int i) { return -2.0 * i; });
    coordonnee(1, "t", "y");
    coordonnee(2, "t", "x");
    graphe().monde[1].Graduation = gdB;
    MessagesDifferes.clear();
    peint();
    const Tmonde &w = graphe().monde[1];
    EXPECT_EQ(w.Graduation, gLin);
    EXPECT_EQ(MessagesDifferes, QStringList{constmes::MessageAxeLog});
    Tmonde lineaire; // the range a linear axis gives the two columns
    lineaire.zeroInclus = false;
    lineaire.reset(false);
    lineaire.Trouve(*p.ValeurVar[std::size_t(y)], 0, 9);
    lineaire.Trouve(*p.ValeurVar[std::size_t(x)], 0, 9);
    EXPECT_DOUBLE_EQ(w.mini, lineaire.mini);
    EXPECT_DOUBLE_EQ(w.maxi, lineaire.maxi);
    EXPECT_LT(w.mini, -18);
    EXPECT_GT(w.maxi, 81);
}

TEST_F(GrapheVariab, ConstanteTraceeContreUneVariable)
{
    const CodeGrandeur k = AjouteExperimentale("k", Constante);
    indexe();
    Tpage &p = pageTXY(4);
    p.ValeurConst[std::size_t(k)] = 2.5;
    coordonnee(1, "t", "k");
    peint();
    ASSERT_EQ(graphe().courbes.size(), 1u);
    const TCourbe &c = *graphe().courbes[0];
    EXPECT_EQ(c.trace, (TsetTrace{trLigne}));
    EXPECT_EQ(*c.valY, TVecteur({2.5, 2.5, 2.5, 2.5}));
    EXPECT_EQ(*c.valX, TVecteur({0, 1, 2, 3}));
}

// After "Loupe" on the middle of 10,000 rows, the lines of the data (markers of so many rows
// become a line) and of the model stay inside the plot area: nothing reaches the ordinate
// axis, its labels or its title.
TEST_F(GrapheVariab, AfterAZoomEveryCurveStaysInsideThePlot)
{
    Tpage &p = pageTXY(10000);
    coordonnee(1, "t", "y");
    coordonnee(2, "t", "x");
    modele(1, t, y);
    fenetre->PanelModele->show();
    p.Debut[1] = 0;
    p.Fin[1] = 9999;
    p.ModeleCalcule = true;
    graphe().OptionModele = {OmExtrapole};
    peint();
    TgrapheMes &g = graphe();
    const QRectF L = g.LimiteCourbe;
    g.Selection->Position = QPointF(L.left() + 0.4 * L.width(), L.top() + 0.3 * L.height());
    g.Selection->Width = float(0.2 * L.width());
    g.Selection->Height = float(0.4 * L.height());
    g.AffecteZoomAvant(true);
    g.modif.inclut(gmEchelle);
    TcanvasEnregistreur rec;
    graphe().PaintBoxPaint(rec, QSizeF(800, 600));
    ASSERT_GE(g.courbes.size(), 3u);
    std::set<TAlphaColor> couleurs;
    for (const auto &c : g.courbes)
        couleurs.insert(c->Couleur);
    const std::vector<QRectF> dehors = HorsZone(rec, couleurs, g.LimiteCourbe, g.Marge + g.penWidth + 1);
    EXPECT_TRUE(dehors.empty()) << DecritHorsZone(dehors);
    // The same drawing on an image, for a look.
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter peintre(&image);
        TcanvasPainter canvas(peintre);
        graphe().PaintBoxPaint(canvas, QSizeF(800, 600));
    }
    QDir().mkpath(QStringLiteral(MESURIEL_CAPTURES));
    image.save(QStringLiteral(MESURIEL_CAPTURES "/variables_apres_zoom_10000_lignes.png"));
}

} // namespace
