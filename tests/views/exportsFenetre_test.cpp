// The document's files and exports made from the main window's menus, with every view of the
// program: the files of the user lying beside them stay, and the LaTeX export finds the
// Fourier and statistics graphs even when their tabs were never shown.
#include "exportLatexMenu.h"
#include "vues_fixture.h"

#include "document/modele/pages.h"
#include "files/mesfile.h"
#include "app/valeurs.h"
#include "files/printPdfU.h"
#include "files/rapportPdf.h"
#include "numerics/constmes.h"
#include "numerics/fichierAtomique.h"
#include "numerics/listeLatex.h"
#include "views/grapheStat.h"
#include "views/graphfft.h"
#include "views/grapheVariabU.h"
#include "views/ongletGraphe.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>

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

    // The errors shown since the last call (the questions to replace a file are answered yes).
    std::vector<QString> messages()
    {
        std::vector<QString> m;
        for (const auto &vu : dialogues->vus)
            if (vu.genre == TServiceDialogueScripte::Erreur_)
                m.push_back(vu.message);
        dialogues->vus.clear();
        return m;
    }
    static void ecrit(const QString &chemin, const QByteArray &octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    static void protege(const QString &chemin, bool oui)
    {
        const QFileDevice::Permissions lecture = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(chemin, oui ? lecture : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // Pendule.mw3 open, its statistics and Fourier windows made, the variables graph shown;
    // the questions to replace a file answered yes.
    TgrapheVariab *penduleEtSesGraphes()
    {
        ouvre(exemple(QStringLiteral("Pendule.mw3")));
        for (QWidget *onglet : {fenetre->StatTab, fenetre->FFTtab, fenetre->GrapheTab})
            fenetre->WindowTab->setCurrentWidget(onglet);
        dialogues->defaut = TreponseDialogue::Oui;
        return dynamic_cast<TgrapheVariab *>(GrapheVariab);
    }
    // The PDF report asked for, built and saved as nom, from the main window's menu.
    void rapportPdf(const QString &nom)
    {
        QTimer::singleShot(0, [nom] {
            auto *form = qobject_cast<TPrintPdfForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->TestBtnClick();
            RepondNomFichier(QStringLiteral("Sauvegarde au format PDF"), QStringLiteral(".pdf"), nom);
            form->PdfBtnClick();
            if (form->isVisible()) // the save refused: the form stays until closed
                form->reject();
        });
        fenetre->PrintPdfItem->trigger();
    }

    std::unique_ptr<QTemporaryDir> dossier;
};

// The sync of the disk, failing as on a full disk.
int disquePlein(int)
{
    errno = ENOSPC;
    return -1;
}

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
                                chemin(QStringLiteral("rapport.pdf")),
                                NomFichierTravail};
    QStringList aMoi;
    // Beside them, and beside a side file as an older export named it.
    for (const QString &cible : cibles + QStringList{chemin(QStringLiteral("exportV0.txt"))})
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
    const QString exporte = QString::fromUtf8(contenu(chemin(QStringLiteral("export.tex"))));
    const QRegularExpression nomCote(QStringLiteral(R"(\{(export-[A-Za-z0-9]{6}V0\.txt)\};)"));
    const QRegularExpressionMatch cote = nomCote.match(exporte);
    ASSERT_TRUE(cote.hasMatch());
    EXPECT_TRUE(QFileInfo::exists(chemin(cote.captured(1))));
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
    const QRegularExpression spectres(QStringLiteral(R"(\{(pendule-[A-Za-z0-9]{6}F\d+\.txt)\};)"));
    const QRegularExpressionMatch fourier = spectres.match(tex);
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

// The next "Exporter Latex" offers the parts ticked at the last one, and the dialog has no
// empty band where the parameters table's box, hidden for one page, would be.
TEST_F(ExportsFenetre, TheNextLatexExportOffersTheLastTicks)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    ASSERT_EQ(NbrePages, 1);
    ExporteLatexParLeMenu(*fenetre, chemin(QStringLiteral("premier")), [](TLatexDlg &d) {
        EXPECT_FALSE(d.GrapheFourierCB->isChecked());
        EXPECT_FALSE(d.GrapheStatCB->isChecked());
        d.GrapheFourierCB->setChecked(true);
        d.GrapheStatCB->setChecked(true);
        d.GrandeursCB->setChecked(false);
    });
    ExporteLatexParLeMenu(*fenetre, chemin(QStringLiteral("second")), [](TLatexDlg &d) {
        EXPECT_FALSE(d.GrandeursCB->isChecked());
        EXPECT_TRUE(d.GrapheVariabCB->isChecked());
        EXPECT_TRUE(d.GrapheFourierCB->isChecked());
        EXPECT_TRUE(d.GrapheStatCB->isChecked());
        EXPECT_FALSE(d.GridParamCB->isVisibleTo(&d));
        EXPECT_EQ(d.height(), d.sizeHint().height()); // as tall as the boxes shown need
        FenetreDemarree::capture(&d, QStringLiteral("latex_coches_retenues"));
    });
    QFile f(chemin(QStringLiteral("second.tex")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tex = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(tex.contains(QStringLiteral("\\addplot[ybar interval,"))) << tex.toStdString();
}

// Files the user protected against writing (chmod 444): no save of the program replaces them,
// each says why, and the document keeps its modified mark.
TEST_F(ExportsFenetre, NoSaveReplacesAFileTheUserProtected)
{
    const QString natif = exemple(QStringLiteral("ChargeRC.mw3"));
    ASSERT_FALSE(natif.isEmpty());
    ouvre(natif);
    ASSERT_EQ(NomFichierDonnees, natif);
    const QString xml = chemin(QStringLiteral("ChargeRC.mxml"));
    const QString csv = chemin(QStringLiteral("export.csv"));
    const QString tex = chemin(QStringLiteral("export.tex"));
    const QString pdf = chemin(QStringLiteral("rapport.pdf"));
    for (const QString &n : {xml, csv, tex, pdf})
        ecrit(n, "à moi");
    QMap<QString, QByteArray> avant;
    for (const QString &n : {natif, xml, csv, tex, pdf}) {
        avant[n] = contenu(n);
        protege(n, true);
    }
    auto refus = [](const QString &n) {
        return std::vector<QString>{constmes::erFichierProtege.arg(QDir::toNativeSeparators(n))};
    };
    dialogues->defaut = TreponseDialogue::Oui; // "Remplacer ... ?": yes

    ModifFichier = true;
    fenetre->FileSaveItem->trigger(); // Ctrl+S, the native writer
    EXPECT_EQ(messages(), refus(natif));
    EXPECT_TRUE(ModifFichier);
    NomFichierDonnees = xml;
    fenetre->FileSaveItem->trigger(); // the XML writer
    EXPECT_EQ(messages(), refus(xml));
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(NomFichierDonnees, xml);
    RepondNomFichier(QStringLiteral("Sauvegarde au format CSV"), QStringLiteral(".csv"), chemin(QStringLiteral("export")));
    fenetre->SaveCSVItem->trigger();
    EXPECT_EQ(messages(), refus(csv));
    ExporteLatexParLeMenu(*fenetre, chemin(QStringLiteral("export")));
    EXPECT_EQ(messages(), refus(tex));
    rapportPdf(chemin(QStringLiteral("rapport")));
    EXPECT_EQ(messages(), refus(pdf));

    for (const QString &n : {natif, xml, csv, tex, pdf}) {
        EXPECT_EQ(contenu(n), avant[n]) << n.toStdString();
        EXPECT_FALSE(QFileInfo(n).isWritable() && QFileInfo(n).permission(QFileDevice::WriteOwner)) << n.toStdString();
        protege(n, false);
    }
    // Nothing of the refused LaTeX export is left: no side file, no temporary.
    const QStringList restes = QDir(dossier->path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(restes, (QStringList{QStringLiteral("ChargeRC.mw3"), QStringLiteral("ChargeRC.mxml"),
                                   QStringLiteral("export.csv"), QStringLiteral("export.tex"),
                                   QStringLiteral("rapport.pdf")}));
}

// The PDF report's graph bears the title that its LaTeX picture has, above it.
TEST_F(ExportsFenetre, TheReportsGraphHasTheTitleOfItsLatexPicture)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    ASSERT_EQ(NbrePages, 1);
    const QString titre = pages[1]->TitrePage();
    ASSERT_FALSE(titre.trimmed().isEmpty());
    ExporteLatexParLeMenu(*fenetre, chemin(QStringLiteral("pendule")));
    QFile f(chemin(QStringLiteral("pendule.tex")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral(",title={") + TexteUtilisateurLatex(titre) + u'}'));
    QString avantImage;
    bool gras = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TPrintPdfForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->GrandeursCB->setChecked(false);
        form->ModeleVariabCB->setChecked(false);
        form->TestBtnClick();
        const QTextDocument &doc = *form->Editor->document();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.text() == QString(QChar::ObjectReplacementCharacter)) {
                if (const QTextBlock titre = b.previous(); titre.isValid() && !titre.begin().atEnd()) {
                    avantImage = titre.text();
                    gras = titre.begin().fragment().charFormat().fontWeight() == QFont::Bold;
                }
                break;
            }
        FenetreDemarree::capture(form, QStringLiteral("rapport_pdf_titre"));
        form->reject();
    });
    fenetre->PrintPdfItem->trigger();
    EXPECT_EQ(avantImage, titre);
    EXPECT_TRUE(gras);
}

// Every save and export of the program into a folder that is not there: nothing written,
// and the message names the file that could not be written.
TEST_F(ExportsFenetre, EveryWriteErrorNamesItsFile)
{
    TgrapheVariab *variab = penduleEtSesGraphes();
    ASSERT_EQ(NbrePages, 1);
    ASSERT_NE(OngletStat, nullptr);
    ASSERT_NE(FGrapheFFT, nullptr);
    ASSERT_NE(variab, nullptr);
    const auto absent = [this](const char *nom) { return chemin(QStringLiteral("absent/") + QLatin1String(nom)); };
    const auto sauve = [this](const QString &nom) {
        NomFichierDonnees = nom;
        ModifFichier = true;
        fenetre->FileSaveItem->trigger();
    };
    const auto image = [&](const QString &titre, const std::function<void()> &enregistre) {
        return [&absent, titre, enregistre] {
            RepondNomFichier(titre, QStringLiteral(".png"), absent("graphe"));
            enregistre();
        };
    };
    const struct
    {
        QString fichier;
        std::function<void()> ecrit;
    } cas[] = {
        {absent("Pendule.mw3"), [&] { sauve(absent("Pendule.mw3")); }},
        {absent("Pendule.mxml"), [&] { sauve(absent("Pendule.mxml")); }},
        {absent("export.csv"),
         [&] {
             RepondNomFichier(QStringLiteral("Sauvegarde au format CSV"), QStringLiteral(".csv"), absent("export"));
             fenetre->SaveCSVItem->trigger();
         }},
        // The graph's side file, written first, is the one that fails.
        {absent("export-[A-Za-z0-9]{6}V0.txt"), [&] { ExporteLatexParLeMenu(*fenetre, absent("export")); }},
        {absent("rapport.pdf"), [&] { rapportPdf(absent("rapport")); }},
        {absent("graphe.png"), image(constmes::SauvegardeGraphe, [&] { variab->onglet->SaveGraphItem->trigger(); })},
        {absent("graphe.png"), image(constmes::SauvegardeGrapheFourier, [] { FGrapheFFT->SaveGraphItemClick(); })},
        {absent("graphe.png"), image(constmes::TitreSauvegardeStat, [] { OngletStat->SaveGrapheStatItem->trigger(); })},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.fichier.toStdString());
        messages();
        c.ecrit();
        const std::vector<QString> m = messages();
        ASSERT_EQ(m.size(), 1u);
        const QString attendu = QStringLiteral("Erreur d'écriture du fichier ")
                                + QRegularExpression::escape(QDir::toNativeSeparators(c.fichier)).replace(
                                    QStringLiteral("\\[A\\-Za\\-z0\\-9\\]\\{6\\}"), QStringLiteral("[A-Za-z0-9]{6}"));
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(attendu)).match(m[0]).hasMatch()) << m[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(chemin(QStringLiteral("absent"))));
}

// "Enregistrer graphe" of the variables, Fourier and statistics graphs: a picture that cannot
// be written whole leaves the older one as it was and says so; one written reads back.
TEST_F(ExportsFenetre, PictureSavesReportTheirFailureAndKeepTheOlderPicture)
{
    TgrapheVariab *variab = penduleEtSesGraphes();
    ASSERT_EQ(NbrePages, 1);
    ASSERT_NE(OngletStat, nullptr);
    ASSERT_NE(FGrapheFFT, nullptr);
    ASSERT_NE(variab, nullptr);
    const struct
    {
        QString titre;
        std::function<void()> enregistre;
    } graphes[] = {
        {constmes::SauvegardeGraphe, [&] { variab->onglet->SaveGraphItem->trigger(); }},
        {constmes::SauvegardeGrapheFourier, [] { FGrapheFFT->SaveGraphItemClick(); }},
        {constmes::TitreSauvegardeStat, [] { OngletStat->SaveGrapheStatItem->trigger(); }},
    };
    const QString png = chemin(QStringLiteral("graphe.png"));
    for (const auto &g : graphes) {
        SCOPED_TRACE(g.titre.toStdString());
        ecrit(png, "image plus ancienne");
        {
            const TgardeSyncFichier plein(disquePlein);
            RepondNomFichier(g.titre, QStringLiteral(".png"), chemin(QStringLiteral("graphe")));
            g.enregistre();
        }
        EXPECT_EQ(messages(), std::vector<QString>{constmes::EcritureFichier(png)});
        EXPECT_EQ(contenu(png), "image plus ancienne");
        protege(png, true);
        RepondNomFichier(g.titre, QStringLiteral(".png"), chemin(QStringLiteral("graphe")));
        g.enregistre();
        EXPECT_EQ(messages(), std::vector<QString>{constmes::erFichierProtege.arg(QDir::toNativeSeparators(png))});
        EXPECT_EQ(contenu(png), "image plus ancienne");
        protege(png, false);
        // A folder that is not there: nothing written, and said.
        RepondNomFichier(g.titre, QStringLiteral(".png"), chemin(QStringLiteral("absent/graphe")));
        g.enregistre();
        EXPECT_EQ(messages(), std::vector<QString>{constmes::EcritureFichier(chemin(QStringLiteral("absent/graphe.png")))});
        RepondNomFichier(g.titre, QStringLiteral(".png"), chemin(QStringLiteral("graphe")));
        g.enregistre();
        EXPECT_TRUE(messages().empty());
        EXPECT_FALSE(QImage(png).isNull());
    }
    const QStringList restes = QDir(dossier->path()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(restes.isEmpty()) << restes.join(u' ').toStdString();
}

// The statistics a LaTeX export of the statistics graph prints: the "Moyenne" row of its table.
QString moyenneExportee(const QString &tex)
{
    const qsizetype debut = tex.lastIndexOf(QStringLiteral("Moyenne"));
    return debut < 0 ? QString() : tex.mid(debut, tex.indexOf(QStringLiteral("\\\\"), debut) - debut);
}

// The "Moyenne" row the tab shows, once shown.
QString moyenneOnglet(TFMesurielMain &fenetre)
{
    fenetre.WindowTab->setCurrentWidget(fenetre.StatTab);
    fenetre.PaintBoxStat->PeintHorsEcran();
    const TgrilleStat &g = *OngletStat->grilleStat;
    for (int l = 0; l < g.Lignes(); ++l)
        if (g.Cellule(l, 0).startsWith(QStringLiteral("Moyenne")))
            return g.Cellule(l, 1);
    return QString();
}

} // namespace

namespace {

class ExportsStatistique : public ExportsFenetre
{
protected:
    QString exporte(const QString &nom)
    {
        ExporteLatexParLeMenu(*fenetre, chemin(nom), [](TLatexDlg &d) { d.GrapheStatCB->setChecked(true); });
        QFile f(chemin(nom + QStringLiteral(".tex")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The pictures of the PDF report built by "Test" in the report window, in their order.
    std::vector<QImage> imagesRapport()
    {
        std::vector<QImage> images;
        QTimer::singleShot(0, [&images] {
            auto *form = qobject_cast<TPrintPdfForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->TestBtnClick();
            const QTextDocument &d = *form->Editor->document();
            for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (const QTextImageFormat f = it.fragment().charFormat().toImageFormat(); f.isValid())
                        images.push_back(d.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>());
            form->reject();
        });
        fenetre->PrintPdfItem->trigger();
        return images;
    }
};

// The export computes the statistics from the data now: after another document was opened,
// and after the data were edited, with the tab left hidden since.
TEST_F(ExportsStatistique, AnExportPrintsTheStatisticsOfTheDataNow)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    const QString premier = moyenneOnglet(*fenetre);
    ASSERT_FALSE(premier.isEmpty());
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    EXPECT_TRUE(moyenneExportee(exporte(QStringLiteral("pendule"))).contains(premier));

    ouvre(exemple(QStringLiteral("ChuteLibre.mw3")));
    ASSERT_NE(fenetre->WindowTab->currentWidget(), fenetre->StatTab);
    const QString tex = exporte(QStringLiteral("chute"));
    EXPECT_TRUE(tex.contains(QStringLiteral("\\addplot[ybar interval,"))) << tex.toStdString();
    const QString exportee = moyenneExportee(tex);
    EXPECT_FALSE(exportee.contains(premier)) << exportee.toStdString();

    // The values of the quantity shown doubled behind the hidden tab.
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    ASSERT_EQ(grandeurs[IndexStat]->fonct.genreC, g_experimentale);
    for (double &v : *PageCourante()->ValeurVar[std::size_t(IndexStat)])
        v *= 2;
    WMMesMaj(TtypeMaj::ValeursModifiees);
    const QString apres = moyenneExportee(exporte(QStringLiteral("chute2")));
    EXPECT_NE(apres, exportee);
    EXPECT_TRUE(apres.contains(moyenneOnglet(*fenetre))) << apres.toStdString();
}

// The LaTeX export's statistics graph names its ordinate as the tab does: "N", the counts of
// the classes, not nothing for the data points drawn at its foot.
TEST_F(ExportsStatistique, TheStatisticsOrdinateIsNamedAsOnTheTab)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    const QString tex = exporte(QStringLiteral("pendule"));
    const qsizetype axe = tex.lastIndexOf(QStringLiteral("\\begin{axis}["));
    ASSERT_GE(axe, 0) << tex.toStdString();
    const QString entete = tex.mid(axe, tex.indexOf(QStringLiteral("\n]\n"), axe) - axe);
    EXPECT_TRUE(entete.contains(QStringLiteral(",xlabel={theta/\\si{rad}}"))) << entete.toStdString();
    EXPECT_TRUE(entete.contains(QStringLiteral(",ylabel={N}"))) << entete.toStdString();
}

// The statistics picture of the PDF report has the proportions of the tab's graph, whether
// the tab was shown before or not.
TEST_F(ExportsStatistique, TheReportsHistogramHasTheTabsProportions)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    ASSERT_NE(fenetre->WindowTab->currentWidget(), fenetre->StatTab);
    const std::vector<QImage> avant = imagesRapport();
    ASSERT_FALSE(avant.empty());
    fenetre->WindowTab->setCurrentWidget(fenetre->StatTab);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    const std::vector<QImage> apres = imagesRapport();
    ASSERT_FALSE(apres.empty());
    // The graph is the last picture; its height follows the box the tab lays out.
    EXPECT_EQ(avant.back().width(), apres.back().width());
    EXPECT_NEAR(avant.back().height(), apres.back().height(), apres.back().height() / 50);
    EXPECT_LT(avant.back().height(), avant.back().width());
}

// A report that runs to three pages (the pendulum with a memo of 60 more lines, every part
// ticked), headings moved to the next page: the pages as the PDF prints them keep the two
// statistics tables below the histogram, every line of them laid out on a page.
TEST_F(ExportsStatistique, AReportOfThreePagesKeepsTheStatisticsTables)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    for (int i = 1; i <= 60; ++i)
        FValeurs->Memo->appendPlainText(QStringLiteral("'mesure %1 : période relevée au chronomètre").arg(i));
    const QString nom = chemin(QStringLiteral("rapport"));
    std::unique_ptr<QTextDocument> pages;
    QStringList sansLigne;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TPrintPdfForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        for (QCheckBox *b : {form->GrandeursCB, form->GrapheVariabCB, form->GrapheFourierCB, form->GrapheStatCB})
            b->setChecked(true);
        QTest::mouseClick(form->TestBtn, Qt::LeftButton);
        // The pages of the PDF: the editor's report laid out on A4, as the save does, then
        // drawn at once with the lines laid out as they stand: none may be missing.
        pages.reset(form->Editor->document()->clone());
        MetEnPagesRapport(*pages);
        for (QTextBlock b = pages->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty() && b.layout()->lineCount() == 0)
                sansLigne.append(b.text());
        RepondNomFichier(QStringLiteral("Sauvegarde au format PDF"), QStringLiteral(".pdf"), nom);
        QTest::mouseClick(form->PdfBtn, Qt::LeftButton);
    });
    fenetre->PrintPdfItem->trigger();
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(sansLigne.isEmpty()) << sansLigne.join(u'|').toStdString();
    ASSERT_EQ(pages->pageCount(), 3);
    const double hauteur = pages->pageSize().height();
    QStringList tables;
    bool statistique = false;
    for (QTextBlock b = pages->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty())
            continue;
        const QRectF r = pages->documentLayout()->blockBoundingRect(b);
        EXPECT_GT(r.height(), 0) << b.text().toStdString();
        EXPECT_LT(r.bottom(), 3 * hauteur) << b.text().toStdString();
        if (b.text() == QStringLiteral("Statistique"))
            statistique = true;
        else if (statistique && b.text() != QString(QChar::ObjectReplacementCharacter))
            tables.append(b.text().section(u'\t', 0, 0).trimmed());
    }
    EXPECT_TRUE(tables.contains(QStringLiteral("Moyenne"))) << tables.join(u'|').toStdString();
    EXPECT_GT(tables.size(), 10) << tables.join(u'|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(nom + QStringLiteral(".pdf")));
    const QString vue = QStringLiteral(MESURIEL_CAPTURES "/rapport_trois_pages.pdf"); // for a look
    QFile::remove(vue);
    QFile::copy(nom + QStringLiteral(".pdf"), vue);
}

// The statistics part of a report laid out on its pages: each row's fields, the text of each
// with its extent across the page, in reading order; a field is a table's cell, or the text
// between the TABs of a line.
struct TchampRapport
{
    QString texte;
    double gauche = 0, droite = 0;
};
std::vector<std::vector<TchampRapport>> rangeesStatistique(QTextDocument &pages)
{
    std::map<long, std::vector<TchampRapport>> rangees;
    bool statistique = false;
    for (QTextBlock b = pages.begin(); b.isValid(); b = b.next()) {
        const QString texte = b.text();
        if (texte == QStringLiteral("Statistique"))
            statistique = true;
        if (!statistique || texte.isEmpty() || texte == QString(QChar::ObjectReplacementCharacter))
            continue;
        const QRectF r = pages.documentLayout()->blockBoundingRect(b);
        const QTextLayout &l = *b.layout();
        for (int i = 0; i < l.lineCount(); ++i) {
            const QTextLine ligne = l.lineAt(i);
            std::vector<TchampRapport> &rangee = rangees[std::lround(r.top() + ligne.y() + ligne.height() / 2)];
            for (int debut = ligne.textStart(); debut < ligne.textStart() + ligne.textLength();) {
                int fin = debut;
                while (fin < ligne.textStart() + ligne.textLength() && texte[fin] != u'\t')
                    ++fin;
                if (fin > debut)
                    rangee.push_back({texte.mid(debut, fin - debut), r.left() + ligne.cursorToX(debut),
                                      r.left() + ligne.cursorToX(fin)});
                debut = fin + 1;
            }
        }
    }
    std::vector<std::vector<TchampRapport>> r;
    for (auto &[y, rangee] : rangees) {
        std::ranges::sort(rangee, {}, &TchampRapport::gauche);
        r.push_back(std::move(rangee));
    }
    return r;
}

// The statistics tables of the PDF report as its pages print them: each row's fields set
// apart by a clear space, a characteristic before its value ("mini" then "-245 mrad"), a
// header beside the next ("Mini (rad)", "Maxi (rad)").
TEST_F(ExportsStatistique, TheReportsStatisticsTablesKeepTheirColumnsApart)
{
    ouvre(exemple(QStringLiteral("Pendule.mw3")));
    std::unique_ptr<QTextDocument> pages;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TPrintPdfForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->GrapheStatCB->setChecked(true);
        form->TestBtnClick();
        pages.reset(form->Editor->document()->clone());
        MetEnPagesRapport(*pages);
        form->reject();
    });
    fenetre->PrintPdfItem->trigger();
    ASSERT_NE(pages, nullptr);
    const double espace = 2 * QFontMetricsF(pages->defaultFont()).averageCharWidth();
    const std::vector<std::vector<TchampRapport>> rangees = rangeesStatistique(*pages);
    int avecValeur = 0;
    bool entetes = false;
    for (const auto &rangee : rangees) {
        QStringList textes;
        for (const TchampRapport &c : rangee)
            textes << c.texte;
        SCOPED_TRACE(textes.join(u'|').toStdString());
        for (std::size_t k = 1; k < rangee.size(); ++k)
            EXPECT_GE(rangee[k].gauche - rangee[k - 1].droite, espace);
        avecValeur += rangee.size() >= 2 ? 1 : 0;
        entetes = entetes || (textes.size() >= 2 && textes[0].startsWith(QStringLiteral("Mini")));
    }
    EXPECT_GE(avecValeur, 10);
    EXPECT_TRUE(entetes);
}

} // namespace
