// The PDF report: the grid laid out as text, the report built in a text document, and the
// window offscreen without exec(): its boxes and their preferences, which boxes the document
// shows, and the file written through the shared file-name dialog (answered once it is open).
#include "impression_fixture.h"

#include "files/printPdfU.h"
#include "files/rapportPdf.h"
#include "reponseNomFichier.h"
#include "numerics/constmes.h"

#include <QCheckBox>
#include <QClipboard>
#include <QTest>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolBar>

#include <cmath>
#include <functional>

namespace {

std::unique_ptr<QStandardItemModel> Grille(const std::vector<QStringList> &lignes)
{
    auto g = std::make_unique<QStandardItemModel>(int(lignes.size()), int(lignes.empty() ? 0 : lignes[0].size()));
    for (int l = 0; l < int(lignes.size()); ++l)
        for (int c = 0; c < int(lignes[std::size_t(l)].size()); ++c)
            g->setItem(l, c, new QStandardItem(lignes[std::size_t(l)][c]));
    return g;
}

QImage Image(int largeur, int hauteur, QColor couleur)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(couleur);
    return image;
}

// One block of the report: its text, and for a heading its look.
struct Tbloc
{
    QString texte;
    bool titre = false; // bold, 14 points, centred
    bool operator==(const Tbloc &) const = default;
};
void PrintTo(const Tbloc &b, std::ostream *os) { *os << (b.titre ? "# " : "") << b.texte.toStdString(); }

std::vector<Tbloc> Blocs(const QTextDocument &doc)
{
    std::vector<Tbloc> blocs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b == doc.lastBlock() && b.text().isEmpty())
            break; // the line the last line break opened
        const QTextCharFormat c = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
        const bool gras = c.fontWeight() == QFont::Bold;
        const bool grand = c.fontPointSize() == 14;
        const bool centre = b.blockFormat().alignment() == Qt::AlignHCenter;
        EXPECT_TRUE(gras == grand && grand == centre) << b.text().toStdString();
        if (!centre) {
            EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << b.text().toStdString();
        }
        const QString texte = b.text() == QString(QChar::ObjectReplacementCharacter) ? u"[image]"_s : b.text();
        blocs.push_back({texte, gras});
    }
    return blocs;
}

TEST(GrilleEnTexte, ATabCountsForFiveCharacters)
{
    // Column 0: longest 17 characters, w = 1 + 17 div 5 = 4; a 12-character cell gets
    // 4 - 2 = 2 TABs, a 17-character one 4 - 3 = 1, an empty one 4. Column 1: longest 4, w = 1.
    const QString c17 = u"abcdefghijklmnopq"_s, c12 = u"123456789012"_s;
    const auto g = Grille({{c17, u"mmmm"_s}, {c12, u"é"_s}, {QString(), u""_s}, {u"12345"_s, u"x"_s}});
    EXPECT_EQ(GrilleEnTexte(TgrilleModele(*g)), (QStringList{c17 + u"\t"_s + u"mmmm\t"_s, c12 + u"\t\t"_s + u"é\t"_s,
                                              u"\t\t\t\t\t"_s, u"12345\t\t\t"_s + u"x\t"_s}));
    const QStandardItemModel vide(0, 3);
    EXPECT_TRUE(GrilleEnTexte(TgrilleModele(vide)).isEmpty());
}

class RapportTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        SaveAsForm = &nom;
        contexte.imageVariab = [](int) { return Image(800, 400, Qt::blue); };
    }
    void TearDown() override
    {
        SaveAsForm = nullptr;
        ImpressionTest::TearDown();
    }
    // The file-name dialog, once open, gets texte and OK (or Cancel when texte is empty).
    void Repond(const QString &texte) { RepondNomFichier(u"Sauvegarde au format PDF"_s, u".pdf"_s, texte); }
    // Every part exists: the model, the Fourier window and the statistics with their grids.
    void ToutExiste()
    {
        Modele();
        contexte.modeleDefini = true;
        contexte.imageFourier = [](int) { return Image(600, 300, Qt::red); };
        contexte.imageStat = [](int) { return Image(400, 400, Qt::darkGreen); };
        statGrid = Grille({{u"Moyenne"_s, u"2,51 m"_s}, {u"Écart-type"_s, u"0,12 m"_s}});
        distGrid = Grille({{u"Classe"_s, u"Effectif"_s}, {u"[2,4 ; 2,6["_s, u"7"_s}});
        stat.emplace(*statGrid);
        dist.emplace(*distGrid);
        contexte.statGrid = &*stat;
        contexte.distGrid = &*dist;
    }
    static int Pages(const QByteArray &pdf)
    {
        return int(QString::fromLatin1(pdf).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)));
    }

    TSaveAsForm nom;
    std::unique_ptr<QStandardItemModel> statGrid, distGrid;
    std::optional<TgrilleModele> stat, dist;
};

TEST_F(RapportTest, HeadingsTextImagesAndGridsInOrder)
{
    ToutExiste();
    pages[2]->Active = false;
    QTextDocument doc;
    TchoixLatex choix;
    choix.modele = choix.grapheFourier = choix.grapheStat = true;
    ConstruitRapport(doc, choix, contexte);
    const std::vector<Tbloc> attendu{
        {u"Grandeurs"_s, true},
        {u"'chute libre"_s},
        {u"v=diff(x,t)"_s},
        {u"Modélisation"_s, true},
        {u"x(t)=a*t+b"_s},
        {u"N°1 essai 1"_s},
        {u"a = 1 m/s"_s},
        {u"b = 0,5 m"_s},
        {u"[image]"_s}, // the main graph: no heading
        {u"Fourier"_s, true},
        {u"[image]"_s},
        {u"Statistique"_s, true},
        {u"[image]"_s},
        // the grids as tables, each after an empty line, a block per cell
        {QString()},
        {u"Moyenne"_s},
        {u"2,51 m"_s},
        {u"Écart-type"_s},
        {u"0,12 m"_s},
        {QString()},
        {u"Classe"_s},
        {u"Effectif"_s},
        {u"[2,4 ; 2,6["_s},
        {u"7"_s},
    };
    EXPECT_EQ(Blocs(doc), attendu);

    // Images: 500 wide, the height in proportion, each its own resource.
    std::vector<QTextImageFormat> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.push_back(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(images.size(), 3u);
    const std::pair<double, QColor> tailles[] = {{250, Qt::blue}, {250, Qt::red}, {500, Qt::darkGreen}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i].width(), 500);
        EXPECT_EQ(images[i].height(), tailles[i].first);
        const QImage ressource = doc.resource(QTextDocument::ImageResource, QUrl(images[i].name())).value<QImage>();
        EXPECT_EQ(ressource.pixelColor(0, 0), tailles[i].second);
    }
    EXPECT_FALSE(QFile::exists(NomFichierBitmap)); // no scratch picture

    // Built again: the same report, not a second one after the first.
    ConstruitRapport(doc, choix, contexte);
    EXPECT_EQ(Blocs(doc), attendu);
}

TEST_F(RapportTest, ImageHeightIsRoundedAndAPartNotOfferedIsLeftOut)
{
    contexte.imageVariab = [](int) { return Image(1000, 333, Qt::blue); }; // 166.5: to the even 166
    contexte.imageFourier = {};                                      // no Fourier window
    TexteModele = {u"x(t)=a*t+b"_s};                                  // no model panel nor model
    QTextDocument doc;
    TchoixLatex choix;
    choix.grandeurs = false;
    choix.modele = choix.grapheFourier = choix.grapheStat = true;
    ConstruitRapport(doc, choix, contexte);
    EXPECT_EQ(Blocs(doc), (std::vector<Tbloc>{{u"[image]"_s}}));
    const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
    ASSERT_TRUE(f.isImageFormat());
    EXPECT_EQ(f.toImageFormat().height(), 166);
    contexte.imageVariab = [](int) { return Image(1000, 335, Qt::blue); }; // 167.5: to the even 168
    ConstruitRapport(doc, choix, contexte);
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().toImageFormat().height(), 168);
}

// The variables graph under the title its LaTeX picture has; a graph without data has neither.
TEST_F(RapportTest, TheGraphHasTheTitleOfItsLatexPicture)
{
    contexte.titreVariab = [] { return u"N°1 chute libre"_s; };
    QTextDocument doc;
    TchoixLatex choix;
    choix.grandeurs = choix.modele = false;
    ConstruitRapport(doc, choix, contexte);
    EXPECT_EQ(Blocs(doc), (std::vector<Tbloc>{{u"N°1 chute libre"_s, true}, {u"[image]"_s}}));
    contexte.imageVariab = [](int) { return QImage(); };
    ConstruitRapport(doc, choix, contexte);
    EXPECT_TRUE(Blocs(doc).empty());
}

// The page a block's first line lies on, once the report is laid out on its pages.
int PageDe(const QTextBlock &b)
{
    const QTextDocument &d = *b.document();
    double y = d.documentLayout()->blockBoundingRect(b).top();
    if (b.layout() != nullptr && b.layout()->lineCount() > 0)
        y += b.layout()->lineAt(0).y();
    return int(y / d.pageSize().height());
}

// A heading never ends a page: with more and more lines before it, the heading "Statistique"
// comes to the foot of the first page, and then starts the second one with its picture.
TEST_F(RapportTest, AHeadingStaysWithWhatFollowsIt)
{
    bool renvoye = false;
    for (int lignes = 1; lignes < 400 && !renvoye; ++lignes) {
        QTextDocument doc;
        QTextCursor c(&doc);
        AjouteLignesRapport(c, QStringList(lignes, u"ligne"_s));
        AjouteTitreRapport(c, u"Statistique"_s);
        AjouteImageRapport(c, Image(800, 400, Qt::darkGreen));
        MetEnPagesRapport(doc);
        const QTextBlock titre = doc.findBlockByNumber(lignes), image = titre.next();
        ASSERT_EQ(titre.text(), u"Statistique"_s);
        ASSERT_EQ(PageDe(titre), PageDe(image)) << lignes << " lines before";
        renvoye = PageDe(titre) == 1 && PageDe(titre.previous()) == 0;
    }
    EXPECT_TRUE(renvoye);
}

// A Fourier or statistics view with no data ("Pas de données") gives no picture: its part is
// left out, heading and grids with it; each graph is asked at the page's resolution.
TEST_F(RapportTest, ViewsWithoutDataAreLeftOutAndPicturesAreAskedAtPageResolution)
{
    ToutExiste();
    std::vector<int> largeurs;
    contexte.imageVariab = [&](int largeur) {
        largeurs.push_back(largeur);
        return Image(largeur, largeur / 2, Qt::blue);
    };
    contexte.imageFourier = [&](int largeur) {
        largeurs.push_back(largeur);
        return QImage();
    };
    contexte.imageStat = [&](int largeur) {
        largeurs.push_back(largeur);
        return QImage();
    };
    QTextDocument doc;
    TchoixLatex choix;
    choix.grandeurs = choix.modele = false;
    choix.grapheFourier = choix.grapheStat = true;
    ConstruitRapport(doc, choix, contexte);
    EXPECT_EQ(Blocs(doc), (std::vector<Tbloc>{{u"[image]"_s}}));
    const int pixels = int(std::lround(500.0 * 300 / QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
    EXPECT_EQ(PixelsImageRapport(), pixels);
    EXPECT_EQ(largeurs, (std::vector<int>{pixels, pixels, pixels}));
    const QTextImageFormat f = doc.begin().begin().fragment().charFormat().toImageFormat();
    EXPECT_EQ(f.width(), 500);
    EXPECT_EQ(f.height(), 250);
    // The PDF holds the picture at the pixels it was drawn at.
    const QString pdf = dossier.filePath(u"vide.pdf"_s);
    EcritRapportPdf(doc, pdf);
    QFile lu(pdf);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    EXPECT_TRUE(lu.readAll().contains("/Width " + QByteArray::number(pixels))) << pixels;
}

TEST_F(RapportTest, CaptionsPreferencesAndTheBoxesTheDocumentShows)
{
    TPrintPdfForm form(contexte);
    EXPECT_EQ(form.windowTitle(), u" vers PDF"_s);
    const std::pair<QCheckBox *, QString> cases[] = {
        {form.GrandeursCB, u"Expressions"_s},     {form.ModeleVariabCB, u"Modélisation"_s},
        {form.GrapheVariabCB, u"Graphe"_s},       {form.GrapheFourierCB, u"Graphe Fourier"_s},
        {form.GrapheStatCB, u"Statistique"_s},
    };
    for (const auto &[boite, texte] : cases) {
        EXPECT_EQ(boite->text(), texte);
        EXPECT_TRUE(boite->isChecked()) << texte.toStdString(); // no preferences yet
    }
    EXPECT_EQ(form.TestBtn->text(), u"Test"_s);
    EXPECT_EQ(form.PdfBtn->text(), u"PDF"_s);
    EXPECT_FALSE(form.Editor->tabChangesFocus());
    EXPECT_EQ(form.FormatToolBar1->actions().size(), 7);
    EXPECT_EQ(form.EditToolBar1->actions().size(), 5);

    // Nothing but the variables graph exists: the optional boxes are hidden, not unticked.
    form.show();
    EXPECT_FALSE(form.PdfBtn->isVisible());
    for (QCheckBox *b : {form.GrapheStatCB, form.GrapheFourierCB, form.ModeleVariabCB}) {
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
        EXPECT_TRUE(b->isChecked());
    }
    const TchoixLatex c = form.Choix();
    EXPECT_TRUE(c.grandeurs && c.grapheVariab && !c.modele && !c.grapheFourier && !c.grapheStat);
    form.hide();

    struct Cas
    {
        bool stat, fourier, panel, defini;
    };
    for (const Cas &cas : {Cas{true, false, false, false}, Cas{false, true, false, false}, Cas{false, false, true, false},
                           Cas{false, false, false, true}}) {
        TcontexteLatex x;
        if (cas.stat)
            x.imageStat = [](int) { return QImage(); };
        if (cas.fourier)
            x.imageFourier = [](int) { return QImage(); };
        x.panelModeleVisible = cas.panel;
        x.modeleDefini = cas.defini;
        TPrintPdfForm f(x);
        f.FormShow();
        EXPECT_EQ(!f.GrapheStatCB->isHidden(), cas.stat);
        EXPECT_EQ(!f.GrapheFourierCB->isHidden(), cas.fourier);
        EXPECT_EQ(!f.ModeleVariabCB->isHidden(), cas.panel || cas.defini);
    }
}

TEST_F(RapportTest, ChangingASharedBoxAsksForANewTest)
{
    ToutExiste();
    TPrintPdfForm form(contexte);
    form.show();
    for (QCheckBox *b : {form.GrandeursCB, form.ModeleVariabCB, form.GrapheVariabCB, form.GrapheFourierCB}) {
        form.TestBtnClick();
        EXPECT_TRUE(form.PdfBtn->isVisible());
        b->click();
        EXPECT_FALSE(form.PdfBtn->isVisible()) << b->text().toStdString();
    }
    form.TestBtnClick();
    form.GrapheStatCB->click();
    EXPECT_TRUE(form.PdfBtn->isVisible());
    EXPECT_FALSE(form.Editor->textCursor().hasSelection());
}

// "Test" builds the report again from the document: what the user typed, pasted or
// formatted in the editor since is replaced only once he said Yes to the question.
TEST_F(RapportTest, TestReplacesAChangedReportOnlyWhenTheUserSaysSo)
{
    TPrintPdfForm form(contexte);
    form.show();
    form.TestBtnClick();
    const QString rapport = form.Editor->toPlainText();
    ASSERT_TRUE(rapport.startsWith(u"Grandeurs"_s));
    form.TestBtnClick(); // nothing changed since: no question
    EXPECT_TRUE(dialogues.vus.empty());
    EXPECT_EQ(form.Editor->toPlainText(), rapport);

    QStringList lignes;
    for (int i = 1; i <= 150; ++i)
        lignes.append(u"ligne collée %1"_s.arg(i));
    const std::function<void()> changements[] = {
        [&] {
            QGuiApplication::clipboard()->setText(lignes.join(u'\n'));
            form.Editor->moveCursor(QTextCursor::End);
            form.Editor->paste();
        },
        [&] {
            form.Editor->setFocus();
            form.Editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(form.Editor, u"Conclusion : g = 9,8 m/s²"_s);
        },
        [&] {
            form.Editor->selectAll();
            form.FormatToolBar1->actions().at(1)->trigger(); // italic
        },
    };
    for (const auto &change : changements) {
        change();
        const QString edite = form.Editor->toHtml();
        ASSERT_NE(edite, QTextEdit().toHtml());
        dialogues.vus.clear();
        dialogues.reponses = {TreponseDialogue::Non};
        form.TestBtnClick();
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Question_);
        EXPECT_EQ(dialogues.vus[0].message, constmes::RemplacerRapportModifie);
        EXPECT_EQ(form.Editor->toHtml(), edite); // kept, as it was
        dialogues.reponses = {TreponseDialogue::Oui};
        form.TestBtnClick();
        EXPECT_EQ(dialogues.vus.size(), 2u);
        EXPECT_EQ(form.Editor->toPlainText(), rapport);
        EXPECT_FALSE(form.Editor->toPlainText().contains(u"ligne collée"_s));
    }
    Capture(form.grab().toImage(), u"rapport_pdf_test.png"_s);
}

TEST_F(RapportTest, PreferencesWrittenAtTheEndAreReadNextTime)
{
    {
        TPrintPdfForm form(contexte);
        form.GrandeursCB->setChecked(false);
        form.GrapheFourierCB->setChecked(false);
        form.GrapheStatCB->setChecked(false);
    }
    QFile f(NomFichierIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    for (const char *ligne : {"[PDF]", "Expression=0", "ModeleVar=1", "GrapheFFT=0", "GrapheVar=1", "GrapheStat=0"})
        EXPECT_TRUE(texte.contains(QString::fromLatin1(ligne))) << ligne << "\n" << texte.toStdString();
    TPrintPdfForm form(contexte);
    EXPECT_FALSE(form.GrandeursCB->isChecked());
    EXPECT_TRUE(form.ModeleVariabCB->isChecked());
    EXPECT_FALSE(form.GrapheFourierCB->isChecked());
    EXPECT_TRUE(form.GrapheVariabCB->isChecked());
    EXPECT_FALSE(form.GrapheStatCB->isChecked());
}

TEST_F(RapportTest, SavedReportIsAnA4PdfOfOnePage)
{
    ToutExiste();
    TPrintPdfForm form(contexte);
    form.show();
    form.TestBtnClick();
    QCoreApplication::processEvents();
    Capture(form.grab().toImage(), u"rapport_pdf.png"_s);
    Repond(u"rapport"_s);
    form.PdfBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.NomFichier(), dossier.filePath(u"rapport.pdf"_s));
    QFile f(form.NomFichier());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // A4: 210 × 297 mm, 595.28 × 841.89 points.
    const QRegularExpression boite(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"_s);
    const QRegularExpressionMatch m = boite.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, 210, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble() * 25.4 / 72, 297, 0.5);
    EXPECT_EQ(Pages(pdf), 2); // the report with its three graphs
    if (const QByteArray d = qgetenv("MESURIEL_CAPTURES"); !d.isEmpty())
        QFile::copy(form.NomFichier(), QString::fromLocal8Bit(d) + u"/rapport.pdf"_s);

    // A short report: one page.
    TPrintPdfForm court(contexte);
    for (QCheckBox *b : {court.GrapheVariabCB, court.GrapheFourierCB, court.GrapheStatCB})
        b->setChecked(false);
    court.TestBtnClick();
    Repond(u"court"_s);
    court.PdfBtnClick();
    QFile g(court.NomFichier());
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(Pages(g.readAll()), 1);
}

TEST_F(RapportTest, CancelOrAWriteErrorKeepsTheWindowOpen)
{
    TPrintPdfForm form(contexte);
    form.show();
    form.TestBtnClick();
    Repond(QString());
    form.PdfBtnClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(QDir(dossier.path()).entryList({u"*.pdf"_s}).isEmpty());
    EXPECT_TRUE(dialogues.vus.empty());

    Repond(u"absent/rapport"_s); // a folder that does not exist
    form.PdfBtnClick();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues.vus[0].message, u"Erreur d'écriture du fichier "_s + dossier.filePath(u"absent/rapport.pdf"_s));
    EXPECT_TRUE(form.NomFichier().isEmpty());
}

} // namespace
