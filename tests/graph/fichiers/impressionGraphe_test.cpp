// The print dialog and the PDF report with the variables graph itself: its bitmap printed
// below the text lines through VersImprimante, and put in the report 500 wide.
#include "files/impression_fixture.h"

#include "files/mesPrint.h"
#include "files/printPdfU.h"
#include "files/rapportPdf.h"
#include "graph/graphker.h"
#include "graph/graphkerPainter.h"

#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

class ImpressionGraphe : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        ASSERT_TRUE(NouvellePage());
        Tpage &p = *pages[pageCourante];
        p.SetNmes(50);
        const CodeGrandeur t = IndexNom(u"t"_s), x = IndexNom(u"x"_s);
        for (int i = 0; i < 50; ++i) {
            (*p.ValeurVar[t])[i] = i * 0.1;
            (*p.ValeurVar[x])[i] = 4.9 * i * 0.1 * i * 0.1;
        }
        auto c = g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[x], 1, 50, grandeurs[t], grandeurs[x], pageCourante);
        c->trace = {trLigne, trPoint};
        // Painted once, as on screen: the graph's size and scales.
        TailleFenetreGraphe = QPointF(800, 600);
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        QPainter peintre(&image);
        TcanvasPainter canevas(peintre);
        g.grapheOK = true;
        g.Draw(canevas, QSizeF(800, 600));
        contexte.imprimeVariab = [this](float &bas) { g.VersImprimante(bas); };
        contexte.imageVariab = [this](int largeur) { return g.ImageRapport(largeur); };
    }
    void TearDown() override
    {
        g.Reset();
        ImpressionTest::TearDown();
    }
    TgrapheMes g{nullptr};
};

TEST_F(ImpressionGraphe, PrintedBelowTheLinesOverNineteenTwentyFirstsOfThePage)
{
    Imprimantes({u"A"_s});
    TPrintDlg dlg(contexte);
    dlg.EnteteEdit->setText(u"Chute libre"_s);
    dlg.FormActivate();
    dlg.PrintBtnClick();
    EXPECT_TRUE(ImprimanteOK);
    EXPECT_EQ(journal.suite(), (QStringList{u"Chute libre"_s, u"'chute libre"_s, u"v=diff(x,t)"_s, u"[image]"_s}));
    const auto images = journal.images();
    ASSERT_EQ(images.size(), 1u);
    const QSize taille = images[0].taille;
    ASSERT_FALSE(taille.isEmpty());
    // m = 2480 / 21; the picture 19/21 of the page wide, from the left edge, m below the
    // position the last line left (the margin plus three lines).
    const double m = 2480.0 / 21, largeur = 2480.0 * 19 / 21;
    EXPECT_NEAR(images[0].cadre.left(), 0, 1e-6);
    EXPECT_NEAR(images[0].cadre.width(), largeur, 1e-3);
    EXPECT_NEAR(images[0].cadre.height(), largeur * taille.height() / taille.width(), 1e-2);
    EXPECT_NEAR(images[0].y, Imprimante.MargeTexte + 3 * Imprimante.HeightLine + m, 1e-2);
}

TEST_F(ImpressionGraphe, TheReportHoldsTheGraphDrawnAtThePagesResolution)
{
    TPrintPdfForm form(contexte);
    form.FormShow();
    form.TestBtnClick();
    // Not the screen's bitmap scaled up: the drawing itself, as many pixels wide as the picture
    // takes on the page.
    const QImage ecran = g.ImageGraphe();
    const QImage attendue = g.ImageRapport(PixelsImageRapport());
    ASSERT_FALSE(attendue.isNull());
    EXPECT_EQ(attendue.width(), PixelsImageRapport());
    EXPECT_GT(attendue.width(), ecran.width());
    EXPECT_NEAR(attendue.height(), double(attendue.width()) * ecran.height() / ecran.width(), 1);
    const QTextDocument &doc = *form.Editor->document();
    int images = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            ++images;
            const QTextImageFormat image = f.toImageFormat();
            EXPECT_EQ(image.width(), 500);
            EXPECT_EQ(image.height(), std::nearbyint(500.0 * attendue.height() / attendue.width()));
            const QImage ressource = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            EXPECT_EQ(ressource.size(), attendue.size());
            EXPECT_TRUE(ressource == attendue);
        }
    EXPECT_EQ(images, 1);
    if (const QByteArray d = qgetenv("MESURIEL_CAPTURES"); !d.isEmpty())
        EcritRapportPdf(doc, QString::fromLocal8Bit(d) + u"/rapport_graphe.pdf"_s);
}

// A graph with nothing to show gives no picture for a report, and its part is left out.
TEST_F(ImpressionGraphe, AGraphWithoutDataGivesNoPicture)
{
    TgrapheMes vide{nullptr};
    vide.grapheOK = true;
    EXPECT_TRUE(vide.ImageRapport(PixelsImageRapport()).isNull());
    EXPECT_FALSE(vide.ImageGraphe().isNull()); // the screen's copy still shows "Pas de données"
    EXPECT_FALSE(g.ImageRapport(PixelsImageRapport()).isNull());
}

} // namespace
