// The parameter animation offscreen: the records set up from the pages, the ranges and
// steps the dialog and the graph accept, the timer's steps, the value banner, and the
// widening of the worlds from a curve's own rows.
#include "modeles_fixture.h"

#include "document/modele/sauvegarde.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "modelling/ChoixParamAnim.h"
#include "modelling/animationParam.h"
#include "numerics/constmes.h"
#include "numerics/paramanimation.h"
#include "views/grapheVariabAnimation.h"
#include "views/grapheVariabU.h"
#include "views/vues.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTimer>

namespace {

class Animation : public ModelesDemarres
{
protected:
    void SetUp() override
    {
        // The view-service guard is built before the base fixture starts and is released in
        // TearDown only after the base fixture has torn down, so it outlives everything the base
        // sets up.
        vues = std::make_unique<TgardeServiceVues>(&service);
        ModelesDemarres::SetUp();
        // Cleared here; each test sets it to true just before it sends a NouvellesDonnees update.
        fenetre->majFichierEnCours = false;
        ModeAcquisition = AcqClavier;
    }
    CodeGrandeur Constante(const QString &nom)
    {
        // The quantity is added as an experimental constant, and the indexes are refreshed at once
        // so that counts such as NbreConstExp include it before any page is built.
        const CodeGrandeur c = AjouteExperimentale(nom, ::Constante);
        MajIndexGrandeurs();
        return c;
    }
    // n pages of 8 rows, u = C·t on each.
    void PagesAvec(int n)
    {
        // The loop counter is not used: each Donnees call adds one more page of 8 rows starting at
        // 0 with a step of 1.
        for (int p = 1; p <= n; ++p)
            Donnees(8, 0, 1, [](double t) { return t; });
    }
    void TearDown() override
    {
        ModelesDemarres::TearDown();
        vues.reset();
    }
    TgrapheVariab &G() { return *GrapheVariabAnim(); }
    TserviceVuesGraphes service;
    std::unique_ptr<TgardeServiceVues> vues;
    // Animation records are stored from index 1, so record i of a test is ParamAnimation[i + 1]. S
    // gives the same record's slider as its animation track bar.
    TparamAnimation &R(int i) { return *ParamAnimation[std::size_t(i + 1)]; }
    TsliderAnimation &S(int i) { return *dynamic_cast<TsliderAnimation *>(R(i).sliderA); }
};

TEST_F(Animation, WithoutExperimentalConstantsTheButtonDoesNothing)
{
    // There are two pages but no experimental constant, so pressing the button must release it
    // again and must leave the animation panel hidden.
    PagesAvec(2);
    fenetre->AnimationBtn->setChecked(true);
    ServiceModelisation().AnimationBtnClick();
    EXPECT_FALSE(fenetre->AnimationBtn->isChecked());
    EXPECT_FALSE(fenetre->PanelAnimation->isVisibleTo(fenetre.get()));
}

TEST_F(Animation, NewDataInTheAnimationModeShowItsPanelAndStopTheTimer)
{
    const CodeGrandeur c = Constante(QStringLiteral("C"));
    PagesAvec(2);
    pages[1]->ValeurConst[c] = NAN; // its range is not read from the pages: no dialog
    pages[2]->ValeurConst[c] = 2;
    TcommandesAnimation &cmd = *CommandesAnimation;
    TexteModele = QStringList{QStringLiteral("u=k*t")};
    // Released button: the panels as the document says.
    fenetre->majFichierEnCours = true;
    // With the button released, new data leave the animation panel hidden and keep the modelling
    // panel and its button enabled.
    fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
    EXPECT_TRUE(fenetre->PanelAnimation->isHidden());
    EXPECT_TRUE(fenetre->PanelModele->isEnabled());
    EXPECT_TRUE(fenetre->ModeleBtn->isEnabled());

    // Pressed (as a document's graph settings leave it): the animation mode comes back.
    fenetre->AnimationBtn->setChecked(true);
    // The timer is started here, so the check below shows that NouvellesDonnees stops it.
    cmd.PlayAnimBtnClick();
    fenetre->majFichierEnCours = true;
    fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
    EXPECT_FALSE(fenetre->PanelAnimation->isHidden());
    EXPECT_FALSE(fenetre->PanelModele->isEnabled());
    EXPECT_FALSE(fenetre->ModeleBtn->isEnabled());
    EXPECT_FALSE(cmd.TimerAnimation->isActive());
    EXPECT_FALSE(ModifFichier);

    G().SetAnimation();
    fenetre->resize(900, 600);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    QApplication::processEvents();
    capture(fenetre.get(), QStringLiteral("animation_nouvellesDonnees"));
    // A document without constants leaves the mode: the modelling panel is usable again.
    SupprimeGrandeur(c, false);
    MajIndexGrandeurs();
    ASSERT_EQ(NbreConstExp, 0);
    fenetre->majFichierEnCours = true;
    fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
    EXPECT_TRUE(fenetre->PanelAnimation->isHidden());
    EXPECT_TRUE(fenetre->PanelModele->isEnabled());
    EXPECT_TRUE(fenetre->ModeleBtn->isEnabled());
    EXPECT_FALSE(fenetre->AnimationBtn->isChecked());
}

TEST_F(Animation, ConstantsMissingOnPageOne)
{
    const CodeGrandeur a = Constante(QStringLiteral("A"));
    const CodeGrandeur b = Constante(QStringLiteral("B"));
    // A is NaN on every page, and B is NaN only on page 1 (20 and 30 on pages 2 and 3). Record 0,
    // with no range to read, gets the default range 1 to 2 and is flagged to be initialised.
    PagesAvec(3);
    for (int p = 1; p <= 3; ++p) {
        pages[p]->ValeurConst[a] = NAN;
        pages[p]->ValeurConst[b] = p == 1 ? NAN : 10 * p;
    }
    G().SetAnimation();
    ASSERT_EQ(NbreParamAnim, 2);
    EXPECT_EQ(R(0).DebutA, 1);
    EXPECT_EQ(R(0).FinA, 2);
    EXPECT_TRUE(R(0).Ainitialiser);
    EXPECT_FALSE(R(0).Active);
    EXPECT_TRUE(R(1).Active); // no record active: the last one is
    // The record made active is also the current one.
    EXPECT_EQ(G().ParamAnimCourant, 1);
    // The box is only required to be visible while the panel itself is visible.
    EXPECT_TRUE(dynamic_cast<QWidget *>(R(0).groupBoxA)->isVisibleTo(fenetre.get()) ||
                !fenetre->PanelAnimation->isVisibleTo(fenetre.get()));
}

// The range in a box's caption reads as two numbers whatever the decimal separator.
TEST_F(Animation, TheCaptionsRangeKeepsItsBoundsApart)
{
    const QChar separateurAvant = SeparateurDecimal;
    const CodeGrandeur c = Constante(QStringLiteral("C"));
    PagesAvec(2);
    for (int p = 1; p <= 2; ++p)
        pages[p]->ValeurConst[c] = NAN; // no range read from the pages: no dialog
    G().SetAnimation();
    ASSERT_EQ(NbreParamAnim, 1);
    // With four significant digits, 0.0001 is written as 0.0001000 and 1 as 1.000. Only the
    // decimal separator differs between the two cases.
    R(0).DebutA = 0.0001;
    R(0).FinA = 1;
    const auto *boite = dynamic_cast<const QGroupBox *>(R(0).groupBoxA);
    ASSERT_NE(boite, nullptr);
    const std::pair<QChar, QString> cas[] = {{u',', QStringLiteral("[0,0001000;1,000]")},
                                             {u'.', QStringLiteral("[0.0001000;1.000]")}};
    for (const auto &[separateur, bornes] : cas) {
        SeparateurDecimal = separateur;
        // The caption is rebuilt from the separator in force, so each case sees its own separator.
        G().SetStyleAnimation();
        EXPECT_TRUE(boite->title().endsWith(u' ' + bornes)) << boite->title().toStdString();
    }
    // The global separator is restored so that later tests are not affected.
    SeparateurDecimal = separateurAvant;
}

TEST_F(Animation, RangesAndSteps)
{
    struct Cas
    {
        bool log;
        double debut, fin, pas, attendu;
    };
    // The expected steps: a log factor of 1 becomes 1.05; a linear step of 0.5 over [0, 1] is
    // kept; a step of the whole range becomes 0.2; a step of 1e-5 becomes 1/8192 (2^-13). In every
    // case ValeurA = 5000 is brought back to FinA.
    const Cas cas[] = {
        {true, 0.001, 1000, 1.0, 1.05},
        {false, 0, 1, 0.5, 0.5},
        {false, 0, 1, 1, 0.2},
        {false, 0, 1, 1e-5, 1.0 / 8192},
    };
    for (const Cas &c : cas) {
        TparamAnimation r;
        r.VariationLog = c.log;
        r.DebutA = c.debut;
        r.FinA = c.fin;
        r.PasA = c.pas;
        r.ValeurA = 5000;
        EXPECT_TRUE(ValideParamAnimation(r));
        EXPECT_DOUBLE_EQ(r.PasA, c.attendu) << c.pas;
        EXPECT_EQ(r.ValeurA, c.fin);
    }
    // A log range cannot start at 0. Validation fails, moves DebutA to 0.5 and shows exactly one
    // message.
    TparamAnimation zero;
    zero.VariationLog = true;
    zero.DebutA = 0;
    zero.FinA = 50;
    zero.PasA = 2;
    EXPECT_FALSE(ValideParamAnimation(zero));
    EXPECT_EQ(zero.DebutA, 0.5);
    EXPECT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, constmes::erRemplissageExponentiel);
    // About 283 steps from 0.001 to 1000 by 1.05.
    TparamAnimation g;
    g.VariationLog = true;
    g.DebutA = 0.001;
    g.FinA = 1000;
    g.PasA = 1;
    ValideParamAnimation(g);
    // The count is log10(1000/0.001) / log10(1.05) = 6 / 0.02119, about 283.2, which rounds to
    // 283.
    EXPECT_EQ(std::lround(std::log10(g.FinA / g.DebutA) / std::log10(g.PasA)), 283);
}

TEST_F(Animation, TimerStopsAtTheEndAndBanner)
{
    const CodeGrandeur c1 = Constante(QStringLiteral("C1"));
    const CodeGrandeur c2 = Constante(QStringLiteral("C2"));
    const CodeGrandeur c3 = Constante(QStringLiteral("C3"));
    PagesAvec(2);
    for (int p = 1; p <= 2; ++p)
        for (CodeGrandeur c : {c1, c2, c3})
            pages[p]->ValeurConst[c] = NAN;
    G().SetAnimation();
    ASSERT_EQ(NbreParamAnim, 3);
    // Record 1 is left inactive, so the banner below names only C1 and C3.
    R(0).Active = R(2).Active = true;
    R(1).Active = false;
    // A geometric factor of 1 is replaced by a step that reaches the end.
    R(0).VariationLog = true;
    R(0).DebutA = 1;
    R(0).FinA = 100;
    R(0).PasA = 1;
    R(0).ValeurA = 1;
    R(2).DebutA = 0;
    R(2).FinA = 1;
    R(2).PasA = 0.25;
    R(2).ValeurA = 0.5;
    G().ParamAnimCourant = 2;
    G().verifAnimation();
    G().SetStyleAnimation();
    // The factor is 100^(1/100), so 100 steps from 1 reach 1·100 = 100, which matches the slider
    // maximum checked next.
    EXPECT_NEAR(R(0).PasA, std::pow(100.0, 0.01), 1e-12);
    EXPECT_EQ(S(0).maximum(), 100);
    S(0).setValue(S(0).maximum());
    EXPECT_DOUBLE_EQ(S(0).position(), 2); // log10(100)
    // The linear range 0 to 1 with a step of 0.25 gives 4 steps.
    EXPECT_EQ(S(2).maximum(), 4);
    EXPECT_EQ(G().ParamAnimCourant, 0); // the moved track bar's record became current
    // The box of record 2 is clicked, so the timer ticks below move record 2.
    G().GBAnimationClick(2);

    TcommandesAnimation &cmd = *CommandesAnimation;
    cmd.AnimationTB->setValue(120);
    EXPECT_EQ(cmd.AnimationTB->toolTip(), QStringLiteral("Intervalle : 120ms"));
    cmd.PlayAnimBtnClick();
    // The first tick adds one step: 0.5 + 0.25 = 0.75.
    cmd.TimerAnimationTimer();
    EXPECT_DOUBLE_EQ(R(2).ValeurA, 0.75);
    EXPECT_TRUE(cmd.TimerAnimation->isActive());
    EXPECT_EQ(cmd.TimerAnimation->interval(), 120);
    // The second tick reaches FinA = 1. The timer stops, and the page's C3 takes the value 1.
    cmd.TimerAnimationTimer();
    EXPECT_DOUBLE_EQ(R(2).ValeurA, 1);
    EXPECT_FALSE(cmd.TimerAnimation->isActive());
    EXPECT_EQ(pages[pageCourante]->ValeurConst[c3], 1);
    cmd.PlayAnimBtnClick();
    cmd.TimerAnimationTimer(); // at the maximum: one tick, then it stops
    EXPECT_FALSE(cmd.TimerAnimation->isActive());

    // The banner lists the active records.
    fenetre->resize(900, 600);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    fenetre->AnimationBtn->setChecked(true);
    fenetre->PanelAnimation->show();
    fenetre->PaintBox1->repaint();
    // Ticking the title box adds a text with identAnimation to the graph, and unticking it removes
    // that text again.
    cmd.TitreAnimCB->setChecked(true);
    const TdessinText *bandeau = nullptr;
    for (const auto &t : G().DessinTexts)
        if (t->identification == identAnimation)
            bandeau = t.get();
    ASSERT_NE(bandeau, nullptr);
    EXPECT_EQ(bandeau->TexteBrut, QStringLiteral(" %C1 ; %C3 "));
    QApplication::processEvents();
    capture(fenetre.get(), QStringLiteral("animation_bandeau"));
    cmd.TitreAnimCB->setChecked(false);
    for (const auto &t : G().DessinTexts)
        EXPECT_NE(t->identification, identAnimation);
}

// y = C·t computed from the animated constant; the graph shows y(t) and C(t). A tick keeps
// the curves while the page's columns stay where they are, following the row count and
// refilling the constant's column, and rebuilds them when the columns move.
TEST_F(Animation, TicksKeepTheCurvesUnlessTheColumnsMove)
{
    const CodeGrandeur c = Constante(QStringLiteral("C"));
    PagesAvec(1);
    pages[1]->ValeurConst[c] = NAN; // no range from the pages: no dialog
    auto *formule = new Tgrandeur;
    formule->init(QStringLiteral("y"), QString(), QStringLiteral("C*t"), ::Variable);
    int position = 0, longueur = 0;
    // CompileG returns false on a fault and reports its position and length through the two
    // out-parameters. MessageErreurCompile explains the failure.
    ASSERT_TRUE(formule->CompileG(position, longueur, 0)) << MessageErreurCompile.toStdString();
    formule->fonct.SetDependF();
    const CodeGrandeur y = AjouteGrandeur(formule);
    // The quantity's own index is set from the code that AjouteGrandeur returns.
    formule->indexG = y;
    MajIndexGrandeurs();
    // The values are recalculated so that y's column holds C·t before any curve is built.
    RecalculToutesPages();
    TgrapheVariab &g = G();
    // Coordinate 1 plots y. Coordinate 2 plots C against t on world 1.
    g.coordonnee[1].nomY = QStringLiteral("y");
    g.coordonnee[2].nomX = QStringLiteral("t");
    g.coordonnee[2].nomY = QStringLiteral("C");
    g.coordonnee[2].iMondeC = 1;
    g.SetAnimation();
    ASSERT_EQ(NbreParamAnim, 1);
    // A range of 1 to 3 with a step of 0.25 gives 8 track-bar steps.
    R(0).DebutA = R(0).ValeurA = 1;
    R(0).FinA = 3;
    R(0).PasA = 0.25;
    g.verifAnimation();
    g.grapheOK = false;

    Tpage &page = *pages[1];
    const auto courbe = [&](CodeGrandeur code) {
        for (const auto &k : g.courbes)
            if (k->varY == grandeurs[code] && k->Page == 1)
                return k;
        return std::shared_ptr<TCourbe>();
    };
    // Position 1 gives C = 1.25. The curves built here are the ones that later ticks are compared
    // with.
    S(0).setValue(1);
    const auto courbeY = courbe(y), courbeC = courbe(c);
    ASSERT_TRUE(courbeY && courbeC);
    EXPECT_FALSE(page.changeAdresse);

    struct Cas
    {
        int lignes; // 0: as they are
        bool reconstruites;
    };
    const int capacite = page.NmesMax;
    // Row counts up to capacity − 1 fit the page's columns, so the curves are kept. capacity + 9
    // rows cannot fit, so the curves are rebuilt.
    const Cas cas[] = {{0, false}, {5, false}, {capacite - 1, false}, {capacite + 9, true}};
    int cran = 1;
    for (const Cas &k : cas) {
        if (k.lignes > 0) {
            page.SetNmes(k.lignes);
            // After a resize, the rows are filled again with t = row index.
            Remplit(0, 1, [](double t) { return t; });
        }
        S(0).setValue(++cran);
        // The positions run from 2 to 5, giving C = 1.5, 1.75, 2 and 2.25.
        const double C = 1 + 0.25 * cran;
        ASSERT_DOUBLE_EQ(R(0).ValeurA, C);
        const int n = page.nmes();
        const auto nouvelleY = courbe(y), nouvelleC = courbe(c);
        ASSERT_TRUE(nouvelleY && nouvelleC);
        EXPECT_EQ(nouvelleY != courbeY, k.reconstruites) << n;
        EXPECT_EQ(nouvelleC != courbeC, k.reconstruites) << n;
        for (const auto &vue : {nouvelleY, nouvelleC}) {
            EXPECT_EQ(vue->DebutC, 0) << n;
            EXPECT_EQ(vue->finC, n - 1) << n;
            ASSERT_GE(int(vue->valX->size()), n);
            ASSERT_GE(int(vue->valY->size()), n);
        }
        for (int i = 0; i < n; ++i) {
            // Because t equals the row index, y = C·i and the constant's column holds C on every
            // row.
            EXPECT_DOUBLE_EQ((*nouvelleY->valY)[i], C * i) << n << ' ' << i;
            EXPECT_EQ((*nouvelleC->valY)[i], C) << n << ' ' << i;
            EXPECT_EQ((*nouvelleC->valX)[i], i) << n << ' ' << i;
        }
    }
}

TEST_F(Animation, WorldsWidenFromTheCurvesOwnRows)
{
    TgrapheMes g(nullptr);
    auto x = std::make_shared<TVecteur>(200);
    auto y = std::make_shared<TVecteur>(200);
    // Rows 0 to 99 hold far values (x = 1000 + i, y = 1e6). Rows 100 to 199 hold x = 100 to 199
    // and y = 0 to 99.
    for (int i = 0; i < 200; ++i) {
        (*x)[i] = i < 100 ? 1000 + i : i;
        (*y)[i] = i < 100 ? 1e6 : i - 100;
    }
    auto c = g.AjouteCourbe(x, y, 1, 200, nullptr, nullptr, 0);
    // Only rows 100 to 199 belong to the curve.
    c->DebutC = 100;
    c->finC = 199;
    for (int m : {0, 1}) {
        g.monde[m].mini = 120;
        g.monde[m].maxi = 130;
        g.monde[m].defini = true;
    }
    g.monde[1].mini = 10;
    g.monde[1].maxi = 20;
    // The worlds widen to take in x = 100 to 199 and y = 0 to 99. The bounds checked below show
    // that the far rows before DebutC were not used.
    EXPECT_TRUE(g.AjusteMonde());
    EXPECT_LT(g.monde[0].maxi, 210);
    EXPECT_LT(g.monde[0].mini, 101);
    EXPECT_LT(g.monde[1].maxi, 110);
}

} // namespace
