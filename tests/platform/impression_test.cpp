/*
 * Drives the printing module into a PDF file in a temporary folder and checks its page breaks,
 * line advance and failure handling. The fixture aims a high-resolution A4 printer at texte.pdf,
 * sets the global ImprimanteOK back to true before each test and calls FinImpression after it.
 * Each test calls DebutImpression, then InitImpression, then the line, list or grid printers, then
 * FinImpression. The float y they pass along follows Imprimante.Cur.y(), and page counts are read
 * back from the written PDF.
 */
#include "platform/impression.h"

#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"
#include "platform/imprimantes.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts page objects by matching "/Type /Page" followed by anything but "s", so the "/Pages" tree
// node is left out. Returns -1 when the file cannot be opened.
int pagesDuPdf(const QString &fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so binary streams in the PDF cannot break the read.
    const QString pdf = QString::fromLatin1(f.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class Impression : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dossier.filePath(QStringLiteral("texte.pdf")));
        // ImprimanteOK is shared global state that an earlier test may have cleared.
        ImprimanteOK = true;
    }
    // Also ends any job left open when an assertion stops a test early.
    void TearDown() override { FinImpression(); }
    QTemporaryDir dossier;
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace

TEST(ImprimanteOK, StartsTrue)
{
    EXPECT_TRUE(ImprimanteOK);
}

TEST_F(Impression, LongListBreaksPagesAtTheTopMargin)
{
    ASSERT_TRUE(DebutImpression(printer));
    float y = 0;
    InitImpression(y);
    const double marge = Imprimante.MargeTexte, h = Imprimante.HeightLine;
    // The text margin is one twenty-first of the paint device's width.
    EXPECT_NEAR(marge, CanevasImpression()->device()->width() / 21.0, 1e-3);
    EXPECT_EQ(y, Imprimante.MargeTexte);
    EXPECT_GT(h, 0);

    int pages = 1, lignesPage = 0, lignesPremierePage = 0;
    for (int i = 0; i < 200; ++i) {
        const double avant = Imprimante.Cur.y();
        // Cur.y() goes back to the top margin only when a page break happened, so a line starting
        // exactly there, after the first line, marks a new page.
        if (i > 0 && avant == marge) { // a new page began
            ++pages;
            if (pages == 2)
                lignesPremierePage = lignesPage;
            lignesPage = 0;
        } else if (i > 0) {
            EXPECT_NEAR(avant, marge + lignesPage * h, 1e-3 * h) << i;
        }
        EXPECT_LE(avant + h, Imprimante.Finish.y()) << "line " << i << " runs past the bottom margin";
        ImprimeLigne(QStringLiteral("Ligne %1 : t = 0,5 s").arg(i), y);
        EXPECT_EQ(y, float(Imprimante.Cur.y()));
        ++lignesPage;
    }
    FinImpression();
    EXPECT_TRUE(ImprimanteOK);
    // A full page holds every line whose bottom stays one line above the bottom limit.
    const int parPage = int(std::floor((Imprimante.Finish.y() - h - marge) / h)) + 1;
    EXPECT_EQ(lignesPremierePage, parPage);
    // The first term is 200 / parPage rounded up, for example 4 pages when a page holds 60 lines.
    EXPECT_EQ(pages, (200 + parPage - 1) / parPage + (200 % parPage == 0 ? 1 : 0));
    EXPECT_GE(pages, 3);
    EXPECT_EQ(pagesDuPdf(printer.outputFileName()), pages);
}

TEST_F(Impression, TitleOnlyWhenNotEmptyAndGridRows)
{
    ASSERT_TRUE(DebutImpression(printer));
    float y = 0;
    InitImpression(y);
    const float h = Imprimante.HeightLine;
    const QStringList lignes{QStringLiteral("a"), QStringLiteral("b")};
    float avant = y;
    // An empty title adds no line, while a title adds one, which is why the second call advances
    // 3h against 2h here.
    ImprimeLignes(lignes, QString(), y);
    EXPECT_NEAR(y - avant, 2 * h, 1e-3);
    avant = y;
    ImprimeLignes(lignes, QStringLiteral("Titre"), y);
    EXPECT_NEAR(y - avant, 3 * h, 1e-3);

    // A grid of 4 rows and 3 empty cells advances one line per row.
    QStandardItemModel grille(4, 3);
    avant = y;
    ImprimeGrille(grille, y);
    EXPECT_NEAR(y - avant, 4 * h, 1e-3);
    EXPECT_TRUE(ImprimanteOK);
}

TEST_F(Impression, PositionBelowThePageStartsANewOne)
{
    ASSERT_TRUE(DebutImpression(printer));
    // A position far below the page makes InitImpression open a new page, so one line leaves two
    // pages in the PDF.
    float y = 1e9;
    InitImpression(y);
    EXPECT_EQ(Imprimante.Cur.y(), Imprimante.MargeTexte);
    EXPECT_EQ(y, Imprimante.MargeTexte);
    ImprimeLigne(QStringLiteral("x"), y);
    FinImpression();
    EXPECT_EQ(pagesDuPdf(printer.outputFileName()), 2);
}

TEST_F(Impression, PrinterErrorClearsImprimanteOKAndTheCallerGoesOn)
{
    ASSERT_TRUE(DebutImpression(printer));
    float y = 0;
    InitImpression(y);
    // Ending the painter underneath the module makes the next line fail: y stays where it was and
    // ImprimanteOK goes false.
    CanevasImpression()->end(); // the job breaks down under the text lines
    const float avant = y;
    ImprimeLigne(QStringLiteral("perdue"), y);
    EXPECT_FALSE(ImprimanteOK);
    EXPECT_EQ(y, avant);
    ImprimeLignes({QStringLiteral("encore")}, QStringLiteral("Titre"), y); // no throw, no crash

    ImprimanteOK = true;
    // The output file lies in a folder that does not exist, so the job cannot start.
    QPrinter injoignable(QPrinter::HighResolution);
    injoignable.setOutputFormat(QPrinter::PdfFormat);
    injoignable.setOutputFileName(dossier.filePath(QStringLiteral("absent/texte.pdf")));
    EXPECT_FALSE(DebutImpression(injoignable));
    EXPECT_FALSE(ImprimanteOK);
}

// A machine without any printer: the job does not start, and the user is told where the
// document can go instead; a job to a file still starts there.
TEST_F(Impression, WithoutAnyPrinterAMessagePointsToThePdfExport)
{
    TServiceDialogueScripte dialogues;
    // A service that lists no printers and gives no printer factory.
    TgardeServiceImprimantes aucune(TserviceImprimantes{[] { return QStringList(); }, {}});
    EXPECT_FALSE(DebutImpression(ImprimanteActive()));
    EXPECT_FALSE(ImprimanteOK);
    EXPECT_EQ(CanevasImpression(), nullptr);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues.vus[0].message, constmes::AucuneImprimante);
    EXPECT_TRUE(constmes::AucuneImprimante.contains(QStringLiteral("Exporter PDF")));
    ImprimanteOK = true;
    // A job printed to a PDF file still starts, and it adds no second message.
    EXPECT_TRUE(DebutImpression(printer));
    EXPECT_EQ(dialogues.vus.size(), 1u);
}
