// The LaTeX export with the variables graph's picture: the graph scaled by a painting, its
// curves in side files beside the document, and the whole compiled as written by pdflatex when
// it is installed with pgfplots, babel-french and siunitx.
#include "files/latexDocument.h"

#include "files/latex.h"
#include "graph/graphker.h"
#include "graph/graphkerEquivalence.h"
#include "graph/graphkerPainter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace {

bool PdflatexComplet()
{
    if (QStandardPaths::findExecutable(u"pdflatex"_s).isEmpty() || QStandardPaths::findExecutable(u"kpsewhich"_s).isEmpty())
        return false;
    QProcess kpse;
    kpse.start(u"kpsewhich"_s, {u"pgfplots.sty"_s, u"siunitx.sty"_s, u"french.ldf"_s, u"mathtools.sty"_s});
    return kpse.waitForFinished(30000)
           && QString::fromLocal8Bit(kpse.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size() == 4;
}

class LatexGraphe : public LatexTest
{
protected:
    void TearDown() override
    {
        g.Reset();
        LatexTest::TearDown();
    }
    void Peint()
    {
        TailleFenetreGraphe = QPointF(800, 600);
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        TcanvasPainter c(p);
        g.grapheOK = true;
        g.Draw(c, QSizeF(800, 600));
    }
    TgrapheMes g{nullptr};
};

TEST_F(LatexGraphe, DocumentWithItsGraphCompiles)
{
    const CodeGrandeur t = Exp(u"t"_s, Variable, u"temps"_s);
    const CodeGrandeur x = Exp(u"x"_s, Variable, u"position_1"_s);
    const CodeGrandeur y = Exp(u"θ"_s);
    grandeurs[t]->setNomUnite(u"s"_s);
    grandeurs[x]->setNomUnite(u"m"_s);
    grandeurs[y]->setNomUnite(u"rad"_s);
    Calculee(u"v"_s, u"DIFF(x,t)"_s);
    memo.lignes = {u"'Chute d'une bille {essai #1}"_s, u"v=DIFF(x,t)"_s};
    int pos = 0, lon = 0;
    ASSERT_TRUE(Modeles[1]->compileM(u"x(t)=2*t+1"_s, pos, lon));
    NbreModele = 1;
    ASSERT_TRUE(NouvellePage());
    Tpage &p = *pages[pageCourante];
    p.CommentaireP = u"série_1 à 20 °C"_s;
    p.SetNmes(300);
    for (int i = 0; i < 300; ++i) {
        (*p.ValeurVar[t])[i] = i * 0.01;
        (*p.ValeurVar[x])[i] = i == 7 ? std::nan("") : 2 * i * 0.01 + 1 + 0.05 * std::sin(i * 0.3);
        (*p.ValeurVar[y])[i] = std::cos(i * 0.05);
    }
    auto c1 = g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[x], 1, 300, grandeurs[t], grandeurs[x], pageCourante);
    c1->trace = {trLigne};
    c1->IndexModele = 1;
    auto c2 = g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[y], 2, 300, grandeurs[t], grandeurs[y], pageCourante);
    c2->trace = {trPoint};
    c2->Motif = mCerclePlein;
    auto c3 = g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[x], 1, 40, grandeurs[t], grandeurs[x], pageCourante);
    c3->Motif = mIncert;
    c3->incertX = std::make_shared<TVecteur>(300, 0.002);
    c3->incertY = std::make_shared<TVecteur>(300, 0.02);
    g.OptionGraphe.inclut(OgQuadrillage);
    Peint();
    // A marked point with its reminder lines, and one with its tangent and slope.
    g.Equivalences[pageCourante].push_back(std::make_shared<Tequivalence>(1.5, 1.2, 2, &g));
    auto tangente = std::make_shared<Tequivalence>(0.5, 1.4, 2, &g);
    tangente->LigneRappel = lrTangente;
    g.Equivalences[pageCourante].push_back(tangente);

    TcontexteLatex contexte;
    contexte.aujourdhui = [] { return QDate(2024, 5, 3); };
    contexte.grapheVariab = [this](const QString &nom, QChar suffixe) { g.VersLatex(nom, suffixe); };
    const QString nom = chemin(u"Compte rendu.tex"_s);
    ExporteLatex(nom, TchoixLatex{}, contexte);
    for (const QString &cote : {u"Compte-0020renduV0.txt"_s, u"Compte-0020renduV1.txt"_s, u"Compte-0020renduV2.txt"_s}) {
        EXPECT_TRUE(QFileInfo::exists(chemin(cote))) << cote.toStdString();
        EXPECT_EQ(ListeLatex.filter(u" {"_s + cote + u"};"_s).size(), 1) << cote.toStdString();
    }
    EXPECT_EQ(ListeLatex.filter(u"\\begin{axis}["_s).size(), 2);

    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    f.close();
    QProcess latex;
    latex.setWorkingDirectory(dossier.path());
    latex.start(u"pdflatex"_s, {u"-no-shell-escape"_s, u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, QFileInfo(nom).fileName()});
    ASSERT_TRUE(latex.waitForFinished(240000));
    const QString sortie = QString::fromLocal8Bit(latex.readAllStandardOutput());
    EXPECT_EQ(latex.exitCode(), 0) << texte.toStdString() << "\n" << sortie.right(3000).toStdString();
    EXPECT_TRUE(sortie.contains(u"Output written on"_s)) << sortie.right(3000).toStdString();
    // To look at it: the document and its picture kept in $MESURIEL_PNG.
    if (const QString garde = qEnvironmentVariable("MESURIEL_PNG"); !garde.isEmpty())
        for (const QString &n : QDir(dossier.path()).entryList(QDir::Files))
            QFile::copy(dossier.filePath(n), QDir(garde).filePath(n));
}

// Axis labels whose names and units hold characters LaTeX reads as commands or cannot set, a
// page title that would write a file, a tangent's slope, and an export name with a quote:
// the side files have names pgfplots opens, and the document compiles without running anything.
TEST_F(LatexGraphe, HostileLabelsAndExportNameCompile)
{
    const QString ouvre = u"\\immediate\\openout5=ouvert.tex\\immediate\\closeout5"_s;
    const CodeGrandeur t = Exp(u"t_{1}$"_s);
    const CodeGrandeur u = Exp(u"U\\input{secret}"_s);
    LitUniteSaisie(*grandeurs[t], u"kΩ"_s);
    LitUniteSaisie(*grandeurs[u], ouvre);
    ASSERT_TRUE(NouvellePage());
    Tpage &p = *pages[pageCourante];
    p.CommentaireP = u"≈ 3\u202F000 → ∞ "_s + ouvre;
    p.SetNmes(20);
    for (int i = 0; i < 20; ++i) {
        (*p.ValeurVar[t])[i] = i * 1000.0;
        (*p.ValeurVar[u])[i] = 0.5 * i;
    }
    g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[u], 1, 20, grandeurs[t], grandeurs[u], pageCourante)->trace = {trPoint};
    Peint();
    auto tangente = std::make_shared<Tequivalence>(5000, 2.5, 0.0005, &g);
    tangente->LigneRappel = lrTangente;
    g.Equivalences[pageCourante].push_back(tangente);
    {
        QFile secret(chemin(u"secret.tex"_s));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("\\immediate\\openout7=lu.tex\\immediate\\closeout7\n");
    }
    TcontexteLatex contexte;
    contexte.aujourdhui = [] { return QDate(2024, 5, 3); };
    contexte.grapheVariab = [this](const QString &nom, QChar suffixe) { g.VersLatex(nom, suffixe); };
    ExporteLatex(chemin(u"l'été \"q\".tex"_s), TchoixLatex{}, contexte);
    const QString cote = u"l-0027-00E9t-00E9-0020-0022q-0022V0.txt"_s;
    EXPECT_TRUE(QFileInfo::exists(chemin(cote)));
    EXPECT_EQ(ListeLatex.filter(u" {"_s + cote + u"};"_s).size(), 1);
    const QString lignes = ListeLatex.join(u'\n');
    EXPECT_FALSE(lignes.contains(u"\\input{"_s) || lignes.contains(u"\\immediate"_s)) << lignes.toStdString();
    // kΩ inside \\si, never text math there.
    EXPECT_TRUE(lignes.contains(u"\\Omega"_s) && !lignes.contains(u"$\\Omega$"_s)) << lignes.toStdString();

    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    // pdflatex itself takes no quote in the name it is given: the document under a plain name,
    // its side files under theirs.
    ASSERT_TRUE(QFile::copy(chemin(u"l'été \"q\".tex"_s), chemin(u"rapport.tex"_s)));
    QProcess latex;
    latex.setWorkingDirectory(dossier.path());
    latex.start(u"pdflatex"_s, {u"-no-shell-escape"_s, u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, u"rapport.tex"_s});
    ASSERT_TRUE(latex.waitForFinished(240000));
    const QString sortie = QString::fromLocal8Bit(latex.readAllStandardOutput());
    EXPECT_EQ(latex.exitCode(), 0) << lignes.toStdString() << "\n" << sortie.right(3000).toStdString();
    EXPECT_TRUE(sortie.contains(u"Output written on"_s)) << sortie.right(3000).toStdString();
    EXPECT_FALSE(QFileInfo::exists(chemin(u"lu.tex"_s)));
    EXPECT_FALSE(QFileInfo::exists(chemin(u"ouvert.tex"_s)));
}

} // namespace
