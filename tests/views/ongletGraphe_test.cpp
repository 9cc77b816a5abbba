// The "Graphe" tab of the main window: its tool bar and menus, the paint of both graphs,
// saving, copying and printing the graph, the suggestion of a text table, and images of the
// tab to look at.
#include "graphe_fixture.h"

#include "document/formules/compile.h"
#include "files/coordonneesfichier.h"
#include "files/latex.h"
#include "graph/graphkerDessin.h"
#include "numerics/constmes.h"
#include "numerics/statcalc.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"
#include "app/options.h"
#include "views/menuVecteurs.h"
#include "views/ongletGraphe.h"
#include "../files/reponseNomFichier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace {

TserviceImprimantes ImprimantePdf(const QString &sortie)
{
    return {[] { return QStringList{QStringLiteral("PDF")}; }, [sortie](const QString &) {
                auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(sortie);
                return p;
            }};
}

class OngletGraphe : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        ASSERT_TRUE(dossier.isValid());
        fenetre->show();
        fenetre->TimerDemarrage->stop(); // no default document over the test's
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    }
    TongletGraphe &onglet() { return *graphe().onglet; }
    // t, x = 2t, y = t² on n pages of 12 rows, and coordinate 1 (x or y against X).
    void document(int nbPages = 1)
    {
        t = variable("t", "s");
        x = variable("x", "m");
        y = variable("y", "m");
        indexe();
        for (int k = 0; k < nbPages; ++k) {
            Tpage &p = page(12);
            remplit(p, t, [](int i) { return 0.1 * i; });
            remplit(p, x, [k](int i) { return (2.0 + k) * i; });
            remplit(p, y, [k](int i) { return (1.0 + 0.5 * k) * i * i; });
        }
        coordonnee(1, "t", "y");
    }
    // The paint box painted as on screen, then the states that follow a paint.
    QImage peintEcran(const QString &nom = {})
    {
        graphe().modif.inclut(gmXY);
        const QImage image = nom.isEmpty() ? fenetre->PaintBox1->grab().toImage() : capture(fenetre->PaintBox1, nom);
        QCoreApplication::processEvents();
        return image;
    }
    QTemporaryDir dossier;
    CodeGrandeur t = 0, x = 0, y = 0;
};

// As main() starts it: the default document, then a second Variable plotted on the tab.
TEST_F(OngletGraphe, LeProgrammeDemarrePeintLOngletGraphe)
{
    demarre();
    ASSERT_EQ(NbrePages, 1);
    peintEcran();
    EXPECT_FALSE(graphe().grapheOK); // one Variable: the empty graph
    const CodeGrandeur v = variable("v", "m");
    indexe();
    remplit(*pages[1], v, [](int i) { return 1.0 + i; });
    coordonnee(1, "t", "v");
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab); // computes t, as the user's click does
    peintEcran(QStringLiteral("graphe_demarrage"));
    EXPECT_TRUE(graphe().grapheOK);
    ASSERT_EQ(graphe().courbes.size(), 1u);
    EXPECT_EQ(graphe().courbes[0]->varX, grandeurs[0]);
    EXPECT_NEAR((*graphe().courbes[0]->valX)[std::size_t(pages[1]->nmes() - 1)], MaxSimulation, 0.01);
    EXPECT_TRUE(fenetre->GrapheToolBar->isEnabled());
}

// "Préférences…", the grid ticked, OK: the graph in view is painted again at once, with its
// grid, without waiting for a change of tab.
TEST_F(OngletGraphe, LesPreferencesRepeignentLeGrapheAussitot)
{
    struct Tpeintures : QObject
    {
        int nombre = 0;
        bool avecGrille = false;
        TgrapheVariab *g = nullptr;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                ++nombre;
                avecGrille = g->OptionGraphe.contient(OgQuadrillage);
            }
            return false;
        }
    } peintures;
    peintures.g = &graphe();
    const TreglagesGraphe avant = ReglagesGraphe;
    ReglagesGraphe.OptionGrapheDefaut.exclut(OgQuadrillage);
    document();
    peintEcran();
    ASSERT_FALSE(graphe().OptionGraphe.contient(OgQuadrillage));
    for (int i = 0; i < 3; ++i) { // the layout and paints the document asked for, done
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    fenetre->PaintBox1->installEventFilter(&peintures);
    QTimer::singleShot(0, [&] {
        auto *dialogue = qobject_cast<TOptionsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogue, nullptr);
        dialogue->PageControl->setCurrentWidget(dialogue->GraphiqueTab);
        dialogue->GrilleCB->click();
        ASSERT_TRUE(dialogue->GrilleCB->isChecked());
        peintures.nombre = 0;
        dialogue->OKBtn->click();
    });
    fenetre->OptionsItem->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return peintures.nombre > 0; }, 3000));
    EXPECT_TRUE(peintures.avecGrille);
    fenetre->PaintBox1->removeEventFilter(&peintures);
    ReglagesGraphe = avant;
}

TEST_F(OngletGraphe, AutoRendLEchelleAutomatique)
{
    document();
    peintEcran();
    graphe().CurMovePermis = true;
    graphe().useDefaut = graphe().useDefautX = true;
    graphe().AutoTick = false;
    graphe().monde[0].defini = true;
    QTest::mouseClick(fenetre->ZoomAutoBtn, Qt::LeftButton);
    EXPECT_FALSE(graphe().CurMovePermis);
    EXPECT_FALSE(graphe().useDefaut);
    EXPECT_FALSE(graphe().useDefautX);
    EXPECT_FALSE(graphe().monde[0].defini);
    EXPECT_TRUE(graphe().AutoTick);
    EXPECT_TRUE(graphe().modif.contient(gmEchelle));
}

TEST_F(OngletGraphe, LoupeEtZoomArriereDemandentDeuxVariables)
{
    variable("t", "s");
    indexe();
    remplit(page(5), 0, [](int i) { return double(i); });
    peintEcran();
    const double mini = graphe().monde[0].mini;
    graphe().grapheOK = true; // as the tab marks it before painting
    fenetre->GrapheToolBar->setEnabled(true);
    QTest::mouseClick(fenetre->ZoomBtn, Qt::LeftButton);
    QTest::mouseClick(fenetre->ZoomArrBtn, Qt::LeftButton);
    EXPECT_EQ(graphe().curseur, curSelect);
    EXPECT_EQ(graphe().monde[0].mini, mini);

    variable("y", "m");
    indexe();
    coordonnee(1, "t", "y");
    peintEcran();
    QTest::mouseClick(fenetre->ZoomBtn, Qt::LeftButton);
    EXPECT_EQ(graphe().curseur, curZoomAv);
}

TEST_F(OngletGraphe, VecteursSeulementSansLaVariableDeControle)
{
    document();
    struct Tcas { const char *X; const char *Y; bool visible; };
    for (const Tcas c : {Tcas{"t", "y", false}, Tcas{"x", "y", true}, Tcas{"y", "t", false}}) {
        coordonnee(1, c.X, c.Y);
        peintEcran();
        EXPECT_EQ(!fenetre->VecteursBtn->isHidden(), c.visible) << c.X << c.Y;
        EXPECT_TRUE(fenetre->GrapheToolBar->isEnabled());
    }
}

TEST_F(OngletGraphe, ClicDroitOuvreLeMenuDesAxes)
{
    document();
    peintEcran();
    QTest::mouseClick(fenetre->PaintBox1, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(fenetre->AxesMenu->isVisible());
    const QStringList attendus{"Coordonnées", "Modélisation", "Incertitudes", "Caractéristiques",
                               "Imprimer graphe", "Enregistrer graphe", "Copier graphe",
                               "Tracé des intersections", "RàZ tangente", "Tableau de valeurs"};
    QStringList lus;
    for (QAction *a : fenetre->AxesMenu->actions())
        lus.append(a->text());
    EXPECT_EQ(lus, attendus);
    EXPECT_FALSE(onglet().IntersectionBis->isVisible());
    fenetre->AxesMenu->close();
}

TEST_F(OngletGraphe, MenuDesOutils)
{
    document(2);
    graphe().coordonnee[1].Trace = {trLigne};
    peintEcran();
    QTest::mouseClick(fenetre->CurseurBtn, Qt::LeftButton);
    EXPECT_TRUE(fenetre->CurseurMenu->isVisible());
    EXPECT_TRUE(onglet().CurOrigineItem->isEnabled());
    EXPECT_FALSE(onglet().CurModeleItem->isVisible());
    EXPECT_TRUE(onglet().ReticuleModeleItem->isVisible());
    EXPECT_EQ(onglet().ReticuleModeleItem->text(), constmes::ReticuleDonnees);
    fenetre->CurseurMenu->close();

    graphe().superposePage = true;
    QTest::mouseClick(fenetre->CurseurBtn, Qt::LeftButton);
    EXPECT_FALSE(onglet().CurOrigineItem->isEnabled());
    fenetre->CurseurMenu->close();

    // A tool item goes to the graph with its Tag.
    onglet().ReticuleItem->trigger();
    EXPECT_EQ(graphe().curseur, curReticule);
    EXPECT_TRUE(onglet().ReticuleItem->isChecked());
    EXPECT_FALSE(fenetre->SelectItem->isChecked());
}

// On screen, a dB ordinate over negative values is drawn linear and says so once painted;
// over zeros among values up to 1 it stays in dB, the zeros on its floor, without a word.
TEST_F(OngletGraphe, UnAxeDecibelSurDesValeursNegativesOuNulles)
{
    document();
    const struct { const char *nom; std::function<double(int)> y; bool lineaire; } cas[] = {
        {"graphe_dB_negatives", [](int i) { return -1.0 - i; }, true},
        {"graphe_dB_zeros", [](int i) { return i % 3 ? 0.08 * i : 0.0; }, false},
    };
    for (const auto &c : cas) {
        remplit(*pages[1], y, c.y);
        graphe().monde[1].Graduation = gdB;
        dialogues->vus.clear();
        peintEcran(QString::fromUtf8(c.nom));
        EXPECT_EQ(graphe().monde[1].Graduation, c.lineaire ? gLin : gdB) << c.nom;
        std::vector<QString> messages;
        for (const auto &vu : dialogues->vus)
            messages.push_back(vu.message);
        EXPECT_EQ(messages, c.lineaire ? std::vector<QString>{constmes::MessageAxeLog} : std::vector<QString>{}) << c.nom;
    }
}

// Each button's menu opens under its button, the axes menu near the mouse, wherever the
// window stands on the screen.
TEST_F(OngletGraphe, LesMenusSOuvrentSousLeursBoutons)
{
    document();
    coordonnee(1, "x", "y"); // a trajectory: the "Vecteurs" button shows
    fenetre->move(60, 40);
    peintEcran();
    const std::pair<QToolButton *, QMenu *> boutons[] = {{fenetre->CurseurBtn, fenetre->CurseurMenu},
                                                         {fenetre->VecteursBtn, onglet().Vecteurs->VecteursMenu}};
    for (const auto &[bouton, menu] : boutons) {
        ASSERT_FALSE(bouton->isHidden()) << bouton->objectName().toStdString();
        QTest::mouseClick(bouton, Qt::LeftButton);
        ASSERT_TRUE(menu->isVisible()) << bouton->objectName().toStdString();
        EXPECT_EQ(menu->pos(), bouton->mapToGlobal(QPoint(0, bouton->height()))) << bouton->objectName().toStdString();
        menu->close();
    }
    graphe().coordonnee[1].Trace = {trLigne};
    peintEcran();
    QTest::mouseClick(fenetre->PaintBox1, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_TRUE(fenetre->AxesMenu->isVisible());
    const QPoint ecart = fenetre->AxesMenu->pos() - fenetre->PaintBox1->mapToGlobal(QPoint(5, 5));
    EXPECT_TRUE(ecart.x() >= 0 && ecart.x() <= 8 && ecart.y() >= 0 && ecart.y() <= 8) << ecart.x() << "," << ecart.y();
    fenetre->AxesMenu->close();
}

// Coordinate 1 given a new ordinate drops the texts unless the ranges are fixed; with the
// panel shown and no model in progress the models go.
TEST_F(OngletGraphe, OKDuDialogueDesCoordonnees)
{
    document();
    struct Tcas { bool useDefaut; std::size_t textes; };
    for (const Tcas c : {Tcas{false, 0}, Tcas{true, 1}}) {
        peintEcran();
        graphe().useDefaut = c.useDefaut;
        graphe().DessinTexts.clear();
        graphe().DessinTexts.Add(std::make_unique<TdessinText>(graphe()));
        graphe().OptionGraphe = {OgQuadrillage, OgMemeZero};
        TgardeDialogueCoordonnees garde([](TgrapheVariab &g, bool, bool &enCours) {
            g.coordonnee[1].nomY = g.coordonnee[1].nomY == "y" ? "x" : "y";
            enCours = true;
            return true;
        });
        QTest::mouseClick(fenetre->CoordonneesBtn, Qt::LeftButton);
        EXPECT_EQ(graphe().DessinTexts.size(), c.textes);
        EXPECT_TRUE(graphe().modif.contient(gmXY));
        EXPECT_EQ(ReglagesGraphe.OptionGrapheDefaut, (TsetOptionGraphe{OgQuadrillage, OgMemeZero}));
    }

    fenetre->PanelModele->show();
    NbreModele = 1;
    graphe().etatModele = {ModeleDefini};
    graphe().SetPenBrush(curReticule);
    TgardeDialogueCoordonnees garde([](TgrapheVariab &, bool, bool &enCours) {
        enCours = false;
        return true;
    });
    QTest::mouseClick(fenetre->CoordonneesBtn, Qt::LeftButton);
    EXPECT_EQ(NbreModele, 0);
    EXPECT_TRUE(graphe().etatModele.vide());
    EXPECT_TRUE(fenetre->PanelModele->isHidden());
    EXPECT_EQ(graphe().curseur, curSelect);
}

// A document whose file gives its graph the grid, then a table pasted as a new document
// ("Presse-papiers"): the grid was that document's, the new graph has the user's options.
TEST_F(OngletGraphe, LaGrilleDUnDocumentNeResteNiPourLeSuivant)
{
    ASSERT_FALSE(ReglagesGraphe.OptionGrapheDefaut.contient(OgQuadrillage));
    document();
    peintEcran();
    graphe().OptionGraphe.inclut(OgQuadrillage);
    const QString fichier = dossier.filePath(QStringLiteral("grille.mw3"));
    ASSERT_TRUE(FichierMesuriel.EcritWin(fichier));
    ModifFichier = false;
    dialogues->noms = {fichier};
    fenetre->FileOpenItem->trigger();
    ASSERT_EQ(NomFichierDonnees, fichier);
    peintEcran();
    ASSERT_TRUE(graphe().OptionGraphe.contient(OgQuadrillage)); // the file's

    QGuiApplication::clipboard()->setText(QStringLiteral("t\tx\r\n0\t1,5\r\n1\t2,5\r\n2\t4\r\n"));
    dialogues->reponses = {TreponseDialogue::Non};
    fenetre->FileNewClipItem->trigger();
    ASSERT_EQ(ModeAcquisition, AcqClipBoard);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintEcran(QStringLiteral("documentColleSansGrille"));
    EXPECT_EQ(graphe().OptionGraphe, ReglagesGraphe.OptionGrapheDefaut);
}

TEST_F(OngletGraphe, EnregistrerCopierImprimer)
{
    document();
    peintEcran();
    // Saved at the graph area's size.
    const QString png = dossier.filePath(QStringLiteral("graphe.png"));
    RepondNomFichier(constmes::SauvegardeGraphe, QStringLiteral(".png"), png);
    onglet().SaveGraphItem->trigger();
    const QImage relue(png);
    ASSERT_FALSE(relue.isNull());
    EXPECT_EQ(relue.size(), fenetre->PaintBox1->size());

    QGuiApplication::clipboard()->clear();
    onglet().CopierGrapheItem->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    const QString pdf = dossier.filePath(QStringLiteral("graphe.pdf"));
    TgardeServiceImprimantes imprimantes(ImprimantePdf(pdf));
    fenetre->PrintGraphItem->trigger();
    EXPECT_TRUE(contenu(pdf).startsWith("%PDF"));
}

TEST_F(OngletGraphe, ImpressionDuModeleApresConfirmation)
{
    document();
    peintEcran();
    const QString pdf = dossier.filePath(QStringLiteral("modele.pdf"));
    TgardeServiceImprimantes imprimantes(ImprimantePdf(pdf));
    dialogues->reponses = {TreponseDialogue::Non};
    graphe().ImprModeleBtnClick();
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_FALSE(dialogues->vus.empty());
    EXPECT_EQ(dialogues->vus.back().message, constmes::ImpressionGraphe);

    dialogues->reponses = {TreponseDialogue::Oui};
    TexteModele = QStringList{QStringLiteral("y(t)=a*t")};
    graphe().ImprModeleBtnClick();
    EXPECT_TRUE(contenu(pdf).startsWith("%PDF"));
}

// Without any printer, the graph's print commands say so and point to the PDF export.
TEST_F(OngletGraphe, SansImprimanteUnMessageRenvoieALExportPdf)
{
    document();
    peintEcran();
    TgardeServiceImprimantes aucune(TserviceImprimantes{[] { return QStringList(); }, {}});
    dialogues->vus.clear();
    onglet().PrintGraphItemClick();
    dialogues->reponses = {TreponseDialogue::Oui};
    graphe().ImprModeleBtnClick();
    std::vector<QString> messages;
    for (const auto &vu : dialogues->vus)
        messages.push_back(vu.message);
    EXPECT_EQ(messages, (std::vector<QString>{constmes::AucuneImprimante, constmes::ImpressionGraphe,
                                              constmes::AucuneImprimante}));
    ImprimanteOK = true;
}

TEST_F(OngletGraphe, LExportAtteintLImpressionDuGraphe)
{
    TcontexteLatex contexte;
    service.CompleteContexte(contexte);
    EXPECT_TRUE(bool(contexte.imprimeVariab));
}

// The coordinates a text table suggests: t against each of its ordinates.
TEST_F(OngletGraphe, SuggestionDUnTableauTexte)
{
    document();
    TsuggestionCoordonnees s;
    s.abscisse = QStringLiteral("t");
    s.ordonnees = {QStringLiteral("x"), QStringLiteral("y")};
    s.configCharge = true;
    graphe().coordonnee[3].nomY = QStringLiteral("x");
    SuggereCoordonnees(s);
    EXPECT_EQ(graphe().coordonnee[1].nomY, "x");
    EXPECT_EQ(graphe().coordonnee[2].nomY, "y");
    EXPECT_EQ(graphe().coordonnee[2].nomX, "t");
    EXPECT_TRUE(graphe().coordonnee[3].nomY.isEmpty());
    EXPECT_TRUE(graphe().configCharge);
    peintEcran();
    ASSERT_EQ(graphe().courbes.size(), 2u);
    EXPECT_EQ(graphe().courbes[1]->varY->nom, "y");
}

TEST_F(OngletGraphe, LEtatDuModeleVientDuMoteurInstalle)
{
    struct Tsysteme : TetatModeleNum
    {
        bool IsModeleSysteme() const override { return true; }
    } systeme;
    EXPECT_FALSE(graphe().IsModeleSysteme());
    EXPECT_EQ(graphe().derf(), nullptr);
    TgardeEtatModeleNum garde(&systeme);
    EXPECT_TRUE(graphe().IsModeleSysteme());
}

// Images to look at: three superposed pages, a model with its residuals.
TEST_F(OngletGraphe, Captures)
{
    document(3);
    coordonnee(2, "t", "x", 2);
    graphe().superposePage = true;
    const QImage image = peintEcran(QStringLiteral("graphe_trois_pages"));
    EXPECT_EQ(graphe().courbes.size(), 6u);
    EXPECT_FALSE(image.isNull());

    // One page, model 1 fitted on a part of it, with residuals.
    graphe().superposePage = false;
    coordonnee(2, {}, {});
    pageCourante = 1;
    Tpage &p = *pages[1];
    Tmodele &m = *Modeles[1];
    m.indexX = t;
    m.indexY = y;
    m.genreC = g_fonction;
    m.calcul = CreeOperateur(u'*', CreeNombre(95), CreeOperateur(u'*', CreeGrandeur(grandeurs[t]), CreeGrandeur(grandeurs[t])));
    NbreModele = 1;
    p.Debut[1] = 2;
    p.Fin[1] = 10;
    p.ModeleCalcule = true;
    for (int i = 0; i < p.nmes(); ++i)
        p.Theorique(1)[std::size_t(i)] = 1.1 * i * i - 0.5;
    graphe().etatModele = {ModeleDefini, ModeleConstruit};
    auto &stat = m.ResiduStat;
    if (!stat)
        stat = std::make_unique<TcalculStatistiqueResidu>();
    stat->SetValeur(9, 2);
    for (int i = 0; i < 9; ++i)
        stat->Residus[std::size_t(i)] = 0.3 * std::sin(i);
    stat->t95 = 0.5;
    stat->StatOK = true;
    fenetre->PanelModele->show();
    fenetre->ResidusItem->setChecked(true);
    EXPECT_FALSE(fenetre->PaintBoxResidu->isHidden());
    QCoreApplication::processEvents();
    peintEcran();
    service.SetCoordonneeResidu(graphe().monde[0].mini, graphe().monde[0].maxi);
    capture(fenetre->GraphePanel, QStringLiteral("graphe_modele_residus"));
    EXPECT_EQ(residu().courbes.size(), 1u);
    EXPECT_TRUE(graphe().BorneDebut[1]->Visible);
}

// x = 2t plotted, model 1 fitted on rows 2 to 10, with residuals of several sizes, then y on a
// right axis of the graph as well: both abscissas line up, an abscissa at the same pixel in
// both graphs, the graph giving the residuals' labels their room.
TEST_F(OngletGraphe, TheResidualsAbscissaLinesUpWithTheGraphs)
{
    document(1);
    coordonnee(1, "t", "x");
    Tpage &p = *pages[1];
    Tmodele &m = *Modeles[1];
    m.indexX = t;
    m.indexY = x;
    m.genreC = g_fonction;
    m.calcul = CreeOperateur(u'*', CreeNombre(20), CreeGrandeur(grandeurs[t]));
    NbreModele = 1;
    p.Debut[1] = 2;
    p.Fin[1] = 10;
    p.ModeleCalcule = true;
    for (int i = 0; i < p.nmes(); ++i)
        p.Theorique(1)[std::size_t(i)] = 2.0 * i;
    graphe().etatModele = {ModeleDefini, ModeleConstruit};
    fenetre->PanelModele->show();
    fenetre->ResidusItem->setChecked(true);
    ASSERT_FALSE(fenetre->PaintBoxResidu->isHidden());
    auto &stat = m.ResiduStat;
    if (!stat)
        stat = std::make_unique<TcalculStatistiqueResidu>();
    // y on the right axis too: the graph's curve area ends before its labels.
    for (const auto &[droite, ecart] : std::initializer_list<std::pair<bool, double>>{
             {false, 0.3}, {false, 0.0012}, {false, 2.5e5}, {true, 0.3}, {true, 1500}}) {
        SCOPED_TRACE(std::to_string(droite) + ' ' + std::to_string(ecart));
        if (droite)
            coordonnee(2, "t", "y", 2);
        stat->SetValeur(9, 2);
        for (int i = 0; i < 9; ++i)
            stat->Residus[std::size_t(i)] = ecart * std::sin(i);
        stat->t95 = std::abs(ecart) * 1.5;
        stat->StatOK = true;
        peintEcran();
        service.SetCoordonneeResidu(graphe().monde[0].mini, graphe().monde[0].maxi);
        const auto alignees = [this] {
            const Tmonde &a = graphe().monde[0], &b = residu().monde[0];
            return residu().courbes.size() == 1 && std::abs(a.affecte(a.mini) - b.affecte(a.mini)) < 0.5 &&
                   std::abs(a.affecte(a.maxi) - b.affecte(a.maxi)) < 0.5;
        };
        EXPECT_TRUE(QTest::qWaitFor(alignees, 5000))
            << graphe().LimiteCourbe.left() << ' ' << residu().LimiteCourbe.left() << ' '
            << graphe().LimiteCourbe.right() << ' ' << residu().LimiteCourbe.right();
        if (droite)
            capture(fenetre->GraphePanel, QStringLiteral("graphe_residus_alignes"));
    }
}

} // namespace
