// The document's files and exports made from the main window's menus, with every view of the
// program: the files of the user lying beside them stay, and the LaTeX export finds the
// Fourier and statistics graphs even when their tabs were never shown.
#include "exportLatexMenu.h"
#include "vues_fixture.h"

#include "document/modele/pages.h"
#include "files/mesfile.h"
#include "files/printPdfU.h"
#include "numerics/fichierAtomique.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

class ExportsFenetre : public VuesDemarrees
{
protected:
    void SetUp() override
    {
        VuesDemarrees::SetUp();
        dossier = std::make_unique<QTemporaryDir>(QDir::home().filePath(QStringLiteral("mesures-XXXXXX")));
        ASSERT_TRUE(dossier->isValid());
        demarre();
    }
    QString chemin(const QString &nom) const { return dossier->filePath(nom); }
    // A copy of an example document of the program.
    QString exemple(const QString &nom) const
    {
        const QString copie = chemin(nom);
        QFile::remove(copie);
        return QFile::copy(RepExemples + nom, copie) ? copie : QString();
    }
    void ouvre(const QString &nom)
    {
        dialogues->noms = {nom};
        fenetre->FileOpenItem->trigger();
    }

    std::unique_ptr<QTemporaryDir> dossier;
};

// Every file the program opens, saves or exports, with files of the user beside it whose
// names end like a temporary of the system's own save ("TP.mxml.copie1"): they all stay, as
// they were. The program's own temporary left by a killed save goes.
TEST_F(ExportsFenetre, FilesOfTheUserBesideEveryDocumentAndExportStay)
{
    const QString natif = exemple(QStringLiteral("ChargeRC.mw3"));
    ASSERT_FALSE(natif.isEmpty());
    const QString xml = chemin(QStringLiteral("ChargeRC.mxml"));
    const QStringList cibles = {natif,
                                xml,
                                chemin(QStringLiteral("export.csv")),
                                chemin(QStringLiteral("export.txt")),
                                chemin(QStringLiteral("export.tex")),
                                chemin(QStringLiteral("exportV0.txt")),
                                chemin(QStringLiteral("rapport.pdf")),
                                NomFichierTravail};
    QStringList aMoi;
    for (const QString &cible : cibles)
        for (const char *fin : {".copie1", ".Copie2", ".bak123", ".Draft1"}) {
            aMoi << cible + QLatin1String(fin);
            QFile f(aMoi.back());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("à moi");
        }
    const QString perime = DebutTemporaire(natif) + QStringLiteral("Ab12cD.tmp");
    {
        QFile f(perime);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    ouvre(natif); // the native reader, and the recovery copy
    ASSERT_EQ(NomFichierDonnees, natif);
    EXPECT_FALSE(QFileInfo::exists(perime));
    ModifFichier = true;
    ASSERT_TRUE(fenetre->FileSaveItemClick()); // the native writer
    NomFichierDonnees = xml;
    ModifFichier = true;
    ASSERT_TRUE(fenetre->FileSaveItemClick()); // the XML writer
    ouvre(xml);                                // the XML reader
    ASSERT_EQ(NomFichierDonnees, xml);
    RepondNomFichier(QStringLiteral("Sauvegarde au format CSV"), QStringLiteral(".csv"), chemin(QStringLiteral("export")));
    fenetre->SaveCSVItem->trigger();
    FichierMesuriel.EcritTableur(chemin(QStringLiteral("export.txt")));
    ExporteLatexParLeMenu(*fenetre, chemin(QStringLiteral("export")));
    EXPECT_TRUE(QFileInfo::exists(chemin(QStringLiteral("exportV0.txt"))));
    QTimer::singleShot(0, [this] {
        auto *form = qobject_cast<TPrintPdfForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->TestBtnClick();
        RepondNomFichier(QStringLiteral("Sauvegarde au format PDF"), QStringLiteral(".pdf"), chemin(QStringLiteral("rapport")));
        form->PdfBtnClick();
    });
    fenetre->PrintPdfItem->trigger();
    dialogues->reponses = {TreponseDialogue::Non};
    fenetre->RecupItem->trigger(); // the recovery copy read back

    for (const QString &cible : cibles)
        EXPECT_TRUE(QFileInfo::exists(cible)) << cible.toStdString();
    for (const QString &n : std::as_const(aMoi)) {
        QFile f(n);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == "à moi") << n.toStdString();
    }
    const QStringList restes = QDir(dossier->path()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(restes.isEmpty()) << restes.join(u' ').toStdString();
}

// "Graphe Fourier" and "Statistique" ticked before either tab was shown: the export computes
// the spectrum, the histogram as bars and both tables, as the tabs would show them.
TEST_F(ExportsFenetre, TheFourierAndStatisticsPartsBeforeTheirTabsWereShown)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    ASSERT_EQ(NbrePages, 1);
    ASSERT_NE(fenetre->WindowTab->currentWidget(), fenetre->FFTtab);
    ASSERT_NE(fenetre->WindowTab->currentWidget(), fenetre->StatTab);
    ExporteLatexParLeMenu(*fenetre, chemin(QStringLiteral("pendule")), [](TLatexDlg &d) {
        EXPECT_TRUE(d.GrapheFourierCB->isVisibleTo(&d));
        EXPECT_TRUE(d.GrapheStatCB->isVisibleTo(&d));
        d.GrapheFourierCB->setChecked(true);
        d.GrapheStatCB->setChecked(true);
    });
    QFile f(chemin(QStringLiteral("pendule.tex")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tex = QString::fromUtf8(f.readAll());

    // The spectrum: its picture and its points.
    const QRegularExpressionMatch fourier = QRegularExpression(QStringLiteral(R"(\{(penduleF\d+\.txt)\};)")).match(tex);
    ASSERT_TRUE(fourier.hasMatch()) << tex.toStdString();
    QFile spectre(chemin(fourier.captured(1)));
    ASSERT_TRUE(spectre.open(QIODevice::ReadOnly));
    EXPECT_GT(spectre.readAll().count('\n'), 8);
    // The histogram as bars, and the two tables filled.
    EXPECT_TRUE(tex.contains(QStringLiteral("\\addplot[ybar interval,"))) << tex.toStdString();
    EXPECT_TRUE(tex.contains(QStringLiteral("Moyenne"))) << tex.toStdString();
    // The tables as the tab shows them, not in the export's LaTeX form written as text.
    EXPECT_FALSE(tex.contains(QStringLiteral("textbackslash{}SI"))) << tex.toStdString();
    EXPECT_EQ(tex.count(QStringLiteral("\\begin{tabular}")), 2) << tex.toStdString();
    const qsizetype tableau = tex.lastIndexOf(QStringLiteral("\\begin{tabular}"));
    EXPECT_GT(tex.mid(tableau).count(QStringLiteral("\\\\")), 2) << tex.mid(tableau).toStdString();
}

} // namespace
