// The LaTeX export with the variables graph's picture: the graph scaled by a painting, its
// curves in side files beside the document, and the whole compiled by pdflatex (siunitx lines
// uncommented, as the user does) when it is installed with pgfplots, babel-french and siunitx.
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
    for (const QString &cote : {u"CompterenduV0.txt"_s, u"CompterenduV1.txt"_s, u"CompterenduV2.txt"_s}) {
        EXPECT_TRUE(QFileInfo::exists(chemin(cote))) << cote.toStdString();
        EXPECT_EQ(ListeLatex.filter(u" {"_s + cote + u"};"_s).size(), 1) << cote.toStdString();
    }
    EXPECT_EQ(ListeLatex.filter(u"\\begin{axis}["_s).size(), 2);

    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString texte = QString::fromUtf8(f.readAll());
    f.close();
    texte.replace(u"%\\usepackage[locale=FR]{siunitx}"_s, u"\\usepackage[locale=FR]{siunitx}"_s);
    texte.replace(u"%\\sisetup{"_s, u"\\sisetup{"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte.toUtf8());
    f.close();
    QProcess latex;
    latex.setWorkingDirectory(dossier.path());
    latex.start(u"pdflatex"_s, {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, QFileInfo(nom).fileName()});
    ASSERT_TRUE(latex.waitForFinished(240000));
    const QString sortie = QString::fromLocal8Bit(latex.readAllStandardOutput());
    EXPECT_EQ(latex.exitCode(), 0) << texte.toStdString() << "\n" << sortie.right(3000).toStdString();
    EXPECT_TRUE(sortie.contains(u"Output written on"_s)) << sortie.right(3000).toStdString();
    // To look at it: the document and its picture kept in $MESURIEL_PNG.
    if (const QString garde = qEnvironmentVariable("MESURIEL_PNG"); !garde.isEmpty())
        for (const QString &n : QDir(dossier.path()).entryList(QDir::Files))
            QFile::copy(dossier.filePath(n), QDir(garde).filePath(n));
}

} // namespace
