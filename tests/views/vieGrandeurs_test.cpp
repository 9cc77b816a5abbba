// A computed quantity defined again in the values window: the compilation frees the quantity
// the graphs were built on. The hidden variables graph exported or shown again, and the
// statistics graph exported, reach the quantity of that name, never the freed one.
#include "exportLatexMenu.h"
#include "graphe_fixture.h"

#include "app/valeurs.h"
#include "views/grapheStat.h"
#include "views/optStat.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

class VieGrandeurs : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        ASSERT_TRUE(dossier.isValid());
        fenetre->show();
        fenetre->TimerDemarrage->stop();
        modeAvant = std::exchange(ModeAcquisition, AcqClavier); // typed data: no simulation
        LectureEnCours = false;
        t = variable("t", "s");
        x = variable("x", "m");
        indexe();
        Tpage &p = page(10);
        remplit(p, t, [](int i) { return i + 1.0; });
        remplit(p, x, [](int i) { return 3.0 * (i + 1) * (i + 1); });
        pageCourante = 1;
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        FValeurs->Memo->setPlainText(QStringLiteral("v=x/t"));
        FValeurs->CompileExpressions();
        ASSERT_TRUE(EstUtilisateur(IndexNom(QStringLiteral("v"))));
        coordonnee(1, "t", "v");
        montreGraphe();
        ASSERT_EQ(graphe().courbes.size(), 1u);
        ASSERT_EQ(graphe().courbes[0]->varY->nom, u"v");
    }
    void TearDown() override
    {
        GrapheVues::TearDown();
        ModeAcquisition = modeAvant;
    }
    void montreGraphe()
    {
        graphe().modif.inclut(gmXY);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        fenetre->PaintBox1->update();
        ASSERT_TRUE(QTest::qWaitFor([this] { return graphe().modif.vide(); }, 5000));
    }
    // The memo's line replaced by ligne, compiled by a second Enter as the user does.
    void redefinit(const QString &ligne)
    {
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        FValeurs->Feuillets->setCurrentWidget(FValeurs->ExpSheet);
        QPlainTextEdit *memo = FValeurs->Memo;
        memo->selectAll();
        QTest::keyClicks(memo, ligne);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Return);
        ASSERT_FALSE(CompileAfaire);
        const CodeGrandeur v = IndexNom(QStringLiteral("v"));
        ASSERT_TRUE(EstUtilisateur(v));
        ASSERT_EQ((*pages[1]->ValeurVar[std::size_t(v)])[1], 12.0); // 2·12/2
    }
    QString exporte(const QString &nom, const std::function<void(TLatexDlg &)> &coche = {})
    {
        ExporteLatexParLeMenu(*fenetre, dossier.filePath(nom), coche);
        QFile f(dossier.filePath(nom + QStringLiteral(".tex")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir dossier;
    TmodeAcquisition modeAvant = AcqClavier;
    CodeGrandeur t = 0, x = 0;
};

// "Exporter Latex" before Graphe is shown again: the hidden graph's axis names the quantity,
// and its points are those of the new definition.
TEST_F(VieGrandeurs, TheHiddenGraphExportedAfterACompilationNamesTheQuantity)
{
    redefinit(QStringLiteral("v=2*x/t"));
    const QString tex = exporte(QStringLiteral("apres"), [](TLatexDlg &d) { d.GrapheVariabCB->setChecked(true); });
    EXPECT_TRUE(tex.contains(QStringLiteral(",ylabel={v"))) << tex.toStdString();
    // The curve built again from the new definition, not the one of the last paint.
    const QRegularExpressionMatch fichier = QRegularExpression(QStringLiteral(R"(file \{([^}]+\.txt)\})")).match(tex);
    ASSERT_TRUE(fichier.hasMatch()) << tex.toStdString();
    QFile points(dossier.filePath(fichier.captured(1)));
    ASSERT_TRUE(points.open(QIODevice::ReadOnly));
    EXPECT_TRUE(points.readAll().startsWith("1\t6\n2\t12\n"));
    EXPECT_TRUE(tex.contains(QStringLiteral(",xlabel={t"))) << tex.toStdString();
}

// Graphe shown again after two compilations (Enter twice, then a line added and "Mise à
// jour"): the axes the last paint kept are read before the curves are built again.
TEST_F(VieGrandeurs, GrapheShownAgainAfterCompilationsDrawsTheNewQuantity)
{
    redefinit(QStringLiteral("v=2*x/t"));
    FValeurs->Memo->appendPlainText(QStringLiteral("w=v"));
    QTest::mouseClick(FValeurs->MajBtn, Qt::LeftButton);
    ASSERT_TRUE(EstUtilisateur(IndexNom(QStringLiteral("w"))));
    montreGraphe();
    ASSERT_EQ(graphe().courbes.size(), 1u);
    const Tgrandeur *v = grandeurs[std::size_t(IndexNom(QStringLiteral("v")))];
    EXPECT_EQ(graphe().courbes[0]->varY, v);
    EXPECT_EQ(graphe().monde[1].Axe, v);
    EXPECT_EQ((*graphe().courbes[0]->valY)[1], 12.0);
}

// The statistics tab built on v, then v defined again: "Exporter Latex" with "Statistique"
// paints the statistics graph, whose curves were built on the freed v.
TEST_F(VieGrandeurs, TheStatisticsGraphExportedAfterACompilationNamesTheQuantity)
{
    fenetre->WindowTab->setCurrentWidget(fenetre->StatTab);
    QComboBox *liste = fenetre->ListeNom;
    ASSERT_GE(liste->findText(QStringLiteral("v")), 0);
    liste->setCurrentIndex(liste->findText(QStringLiteral("v")));
    fenetre->PaintBoxStat->update();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return GrapheStat->grapheOK && !GrapheStat->courbes.empty() && GrapheStat->courbes[0]->varX != nullptr
                   && GrapheStat->courbes[0]->varX->nom == u"v";
        },
        5000));

    redefinit(QStringLiteral("v=2*x/t"));
    const QString tex = exporte(QStringLiteral("stat"), [](TLatexDlg &d) {
        d.GrapheVariabCB->setChecked(false);
        d.GrapheStatCB->setChecked(true);
    });
    EXPECT_TRUE(tex.contains(QStringLiteral(",xlabel={v"))) << tex.toStdString();
}

} // namespace
