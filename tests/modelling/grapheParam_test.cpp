// The "Graphe param." tab offscreen: the parameters graph's default coordinates, curves,
// zoom and pan, its settings in the XML document, and the tab's panel, grid and refresh.
#include "modeles_fixture.h"

#include "document/modele/uniteParametres.h"
#include "graph/graphkerEnregistreur.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerShape.h"
#include "modelling/grapheParamU.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/qstringprint.h"

#include <QApplication>
#include <QDomDocument>
#include <QFontMetrics>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

class GrapheParametres : public ModelesDemarres
{
protected:
    void SetUp() override
    {
        ModelesDemarres::SetUp();
        fenetre->majFichierEnCours = false;
        fenetre->resize(1000, 700);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheParamTab);
        reglagesGraphe = ReglagesGraphe;
    }
    void TearDown() override
    {
        ReglagesGraphe = reglagesGraphe;
        ModelesDemarres::TearDown();
    }
    CodeGrandeur Constante(const QString &nom, const QString &unite)
    {
        const CodeGrandeur c = AjouteExperimentale(nom, ::Constante);
        grandeurs[c]->imposeNomUnite(unite);
        MajIndexGrandeurs();
        return c;
    }
    // n pages of 4 rows each, with x = i and y = 3·i - 2 on page i (1..n).
    void PagesXY(int n)
    {
        x = Constante(QStringLiteral("x"), QStringLiteral("m"));
        y = Constante(QStringLiteral("y"), QStringLiteral("m"));
        for (int p = 1; p <= n; ++p) {
            Donnees(4, 0, 1, [](double t) { return t; });
            pages[p]->ValeurConst[x] = p;
            pages[p]->ValeurConst[y] = 3.0 * p - 2;
        }
    }
    TgrapheParam &G() { return *GrapheParamGlb(); }
    TongletParam &O() { return *OngletParam; }
    void Peint(QSize taille = {600, 400})
    {
        fenetre->PaintBoxParam->resize(taille);
        TcanvasEnregistreur c;
        G().PaintBoxPaint(c, QSizeF(taille));
    }
    QStringList Messages() const
    {
        QStringList l;
        for (const auto &v : dialogues->vus)
            l << v.message;
        return l;
    }
    bool OngletVisible()
    {
        WMMesMaj(TtypeMaj::EtapesCommunes);
        return fenetre->WindowTab->isTabVisible(fenetre->WindowTab->indexOf(fenetre->GrapheParamTab));
    }
    CodeGrandeur x = 0, y = 0;
    TreglagesGraphe reglagesGraphe; // put back after each test
};

TEST_F(GrapheParametres, DefaultCoordinatesByUnit)
{
    Constante(QStringLiteral("C1"), QStringLiteral("m"));
    Constante(QStringLiteral("C2"), QStringLiteral("m"));
    NbreParam = 2;
    Parametres[1]->nom = QStringLiteral("k");
    Parametres[2]->nom = QStringLiteral("τ");
    Parametres[1]->imposeNomUnite(QStringLiteral("s"));
    Parametres[2]->imposeNomUnite(QStringLiteral("s"));
    for (int p = 1; p <= 3; ++p)
        Donnees(4, 0, 1, [](double t) { return t; });
    G().VerifCoordonnees();
    ASSERT_EQ(G().NbreOrdonnee, 3);
    const std::tuple<const char *, const char *, int> attendu[] = {{"C1", "C2", 1}, {"C1", "k", 2}, {"C1", "τ", 2}};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(G().coordonnee[i].nomX, QString::fromUtf8(std::get<0>(attendu[i - 1])));
        EXPECT_EQ(G().coordonnee[i].nomY, QString::fromUtf8(std::get<1>(attendu[i - 1])));
        EXPECT_EQ(G().coordonnee[i].iMondeC, std::get<2>(attendu[i - 1]));
    }
}

TEST_F(GrapheParametres, TabShownWithThreePagesAndFittedFromTheButton)
{
    x = Constante(QStringLiteral("x"), QStringLiteral("m"));
    y = Constante(QStringLiteral("y"), QStringLiteral("m"));
    for (int p = 1; p <= 2; ++p)
        Donnees(4, 0, 1, [](double t) { return t; });
    EXPECT_FALSE(OngletVisible());
    PagesXY(0);
    for (int p = 1; p <= 4; ++p) {
        if (p > 2)
            Donnees(4, 0, 1, [](double t) { return t; });
        pages[p]->ValeurConst[x] = p;
        pages[p]->ValeurConst[y] = 3.0 * p - 2;
    }
    EXPECT_TRUE(OngletVisible());
    Peint();
    EXPECT_TRUE(G().grapheOK);
    EXPECT_TRUE(O().GrapheParamTB->isEnabled());

    // The panel opened on the text, then "Ajuster": compiled, built and fitted.
    fenetre->MemoModeleGlb->setPlainText(QStringLiteral("y=a*x+b"));
    QTest::mouseClick(O().ModeleGlbBtn, Qt::LeftButton);
    ASSERT_TRUE(G().modeleEnCours);
    G().etatModele = {};
    QTest::mouseClick(O().AjusteGlbBtn, Qt::LeftButton);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_TRUE(G().etatModele.contient(ModeleConstruit));
    EXPECT_TRUE(G().modele.modeleCalcule);
    EXPECT_NEAR(ParametresGlb[1]->valCourante, 3, 1e-9);
    EXPECT_NEAR(ParametresGlb[2]->valCourante, -2, 1e-9);
    EXPECT_TRUE(fenetre->MemoResultatGlb->toPlainText().startsWith(QStringLiteral("a=3")))
        << fenetre->MemoResultatGlb->toPlainText().toStdString();

    // ± changes the sign, ▼ then ▲ gives the value back; the grid shows it.
    QTableWidget &grille = *fenetre->paramGlbGrid;
    ASSERT_EQ(grille.rowCount(), 2);
    const double a = ParametresGlb[1]->valCourante;
    O().paramGlbGridCellButtonClick(0, 6);
    EXPECT_DOUBLE_EQ(ParametresGlb[1]->valCourante, -a);
    O().paramGlbGridCellButtonClick(0, 1);
    O().paramGlbGridCellButtonClick(0, 5);
    EXPECT_DOUBLE_EQ(ParametresGlb[1]->valCourante, -a);
    EXPECT_EQ(grille.item(0, 3)->text(), FormatChiffres(-a, 3));

    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheParamTab);
    G().coordonnee[1].Trace = {trPoint, trLigne};
    G().coordonnee[1].Ligne = LiModele;
    if (!O().ModeleGlbBtn->isChecked())
        QTest::mouseClick(O().ModeleGlbBtn, Qt::LeftButton);
    G().etatModele = {};
    QTest::mouseClick(O().AjusteGlbBtn, Qt::LeftButton);
    O().AjustePanelModeleGlb();
    QApplication::processEvents();
    capture(fenetre->GrapheParamTab, QStringLiteral("grapheParam_onglet"));

    // The coordinates dialog's OK without a model in progress closes the panel.
    const bool modeleGrapheTab = ServiceVues().ModeleEnCours();
    O().ApresCoordonnees(false, G().coordonnee[1].nomX, G().coordonnee[1].nomY);
    EXPECT_FALSE(G().modeleEnCours);
    EXPECT_FALSE(O().ModeleGlbBtn->isChecked());
    EXPECT_EQ(NbreModeleGlb, 0);
    EXPECT_EQ(ServiceVues().ModeleEnCours(), modeleGrapheTab); // the Graphe tab's own flag untouched
}

TEST_F(GrapheParametres, ModelLineDrawsPointsAndTheFittedCurve)
{
    PagesXY(5);
    pages[2]->Active = false;
    G().coordonnee[1].nomX = QStringLiteral("x");
    G().coordonnee[1].nomY = QStringLiteral("y");
    G().coordonnee[1].Trace = {trPoint, trLigne};
    G().coordonnee[1].Ligne = LiModele;
    G().MemoModele->setPlainText(QStringLiteral("y=a*x+b"));
    G().LanceCompileModele();
    G().verifParametres();
    G().EffectueModele(true);
    G().modif = {gmXY};
    Peint();
    ASSERT_EQ(G().courbes.size(), 2u);
    const TCourbe &points = *G().courbes[0];
    const TCourbe &modele = *G().courbes[1];
    EXPECT_FALSE(points.trace.contient(trLigne));
    EXPECT_EQ(points.finC - points.DebutC + 1, 5);
    EXPECT_EQ(modele.IndexModele, 1);
    EXPECT_EQ(modele.finC, 256);
    EXPECT_NEAR((*modele.valY)[0], 3 * (*modele.valX)[0] - 2, 1e-9);
    EXPECT_NEAR((*modele.valX)[256], G().max, 1e-12);
}

// Three charges of 100 µF through 1, 2 and 3 kΩ, each page's τ fitted: "tau=a*R" fitted
// from the panel draws its line through the points on the default coordinates, after this
// fit and after the next one.
TEST_F(GrapheParametres, GlobalFitDrawsItsCurveOverThePoints)
{
    const CodeGrandeur R = Constante(QStringLiteral("R"), QStringLiteral("Ω"));
    NbreParam = 2;
    Parametres[1]->nom = QStringLiteral("E");
    Parametres[2]->nom = QStringLiteral("tau");
    Parametres[1]->imposeNomUnite(QStringLiteral("V"));
    Parametres[2]->imposeNomUnite(QStringLiteral("s"));
    TroisChargesAjustees(R);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheParamTab);
    ASSERT_TRUE(OngletVisible());
    fenetre->MemoModeleGlb->setPlainText(QStringLiteral("tau=a*R"));
    QTest::mouseClick(O().ModeleGlbBtn, Qt::LeftButton);
    ASSERT_TRUE(G().modeleEnCours);
    for (int essai = 0; essai < 2; ++essai) {
        QTest::mouseClick(O().AjusteGlbBtn, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
        EXPECT_NEAR(ParametresGlb[1]->valCourante, 1401.1 / 1.4e7, 1e-10); // ΣR·τ / ΣR²
        Peint();
        const TCourbe *modele = nullptr;
        for (const auto &c : G().courbes)
            if (c->IndexModele == 1)
                modele = c.get();
        ASSERT_NE(modele, nullptr) << essai;
        EXPECT_EQ(modele->finC, 256);
        EXPECT_NEAR((*modele->valY)[128], ParametresGlb[1]->valCourante * (*modele->valX)[128], 1e-12);
        EXPECT_LE((*modele->valX)[0], 1000); // over the points' abscissa range
        EXPECT_GE((*modele->valX)[256], 3000);
    }
    // The value in the grid is read whole, not cut to "0....".
    const QTableWidgetItem *valeur = fenetre->paramGlbGrid->item(0, 3);
    ASSERT_NE(valeur, nullptr);
    EXPECT_GE(fenetre->paramGlbGrid->columnWidth(3),
              QFontMetrics(valeur->font()).horizontalAdvance(valeur->text()) + 6);
    capture(fenetre->GrapheParamTab, QStringLiteral("grapheParam_modele_global"));
}

TEST_F(GrapheParametres, ZoomPanAndAuto)
{
    PagesXY(4);
    Peint();
    ASSERT_TRUE(G().grapheOK);
    const auto souris = [this](void (TgrapheParam::*f)(const TsourisGraphe &), QPointF P, bool gauche) {
        TsourisGraphe e;
        e.P = P;
        e.bouton = Qt::LeftButton;
        e.boutons = gauche ? Qt::LeftButton : Qt::NoButton;
        (G().*f)(e);
    };
    // A zoom rectangle without height changes nothing.
    const double mini0 = G().monde[0].mini, maxi0 = G().monde[0].maxi;
    O().ZoomGlbBtnClick();
    souris(&TgrapheParam::PaintBoxMouseDown, {100, 100}, true);
    souris(&TgrapheParam::PaintBoxMouseMove, {300, 100}, true);
    souris(&TgrapheParam::PaintBoxMouseUp, {300, 100}, false);
    EXPECT_EQ(G().monde[0].mini, mini0);
    EXPECT_FALSE(G().CurMovePermis);
    // A real one, then a pan by the mouse's travel whatever the number of moves.
    O().ZoomGlbBtnClick();
    souris(&TgrapheParam::PaintBoxMouseDown, {100, 100}, true);
    souris(&TgrapheParam::PaintBoxMouseMove, {400, 300}, true);
    souris(&TgrapheParam::PaintBoxMouseUp, {400, 300}, false);
    ASSERT_TRUE(G().CurMovePermis);
    Peint();
    const double mini1 = G().monde[0].mini, a = G().monde[0].a;
    souris(&TgrapheParam::PaintBoxMouseDown, {200, 200}, true);
    EXPECT_EQ(G().curseur, curMove);
    for (int i = 1; i <= 5; ++i)
        souris(&TgrapheParam::PaintBoxMouseMove, {200.0 + 10 * i, 200}, true);
    souris(&TgrapheParam::PaintBoxMouseUp, {250, 200}, false);
    EXPECT_NEAR(G().monde[0].mini, mini1 - 50 / a, 1e-9 * std::abs(mini1 - mini0 + 1));
    // "Auto" stops panning.
    O().ZoomAutoGlbBtnClick();
    souris(&TgrapheParam::PaintBoxMouseDown, {200, 200}, true);
    EXPECT_EQ(G().curseur, curSelect);
    (void)maxi0;
}

TEST_F(GrapheParametres, SettingsRoundTripAndUnknownNames)
{
    PagesXY(4);
    G().coordonnee[1].nomX = QStringLiteral("y");
    G().coordonnee[1].nomY = QStringLiteral("x");
    G().coordonnee[1].Ligne = LiSpline;
    G().coordonnee[1].couleur = 0xFF123456;
    G().coordonnee[1].iMondeC = 2;
    G().NbreOrdonnee = 1;
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("GrapheParam"));
    doc.appendChild(e);
    G().EcritConfigXML(e);
    G().coordonnee[1] = TCoordonnee{};
    G().LitConfigXML(e);
    EXPECT_EQ(G().coordonnee[1].nomX, QStringLiteral("y"));
    EXPECT_EQ(G().coordonnee[1].nomY, QStringLiteral("x"));
    EXPECT_EQ(G().coordonnee[1].Ligne, LiSpline);
    EXPECT_EQ(G().coordonnee[1].couleur, 0xFF123456u);
    EXPECT_EQ(G().coordonnee[1].iMondeC, 2);

    QDomDocument inconnu;
    ASSERT_TRUE(inconnu.setContent(QStringLiteral("<GrapheParam><COORD Index=\"1\"><X>zz</X><Y>x</Y></COORD>"
                                                  "<Y>perdu</Y><COORD Index=\"9\"><X>y</X></COORD></GrapheParam>")));
    G().LitConfigXML(inconnu.documentElement());
    EXPECT_EQ(G().NbreOrdonnee, 1);
    EXPECT_EQ(G().coordonnee[1].nomX, QStringLiteral("x"));
    EXPECT_EQ(G().coordonnee[1].nomY, QStringLiteral("y"));
}

// Every setting of the graph's XML element, as the writer writes it and as the reader takes it
// back, older keys and values out of range included.
TEST_F(GrapheParametres, EverySettingWrittenAndReadBack)
{
    PagesXY(4);
    TCoordonnee &c = G().coordonnee[1];
    c.nomX = QStringLiteral("y");
    c.nomY = QStringLiteral("x");
    c.Ligne = LiSpline;
    c.couleur = 0xFF123456;
    c.Motif = mLosange;
    c.Trace.bits = 0b101;
    c.iMondeC = 2;
    G().monde[2].Graduation = gLog;
    G().monde[2].zeroInclus = false;
    G().NbreOrdonnee = 1;
    G().OptionGraphe.bits = 0b101;
    G().OptionModele.bits = 0b10;
    ReglagesAjustement.TraceEllipse = true;
    ReglagesGraphe.ReperePage = SPmotif;
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("GrapheParam"));
    doc.appendChild(e);
    G().EcritConfigXML(e);
    QStringList vus;
    for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement()) {
        QString texte = f.tagName() + u'=';
        for (QDomElement g = f.firstChildElement(); !g.isNull(); g = g.nextSiblingElement())
            texte += u' ' + g.tagName() + u'=' + g.text();
        vus << texte;
    }
    EXPECT_EQ(vus.join(u'\n').toStdString(),
              "COORD= LIGNE=2 Couleur=1193046 MOTIF=4 X=y Y=x TRACE=5 MONDE=2 GRADUATION=1 ZERO=0\n"
              "OPTIONS= OptGraphe=5 OptModele=2 Ellipse=1 ReperePage=1");

    c = TCoordonnee{};
    G().monde[1].Graduation = gLin;
    G().monde[1].zeroInclus = true;
    G().OptionGraphe.bits = 0;
    G().OptionModele.bits = 0;
    ReglagesAjustement.TraceEllipse = false;
    ReglagesGraphe.ReperePage = SPcouleur;
    G().LitConfigXML(e);
    const TCoordonnee &lue = G().coordonnee[1];
    EXPECT_EQ(lue.Ligne, LiSpline);
    EXPECT_EQ(lue.couleur, 0xFF123456u);
    EXPECT_EQ(lue.Motif, mLosange);
    EXPECT_EQ(lue.Trace.bits, 0b101);
    EXPECT_EQ(lue.iMondeC, 2);
    // The world's settings land in the world of the coordinate's index.
    EXPECT_EQ(G().monde[1].Graduation, gLog);
    EXPECT_FALSE(G().monde[1].zeroInclus);
    EXPECT_EQ(G().OptionGraphe.bits, 0b101);
    EXPECT_EQ(G().OptionModele.bits, 0b10);
    EXPECT_TRUE(ReglagesAjustement.TraceEllipse);
    EXPECT_EQ(ReglagesGraphe.ReperePage, SPmotif);

    // Keys of older files, and values out of range brought within it.
    G().modele.modeleCalcule = false;
    ReglagesGraphe.WidthEcran = 1;
    QDomDocument ancien;
    ASSERT_TRUE(ancien.setContent(QStringLiteral(
        "<GrapheParam><COORD Index=\"1\"><X>y</X><Y>x</Y><LIGNE>9</LIGNE><MOTIF>-3</MOTIF><MONDE>0</MONDE>"
        "<GRADUATION>7</GRADUATION></COORD><MAXIT>4.5</MAXIT><MINI>1.5</MINI><azerty>7</azerty>"
        "<MODELECALC>1</MODELECALC><OPTIONS><ReperePage>-1</ReperePage></OPTIONS></GrapheParam>")));
    G().LitConfigXML(ancien.documentElement());
    EXPECT_EQ(lue.Ligne, LiSinc);
    EXPECT_EQ(lue.Motif, mCroix);
    EXPECT_EQ(lue.iMondeC, 1);
    EXPECT_EQ(G().monde[1].Graduation, gdB);
    EXPECT_DOUBLE_EQ(G().MaxiTemps, 4.5);
    EXPECT_DOUBLE_EQ(G().MiniTemps, 1.5);
    EXPECT_EQ(ReglagesGraphe.WidthEcran, 7.0f);
    EXPECT_TRUE(G().modele.modeleCalcule);
    EXPECT_EQ(ReglagesGraphe.ReperePage, SPstyle);
    ASSERT_TRUE(ancien.setContent(QStringLiteral("<GrapheParam><azerty>12</azerty></GrapheParam>")));
    G().LitConfigXML(ancien.documentElement());
    EXPECT_EQ(ReglagesGraphe.WidthEcran, 7.0f);
}

// A closed document brings back the example, as comment lines: the next document's panel
// opens on them without compiling them, nor "Ajuster" either.
TEST_F(GrapheParametres, ClosedDocumentBringsBackTheExampleNeverCompiled)
{
    PagesXY(3);
    fenetre->MemoModeleGlb->clear();
    fenetre->fileCloseItemClick();
    const QString exemple = QStringLiteral("'Tapez votre fonction sous la forme\n'y(t)=a*t+b");
    EXPECT_EQ(fenetre->MemoModeleGlb->toPlainText().toStdString(), exemple.toStdString());
    EXPECT_TRUE(G().coordonnee[1].nomX.isEmpty());

    // The next document, typed in.
    fenetre->majFichierEnCours = false;
    t = AjouteExperimentale(QStringLiteral("t"), Variable);
    u = AjouteExperimentale(QStringLiteral("u"), Variable);
    PagesXY(3);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheParamTab);
    ASSERT_TRUE(OngletVisible());
    Peint();
    QTest::mouseClick(O().ModeleGlbBtn, Qt::LeftButton);
    ASSERT_TRUE(G().modeleEnCours);
    QTest::mouseClick(O().AjusteGlbBtn, Qt::LeftButton);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_TRUE(G().etatModele.contient(PasDeModele));
    EXPECT_EQ(NbreModeleGlb, 0);
    EXPECT_EQ(fenetre->MemoModeleGlb->toPlainText().toStdString(), exemple.toStdString());
    capture(fenetre->GrapheParamTab, QStringLiteral("grapheParam_exemple"));
}

// Periods timed with a few milliseconds of error: g and its uncertainty to the same
// decimals, the uncertainty to two significant digits.
TEST_F(GrapheParametres, GlobalResultValueHasTheDecimalsOfItsUncertainty)
{
    const CodeGrandeur L = Constante(QStringLiteral("L"), QString());
    grandeurs[L]->setNomUnite(QStringLiteral("m"));
    NbreParam = 1;
    Parametres[1]->nom = QStringLiteral("T");
    Parametres[1]->setNomUnite(QStringLiteral("s"));
    const double ecarts[] = {0.0015, -0.0011, 0.0009, -0.0013, 0.0012, -0.0008};
    for (int p = 1; p <= 6; ++p) {
        Donnees(4, 0, 1, [](double t) { return t; });
        pages[p]->ValeurConst[L] = 0.2 * p;
        pages[p]->ValeurParam[1] = 2 * M_PI * std::sqrt(0.2 * p / 9.81) + ecarts[p - 1];
        pages[p]->ParamAjustes = pages[p]->ModeleCalcule = true;
    }
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheParamTab);
    ASSERT_TRUE(OngletVisible());
    QTest::mouseClick(O().ModeleGlbBtn, Qt::LeftButton);
    fenetre->MemoModeleGlb->setPlainText(QStringLiteral("T=2*pi*sqrt(L/g)"));
    QTest::mouseClick(O().AjusteGlbBtn, Qt::LeftButton);
    ASSERT_EQ(NbreParamGlb, 1);
    const QString resultat = fenetre->MemoResultatGlb->toPlainText();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^g=9\\.8(\\d*) ± 0\\.(0*)([1-9]\\d) m/s²$")).match(resultat);
    ASSERT_TRUE(m.hasMatch()) << resultat.toStdString();
    EXPECT_EQ(m.captured(1).size() + 1, m.captured(2).size() + 2) << resultat.toStdString();
}

// A pendulum timed for four lengths, each page's period T fitted: the global model that
// gives g, written as a teacher writes it, gives g its unit in the results and keeps the
// axes titled with the names, the length's description being shown only when asked for.
TEST_F(GrapheParametres, PendulumModelGivesTheGlobalParameterItsUnit)
{
    const CodeGrandeur L = Constante(QStringLiteral("L"), QString());
    grandeurs[L]->setNomUnite(QStringLiteral("m"));
    grandeurs[L]->fonct.expression = QStringLiteral("Longueur du fil");
    NbreParam = 1;
    Parametres[1]->nom = QStringLiteral("T");
    Parametres[1]->setNomUnite(QStringLiteral("s"));
    for (int p = 1; p <= 4; ++p) {
        Donnees(4, 0, 1, [](double t) { return t; });
        pages[p]->ValeurConst[L] = 0.2 * p;
        pages[p]->ValeurParam[1] = 2 * M_PI * std::sqrt(0.2 * p / 9.81);
        pages[p]->ParamAjustes = pages[p]->ModeleCalcule = true;
    }
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheParamTab);
    ASSERT_TRUE(OngletVisible());
    QTest::mouseClick(O().ModeleGlbBtn, Qt::LeftButton);
    ASSERT_TRUE(G().modeleEnCours);
    const auto titres = [this] {
        fenetre->PaintBoxParam->resize(600, 400);
        TcanvasEnregistreur c;
        G().PaintBoxPaint(c, QSizeF(600, 400));
        QStringList l;
        for (const Tprimitive &p : c.primitives)
            if ((p.genre == Tprimitive::Texte || p.genre == Tprimitive::TexteVertical) && p.texte.contains(u'/'))
                l << p.texte;
        return l;
    };
    // A factor in front of the root, or the root written as a power or a quotient.
    for (const char *texte : {"T=2*pi*sqrt(L/g)", "T=sqrt(L/g)*2*pi", "T=2*pi*(L/g)^0.5", "T=2*pi/sqrt(g/L)"}) {
        SCOPED_TRACE(texte);
        fenetre->MemoModeleGlb->setPlainText(QString::fromUtf8(texte));
        G().etatModele = {};
        QTest::mouseClick(O().AjusteGlbBtn, Qt::LeftButton);
        ASSERT_EQ(NbreParamGlb, 1);
        EXPECT_NEAR(ParametresGlb[1]->valCourante, 9.81, 1e-4); // the fit stops once χ² hardly moves
        EXPECT_EQ(ParametresGlb[1]->nomUnite(), QStringLiteral("m/s²"));
        const QString resultat = fenetre->MemoResultatGlb->toPlainText();
        // Exact periods: the value to the decimals of its tiny uncertainty, or, below what a
        // fixed number reads well with, to the precision set, the uncertainty with its power.
        const bool auxDecimales =
            QRegularExpression(QStringLiteral("^g=9\\.8099\\d{3} ± 0\\.0000\\d{3} m/s²$")).match(resultat).hasMatch();
        EXPECT_TRUE(auxDecimales || (resultat.startsWith(u"g=9.810 ± ") && resultat.endsWith(u" m/s²")))
            << resultat.toStdString();
        EXPECT_EQ(titres(), (QStringList{QStringLiteral("L/m"), QStringLiteral("T/s")}));
    }
    capture(fenetre->GrapheParamTab, QStringLiteral("grapheParam_pendule"));
    // "Etiquette de graphe = commentaire": a parameter has no meaning to show, so that every
    // axis of this graph is titled alike, by its symbol.
    grandeurs[L]->AffSignif = true;
    EXPECT_EQ(titres(), (QStringList{QStringLiteral("L/m"), QStringLiteral("T/s")}));
}

// Four pages of a pendulum: the length L (its meaning shown on graphs) against the fitted
// parameters a, b (cm), φ (mrad) and T (s), T fitted by the global model. Two axes for three
// units: the curve without an axis of its own is drawn on the scale of the left axis, whose
// title names it; every title is the quantity's symbol.
TEST_F(GrapheParametres, EveryCurveOnTheScaleOfItsAxisAndTitlesBySymbol)
{
    const CodeGrandeur L = Constante(QStringLiteral("L"), QString());
    grandeurs[L]->setNomUnite(QStringLiteral("m"));
    grandeurs[L]->fonct.expression = QStringLiteral("longueur");
    grandeurs[L]->AffSignif = true;
    NbreParam = 4;
    const char *noms[] = {"a", "b", "φ", "T"};
    const char *unites[] = {"cm", "cm", "mrad", "s"};
    for (int j = 1; j <= 4; ++j) {
        Parametres[j]->nom = QString::fromUtf8(noms[j - 1]);
        Parametres[j]->setNomUnite(QString::fromUtf8(unites[j - 1]));
    }
    for (int p = 1; p <= 4; ++p) {
        Donnees(4, 0, 1, [](double t) { return t; });
        pages[p]->ValeurConst[L] = 0.2 * p;
        pages[p]->ValeurParam[1] = 5 + p;
        pages[p]->ValeurParam[2] = 2 + 0.5 * p;
        pages[p]->ValeurParam[3] = 0.625 * p;
        pages[p]->ValeurParam[4] = 2 * M_PI * std::sqrt(0.2 * p / 9.81);
        pages[p]->ParamAjustes = pages[p]->ModeleCalcule = true;
    }
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    ASSERT_TRUE(OngletVisible());
    QTest::mouseClick(O().ModeleGlbBtn, Qt::LeftButton);
    fenetre->MemoModeleGlb->setPlainText(QStringLiteral("T=2*pi*sqrt(L/g)"));
    QTest::mouseClick(O().AjusteGlbBtn, Qt::LeftButton);
    ASSERT_NEAR(ParametresGlb[1]->valCourante, 9.81, 1e-4);
    fenetre->PaintBoxParam->resize(600, 400);
    TcanvasEnregistreur c;
    G().PaintBoxPaint(c, QSizeF(600, 400));
    capture(fenetre->GrapheParamTab, QStringLiteral("grapheParam_unites"));
    // The worlds that have an axis: 1 on the left, 2 on the right.
    for (const auto &courbe : G().courbes) {
        SCOPED_TRACE(courbe->varY ? courbe->varY->nom.toStdString() : std::string());
        EXPECT_TRUE(courbe->iMondeC == 1 || courbe->iMondeC == 2);
    }
    QStringList gauche, droite, abscisse;
    for (const Tprimitive &p : c.primitives) {
        if (p.genre == Tprimitive::TexteVertical)
            (p.rect.center().x() < 300 ? gauche : droite) << p.texte;
        else if (p.genre == Tprimitive::Texte && p.texte.contains(u'/'))
            abscisse << p.texte;
    }
    EXPECT_EQ(abscisse, QStringList{QStringLiteral("L/m")});
    EXPECT_EQ(gauche, (QStringList{QStringLiteral("a/cm"), QStringLiteral("b/cm"), QStringLiteral("T/s")}));
    EXPECT_EQ(droite, QStringList{QStringLiteral("φ/mrad")});
    // T (points and model) read against the left axis, on its scale.
    for (const auto &courbe : G().courbes) {
        if (courbe->varY && courbe->varY->nom == u"T") {
            EXPECT_EQ(courbe->iMondeC, 1);
        }
    }
}

} // namespace
