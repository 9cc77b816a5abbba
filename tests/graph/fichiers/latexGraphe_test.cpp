// The LaTeX export with the variables graph's picture: the graph scaled by a painting, its
// curves in side files beside the document, and the whole compiled as written by pdflatex when
// it is installed with pgfplots, babel-french and siunitx.
#include "files/compileLatex.h"
#include "files/latexDocument.h"

#include "files/latex.h"
#include "graph/graphker.h"
#include "graph/graphkerEquivalence.h"
#include "graph/graphkerPainter.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <new>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The side files the LaTeX file nom names, in order.
QStringList CotesNommes(const QString &nom)
{
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList noms;
    static const QRegularExpression reference(u"\\{([A-Za-z0-9-]+\\.txt)\\};"_s);
    for (const QRegularExpressionMatch &m : reference.globalMatch(QString::fromUtf8(f.readAll())))
        noms << m.captured(1);
    return noms;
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
    // t and x = 2t on a page of ten rows, plotted by g and painted; the export's context, in which
    // g is the variables graph.
    TcontexteLatex DroiteDixPoints()
    {
        const CodeGrandeur t = Exp(u"t"_s);
        const CodeGrandeur x = Exp(u"x"_s);
        return Points(t, x, 10, 2);
    }
    // t = i and y = pente·i on a page of n rows, plotted and painted; the export's context.
    TcontexteLatex Points(CodeGrandeur t, CodeGrandeur y, int n, double pente)
    {
        EXPECT_TRUE(NouvellePage());
        Tpage &p = *pages[pageCourante];
        p.SetNmes(n);
        for (int i = 0; i < n; ++i) {
            (*p.ValeurVar[t])[i] = i;
            (*p.ValeurVar[y])[i] = pente * i;
        }
        const auto courbe = g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[y], 1, n, grandeurs[t], grandeurs[y], pageCourante);
        courbe->trace = {trPoint};
        Peint();
        TcontexteLatex contexte;
        contexte.grapheVariab = [this](const QString &nom, QChar suffixe) { g.VersLatex(nom, suffixe); };
        return contexte;
    }
    TgrapheMes g{nullptr};
};

// The descriptor is that of the LaTeX file's temporary.
bool temporaireTex(int fd)
{
    return QFileInfo(u"/proc/self/fd/"_s + QString::number(fd)).symLinkTarget().contains(u".tex.mesuriel-"_s);
}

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
    // The side files under the export's mark, one per curve.
    QStringList cotes = CotesNommes(nom);
    cotes.sort();
    ASSERT_EQ(cotes.size(), 3);
    for (int k = 0; k < 3; ++k) {
        const QString attendu = u"Compte-0020rendu-"_s + cotes[0].mid(17, 6) + u'V' + QString::number(k) + u".txt"_s;
        EXPECT_EQ(cotes[k], attendu);
        EXPECT_TRUE(QFileInfo::exists(chemin(cotes[k]))) << cotes[k].toStdString();
    }
    EXPECT_EQ(ListeLatex.filter(u"\\begin{axis}["_s).size(), 2);

    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    const QString texte = QString::fromUtf8(Octets(nom));
    EXPECT_EQ(CompileLatex(dossier.path(), QFileInfo(nom).fileName()), QString()) << texte.toStdString();
    // To look at it: the document and its picture kept in $MESURIEL_PNG.
    if (const QString garde = qEnvironmentVariable("MESURIEL_PNG"); !garde.isEmpty())
        for (const QString &n : QDir(dossier.path()).entryList(QDir::Files))
            QFile::copy(dossier.filePath(n), QDir(garde).filePath(n));
}

// An energy typed in 10⁻⁷ J (as computed from grams and centimetres): the picture's axis
// in mJ, its data divided by the same factor, as on screen; never 10³ 10⁻⁷ J.
TEST_F(LatexGraphe, AnAxisInAUnitWithAPowerOfTenTakesItsPrefix)
{
    const CodeGrandeur t = Exp(u"t"_s);
    const CodeGrandeur e = Exp(u"E"_s);
    grandeurs[t]->setNomUnite(u"s"_s);
    grandeurs[e]->setNomUnite(u"10^-7 J"_s);
    const TcontexteLatex contexte = Points(t, e, 7, 9797);
    const QString nom = chemin(u"energie.tex"_s);
    ExporteLatex(nom, TchoixLatex{}, contexte);
    const QStringList lignes = QString::fromUtf8(Octets(nom)).split(u'\n');
    EXPECT_EQ(lignes.filter(u",ylabel={"_s), QStringList{u",ylabel={E/\\si{\\milli J}}"_s});
    const QStringList cotes = CotesNommes(nom);
    ASSERT_EQ(cotes.size(), 1);
    const QStringList points = QString::fromUtf8(Octets(chemin(cotes[0]))).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(points.isEmpty());
    EXPECT_EQ(points.last(), u"6\t5.878"_s); // 58782·10⁻⁷ J in mJ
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
    const QStringList cotes = CotesNommes(chemin(u"l'été \"q\".tex"_s));
    ASSERT_EQ(cotes.size(), 1);
    const QRegularExpression attendu(u"^l-0027-00E9t-00E9-0020-0022q-0022-[A-Za-z0-9]{6}V0\\.txt$"_s);
    EXPECT_TRUE(attendu.match(cotes[0]).hasMatch()) << cotes[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(chemin(cotes[0])));
    const QString lignes = ListeLatex.join(u'\n');
    EXPECT_FALSE(lignes.contains(u"\\input{"_s) || lignes.contains(u"\\immediate"_s)) << lignes.toStdString();
    // kΩ inside \\si, never text math there.
    EXPECT_TRUE(lignes.contains(u"\\Omega"_s) && !lignes.contains(u"$\\Omega$"_s)) << lignes.toStdString();

    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    // pdflatex itself takes no quote in the name it is given: the document under a plain name,
    // its side files under theirs.
    ASSERT_TRUE(QFile::copy(chemin(u"l'été \"q\".tex"_s), chemin(u"rapport.tex"_s)));
    EXPECT_EQ(CompileLatex(dossier.path(), u"rapport.tex"_s), QString()) << lignes.toStdString();
    EXPECT_FALSE(QFileInfo::exists(chemin(u"lu.tex"_s)));
    EXPECT_FALSE(QFileInfo::exists(chemin(u"ouvert.tex"_s)));
}

// The sync of the disk, failing as on a full disk for the LaTeX file only: the export stops
// after every side file was written, as a kill there stops it.
int texNonEcrit(int fd)
{
    if (temporaireTex(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return ::fsync(fd);
}

// A reader never finds the LaTeX file of one export with the side files of another: an export
// that stops before its LaTeX file is in place leaves the last one whole, with its side files,
// and takes its own away; the next one removes the side files nothing names any more, and no
// file of the user. A LaTeX file the user protected is not replaced.
TEST_F(LatexGraphe, AnExportThatStopsLeavesTheLastOneWhole)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    auto remplit = [&](double a) {
        for (int i = 0; i < 10; ++i)
            (*pages[pageCourante]->ValeurVar[1])[i] = a * i;
    };
    const QString nom = chemin(u"chute.tex"_s);
    const QStringList aMoi = {u"chuteV0.txt"_s, u"chute-notesV0.txt"_s, u"chute.txt"_s};
    for (const QString &n : aMoi) {
        QFile f(chemin(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("à moi");
    }
    auto octets = [](const QString &n) {
        QFile f(n);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The side files of the export beside nom, by name.
    auto cotes = [&] {
        QStringList n = QDir(dossier.path()).entryList(QDir::Files);
        n.removeIf([&](const QString &f) { return !EstFichierCoteLatex(nom, f); });
        return n;
    };

    ExporteLatex(nom, TchoixLatex{}, contexte);
    const QByteArray premier = octets(nom);
    const QStringList nommes = CotesNommes(nom);
    ASSERT_EQ(nommes.size(), 1);
    const QByteArray points = octets(chemin(nommes[0]));
    EXPECT_TRUE(points.startsWith("0\t0\n1\t2\n")) << points.toStdString();

    remplit(3);
    {
        const TgardeSyncFichier garde(texNonEcrit);
        EXPECT_THROW(ExporteLatex(nom, TchoixLatex{}, contexte), EMesuriel);
    }
    EXPECT_EQ(octets(nom), premier);
    EXPECT_EQ(octets(chemin(nommes[0])), points);
    EXPECT_EQ(cotes(), nommes);

    ExporteLatex(nom, TchoixLatex{}, contexte);
    const QStringList suivants = CotesNommes(nom);
    ASSERT_EQ(suivants.size(), 1);
    EXPECT_NE(suivants, nommes);
    EXPECT_TRUE(octets(chemin(suivants[0])).startsWith("0\t0\n1\t3\n"));
    EXPECT_EQ(cotes(), suivants);
    for (const QString &n : aMoi)
        EXPECT_EQ(octets(chemin(n)), "à moi") << n.toStdString();

    const QByteArray second = octets(nom);
    ASSERT_TRUE(QFile::setPermissions(nom, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    try {
        ExporteLatex(nom, TchoixLatex{}, contexte);
        ADD_FAILURE() << "a protected LaTeX file replaced";
    } catch (const EMesuriel &e) {
        EXPECT_EQ(e.Message, constmes::erFichierProtege.arg(QDir::toNativeSeparators(nom)));
    }
    EXPECT_EQ(octets(nom), second);
    EXPECT_EQ(cotes(), suivants);
    const QStringList temporaires = QDir(dossier.path()).entryList({u".*.tmp"_s}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(temporaires.isEmpty()) << temporaires.join(u' ').toStdString();
}

// Exports killed at any moment, round after round, by a process of their own: the LaTeX file
// found afterwards always names side files of one and the same export, all there.
TEST_F(LatexGraphe, KilledExportsNeverLeaveAMixedSet)
{
    const CodeGrandeur t = Exp(u"t"_s);
    const CodeGrandeur x = Exp(u"x"_s);
    const CodeGrandeur y = Exp(u"y"_s);
    ASSERT_TRUE(NouvellePage());
    Tpage &p = *pages[pageCourante];
    p.SetNmes(200);
    // Export n: x = n·i and y = −n·i, so each side file tells its export.
    auto remplit = [&](int n) {
        for (int i = 0; i < 200; ++i) {
            (*p.ValeurVar[t])[i] = i;
            (*p.ValeurVar[x])[i] = n * i;
            (*p.ValeurVar[y])[i] = -n * i;
        }
    };
    remplit(1);
    g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[x], 1, 200, grandeurs[t], grandeurs[x], pageCourante)->trace = {trPoint};
    g.AjouteCourbe(p.ValeurVar[t], p.ValeurVar[y], 1, 200, grandeurs[t], grandeurs[y], pageCourante)->trace = {trPoint};
    Peint();
    TcontexteLatex contexte;
    contexte.grapheVariab = [this](const QString &nom, QChar suffixe) { g.VersLatex(nom, suffixe); };
    const QString nom = chemin(u"chute.tex"_s);
    // The second line of a side file: "1", a tab and the export's ordinate at t = 1.
    auto ordonnee = [&](const QString &cote) {
        QFile f(chemin(cote));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("absent");
        const QList<QByteArray> lignes = f.readAll().split('\n');
        return lignes.size() > 1 ? lignes[1].mid(lignes[1].indexOf('\t') + 1) : QByteArray("coupé");
    };
    for (int tour = 0; tour < 40; ++tour) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int n = 2;; ++n) {
                remplit(n);
                try {
                    ExporteLatex(nom, TchoixLatex{}, contexte);
                } catch (...) {
                    ::_exit(1);
                }
            }
        }
        ::usleep(useconds_t(2000 + 997 * tour % 20000));
        ::kill(pid, SIGKILL);
        int etat = 0;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(etat)) << "the exports stopped on an error";
        if (!QFileInfo::exists(nom))
            continue;
        const QStringList cotes = CotesNommes(nom);
        ASSERT_EQ(cotes.size(), 2) << tour;
        const QByteArray y0 = ordonnee(cotes[0]), y1 = ordonnee(cotes[1]);
        EXPECT_EQ(u'-' + QString::fromLatin1(y0), QString::fromLatin1(y1)) << tour << ' ' << cotes.join(u' ').toStdString();
    }
}

// The sync of the disk, stopping the export as a kill would at the sync numbered syncMortelle
// (from 1: the side file, the record of the export, then the LaTeX file).
int syncMortelle = 0;
int syncArretee(int fd)
{
    if (--syncMortelle == 0)
        ::_exit(0);
    return ::fsync(fd);
}

// Exports killed part-way leave side files that no LaTeX file names and temporaries: the next
// export into the folder removes them, and no file of the user's, whatever its name.
TEST_F(LatexGraphe, TheNextExportRemovesWhatKilledOnesLeft)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    const QString nom = chemin(u"chute.tex"_s);
    const QStringList aMoi = {u"chute-mesureV1.txt"_s, u".chute-mesureV1.txt.mesuriel-Ab12cD.sauve"_s,
                              u"notes.txt"_s};
    for (const QString &n : aMoi) {
        QFile f(chemin(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("à moi");
    }
    ExporteLatex(nom, TchoixLatex{}, contexte);
    auto fichiers = [&] { return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    const QStringList avant = fichiers();
    for (const int arret : {1, 2, 3, 1, 2, 3}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            syncMortelle = arret;
            const TgardeSyncFichier garde(syncArretee);
            ExporteLatex(nom, TchoixLatex{}, contexte);
            ::_exit(1);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << arret;
    }
    EXPECT_GT(fichiers().size(), avant.size()); // a side file and temporaries of the last one
    ExporteLatex(nom, TchoixLatex{}, contexte);
    QStringList attendus = CotesNommes(nom) + aMoi << u"chute.tex"_s;
    attendus.sort();
    EXPECT_EQ(fichiers(), attendus);
}

void EcritFichier(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// The export into tex by the user 1000 (the files' owner in these tests), in a child process
// of that user's rights; it must end without an error.
void ExporteEnUtilisateur(const QString &tex, const TcontexteLatex &contexte)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(1000) != 0 || ::setuid(1000) != 0)
            ::_exit(2);
        try {
            ExporteLatex(tex, TchoixLatex{}, contexte);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << etat;
}

// An export replaces the LaTeX file, never the user's data: it removes only the side files
// that the old LaTeX file says it wrote, in its mark line, and names; and none that a LaTeX
// file of the folder names, a copy the user kept or notes of the user's own.
TEST_F(LatexGraphe, AnExportRemovesOnlyTheSideFilesAnExportWrote)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    auto existe = [&](const QStringList &noms) {
        return std::all_of(noms.begin(), noms.end(), [&](const QString &n) { return QFileInfo::exists(chemin(n)); });
    };
    // The user's own LaTeX file with its data, under a name an export might have chosen.
    const QString chute = chemin(u"chute.tex"_s);
    EcritFichier(chute, "\\begin{axis}\\addplot table {chute-mesures1.txt};\\end{axis}\n");
    EcritFichier(chemin(u"chute-mesures1.txt"_s), "0\t1\n");
    ExporteLatex(chute, TchoixLatex{}, contexte);
    EXPECT_EQ(Octets(chemin(u"chute-mesures1.txt"_s)), "0\t1\n");
    const QStringList lignes = QString::fromUtf8(Octets(chute)).split(u'\n');
    const QStringList cotes = CotesNommes(chute);
    ASSERT_EQ(cotes.size(), 1);
    ASSERT_GE(lignes.size(), 2);
    EXPECT_EQ(lignes[1], u"% Mesuriel : fichiers annexes chute-"_s + cotes[0].mid(6, 6) + u"*.txt"_s);

    const QString cible = chemin(u"target.tex"_s);
    ExporteLatex(cible, TchoixLatex{}, contexte);
    const QStringList premiers = CotesNommes(cible);
    ASSERT_TRUE(QFile::copy(cible, chemin(u"target-v1.tex"_s)));
    ExporteLatex(cible, TchoixLatex{}, contexte);
    const QStringList seconds = CotesNommes(cible);
    EXPECT_TRUE(existe(premiers)) << "named by the copy kept";
    EcritFichier(chemin(u"notes.tex"_s), "\\input{" + seconds[0].toUtf8() + "}\n");
    ExporteLatex(cible, TchoixLatex{}, contexte);
    const QStringList troisiemes = CotesNommes(cible);
    EXPECT_TRUE(existe(seconds)) << "named by the notes";
    ExporteLatex(cible, TchoixLatex{}, contexte);
    const QStringList quatriemes = CotesNommes(cible);
    EXPECT_FALSE(QFileInfo::exists(chemin(troisiemes[0]))) << "named by nothing now";
    EXPECT_TRUE(existe(premiers + seconds + quatriemes));

    // The LaTeX file of a version that wrote no mark line: its side files stay.
    QStringList ancien = QString::fromUtf8(Octets(cible)).split(u'\n');
    ASSERT_EQ(ancien.removeIf([](const QString &l) { return l.startsWith(u"% Mesuriel"_s); }), 1);
    EcritFichier(cible, ancien.join(u'\n').toUtf8());
    ExporteLatex(cible, TchoixLatex{}, contexte);
    EXPECT_TRUE(existe(quatriemes + CotesNommes(cible)));
}

// The sync of the LaTeX file, stopping the export there as a kill would.
int texArrete(int fd)
{
    if (temporaireTex(fd))
        ::_exit(0);
    return ::fsync(fd);
}

// The cleanup after a killed export follows the same rule: it removes the old side files
// that the killed export was to remove only when they were an export's, by their mark; the
// list that a journal of an older version gives without the mark stays untouched.
TEST_F(LatexGraphe, TheCleanupAfterAKilledExportRemovesOnlyWhatExportsWrote)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    const QString nom = chemin(u"chute.tex"_s);
    const QString aMoi = u"chute-mesures1.txt"_s;
    EcritFichier(nom, "\\begin{axis}\\addplot table {chute-mesures1.txt};\\end{axis}\n");
    EcritFichier(chemin(aMoi), "0\t1\n");
    auto fichiers = [&] { return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    // An export killed right after its LaTeX file was put in place: killed at the sync of it,
    // then the temporary put in place as the export would have.
    auto exporteTue = [&] {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const TgardeSyncFichier garde(texArrete);
            ExporteLatex(nom, TchoixLatex{}, contexte);
            ::_exit(1);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
        for (const QString &n : fichiers()) {
            if (n.endsWith(u".tmp"_s) && Octets(chemin(n)).startsWith("%!TEX")) {
                ASSERT_TRUE(QFile::remove(nom) && QFile::rename(chemin(n), nom));
            }
        }
    };
    exporteTue();
    ExporteLatex(nom, TchoixLatex{}, contexte);
    EXPECT_EQ(Octets(chemin(aMoi)), "0\t1\n");

    // Over an export's LaTeX file: its side files go, with what the killed one wrote.
    exporteTue();
    ExporteLatex(nom, TchoixLatex{}, contexte);
    QStringList attendus = CotesNommes(nom) << aMoi << u"chute.tex"_s;
    attendus.sort();
    EXPECT_EQ(fichiers(), attendus);

    // The journal that a version without marks left, which lists the user's file.
    EcritFichier(DebutTemporaire(nom) + u"Ab12cD"_s + FinTemporaire.toString(),
                 "%mesuriel-latex Zy98Xw\nchute.tex\nchute-mesures1.txt\n");
    ExporteLatex(nom, TchoixLatex{}, contexte);
    EXPECT_EQ(Octets(chemin(aMoi)), "0\t1\n");
    attendus = CotesNommes(nom) << aMoi << u"chute.tex"_s;
    attendus.sort();
    EXPECT_EQ(fichiers(), attendus);
}

// A mark line of the program's form that the user typed or copied into her own LaTeX file
// proves no export: the export that replaces that file removes none of the data it names.
// Nor does an export whose record is lost: in doubt, side files stay.
TEST_F(LatexGraphe, AMarkLineTheUserTypedRemovesNothing)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    const QString nom = chemin(u"chute.tex"_s);
    const QString aMoi = chemin(u"chute-mesures1.txt"_s);
    EcritFichier(aMoi, "0\t1\n");
    EcritFichier(nom, "%!TEX encoding = UTF-8 Unicode\n% Mesuriel : fichiers annexes chute-mesure*.txt\n"
                      "\\begin{axis}\\addplot table {chute-mesures1.txt};\\end{axis}\n");
    ExporteLatex(nom, TchoixLatex{}, contexte);
    EXPECT_EQ(Octets(aMoi), "0\t1\n");
    const QStringList premiers = CotesNommes(nom);
    ASSERT_EQ(premiers.size(), 1);

    // The program's own side files go when it replaces its own LaTeX file...
    ExporteLatex(nom, TchoixLatex{}, contexte);
    EXPECT_FALSE(QFileInfo::exists(chemin(premiers[0])));
    const QStringList seconds = CotesNommes(nom);
    ASSERT_EQ(seconds.size(), 1);
    // ...but not once the record of its exports is gone.
    ASSERT_TRUE(QFile::remove(RepIni + u"exportsLatex.txt"_s));
    ExporteLatex(nom, TchoixLatex{}, contexte);
    EXPECT_TRUE(QFileInfo::exists(chemin(seconds[0])));
    EXPECT_EQ(Octets(aMoi), "0\t1\n");
}

// A journal is its exporter's own file: one of the journal's form that another user wrote in
// a folder that all may write (sticky, as a class folder is), unlocked, does not make a user's
// export remove her data, and stays his; nor the administrator's export.
TEST_F(LatexGraphe, AJournalOfAnotherUserIsNotObeyed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const TcontexteLatex contexte = DroiteDixPoints();
    ASSERT_EQ(::chmod(QFile::encodeName(dossier.path()).constData(), 01777), 0);
    const QString aMoi = chemin(u"chute-mesures1.txt"_s);
    EcritFichier(aMoi, "0\t1\n");
    ASSERT_EQ(::chown(QFile::encodeName(aMoi).constData(), 1000, 1000), 0);
    const QString journal = DebutTemporaire(chemin(u"chute.tex"_s)) + u"Ab12cD"_s + FinTemporaire.toString();
    EcritFichier(journal, "%mesuriel-latex mesure\nchute.tex\n");
    ASSERT_EQ(::chown(QFile::encodeName(journal).constData(), 1234, 1234), 0);

    ExporteEnUtilisateur(chemin(u"autre.tex"_s), contexte);
    EXPECT_EQ(Octets(aMoi), "0\t1\n");
    EXPECT_EQ(Octets(journal), "%mesuriel-latex mesure\nchute.tex\n");

    ExporteLatex(chemin(u"autre2.tex"_s), TchoixLatex{}, contexte);
    EXPECT_EQ(Octets(aMoi), "0\t1\n");
}

// A journal of the user's that others may have written is not obeyed: another name (a hard
// link) of a file of hers that others may write, or one its group may write; her data stay.
// The journal an export keeps is private, whatever the LaTeX file's mode.
mode_t modeJournal = 0;
QString dossierJournal;
int noteJournal(int fd)
{
    if (temporaireTex(fd)) {
        const QDir d(dossierJournal);
        for (const QString &n : d.entryList(QDir::Files | QDir::Hidden)) {
            QFile f(d.filePath(n));
            struct stat s {};
            if (n.endsWith(u".tmp"_s) && f.open(QIODevice::ReadOnly) && f.read(15) == "%mesuriel-latex"
                && ::stat(QFile::encodeName(d.filePath(n)).constData(), &s) == 0)
                modeJournal = s.st_mode & 07777;
        }
    }
    return ::fsync(fd);
}
TEST_F(LatexGraphe, AJournalOthersMayHaveWrittenIsNotObeyed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const TcontexteLatex contexte = DroiteDixPoints();
    ASSERT_EQ(::chmod(QFile::encodeName(dossier.path()).constData(), 01777), 0);
    const QString aMoi = chemin(u"chute-mesures1.txt"_s), echange = chemin(u"echange.txt"_s);
    const QString journal = DebutTemporaire(chemin(u"chute.tex"_s)) + u"Ab12cD"_s + FinTemporaire.toString();
    for (const bool parLien : {true, false}) {
        EcritFichier(aMoi, "0\t1\n");
        ASSERT_EQ(::chown(QFile::encodeName(aMoi).constData(), 1000, 1000), 0);
        const QString ecrit = parLien ? echange : journal;
        EcritFichier(ecrit, "%mesuriel-latex mesure\nchute.tex\n");
        ASSERT_EQ(::chown(QFile::encodeName(ecrit).constData(), 1000, 1000), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ecrit).constData(), parLien ? 0666 : 0620), 0);
        if (parLien) {
            ASSERT_EQ(::link(QFile::encodeName(echange).constData(), QFile::encodeName(journal).constData()), 0);
        }
        ExporteEnUtilisateur(chemin(u"autre.tex"_s), contexte);
        EXPECT_EQ(Octets(aMoi), "0\t1\n") << parLien;
        QFile::remove(journal);
        QFile::remove(echange);
    }

    const QString tex = chemin(u"chute.tex"_s);
    EcritFichier(tex, "%!TEX\n");
    ASSERT_EQ(::chmod(QFile::encodeName(tex).constData(), 0664), 0);
    dossierJournal = dossier.path();
    const TgardeSyncFichier garde(noteJournal);
    ExporteLatex(tex, TchoixLatex{}, contexte);
    EXPECT_EQ(modeJournal, mode_t(0600));
}

// The sync of the LaTeX file, held until the test lets it go: an export that runs meanwhile
// in another process.
int tubeArrive[2] = {-1, -1};
int tubeRepart[2] = {-1, -1};
int texRetenu(int fd)
{
    if (temporaireTex(fd)) {
        char c = 0;
        [[maybe_unused]] const ssize_t e = ::write(tubeArrive[1], "a", 1);
        [[maybe_unused]] const ssize_t l = ::read(tubeRepart[0], &c, 1);
    }
    return ::fsync(fd);
}

// The side files of an export that another copy of the program is writing stay while it runs,
// though no LaTeX file names them yet; once it was killed, the next export removes them.
TEST_F(LatexGraphe, TheSideFilesOfAnExportStillRunningStay)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    const QString nom = chemin(u"chute.tex"_s);
    auto fichiers = [&] { return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    ExporteLatex(nom, TchoixLatex{}, contexte);
    const QStringList premiers = CotesNommes(nom);

    ASSERT_EQ(::pipe(tubeArrive), 0);
    ASSERT_EQ(::pipe(tubeRepart), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const TgardeSyncFichier garde(texRetenu);
        ExporteLatex(nom, TchoixLatex{}, contexte);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(tubeArrive[0], &c, 1), 1); // the other export is about to put its LaTeX file in place
    const QStringList enCours = fichiers(); // its side files, its journal and its temporary among them
    EXPECT_GE(enCours.size(), 4);
    ExporteLatex(nom, TchoixLatex{}, contexte);
    for (const QString &n : enCours)
        EXPECT_EQ(fichiers().contains(n), !premiers.contains(n)) << n.toStdString();
    ::kill(pid, SIGKILL);
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    for (int *tube : {tubeArrive, tubeRepart}) {
        ::close(tube[0]);
        ::close(tube[1]);
    }
    ExporteLatex(nom, TchoixLatex{}, contexte);
    QStringList attendus = CotesNommes(nom) << u"chute.tex"_s;
    attendus.sort();
    EXPECT_EQ(fichiers(), attendus);
}

// The pupil's own folder in the shared folder, where the teacher exports her correction: he
// renames his folder away and puts in its place a link to her private folder. Her export is
// refused, naming his link: her private LaTeX file stays as it was, and no side file is
// written beside it.
TEST_F(LatexGraphe, AFolderLinkPlantedInTheExportsPathIsNeverFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "writing as other users needs the administrator";
    const TcontexteLatex contexte = DroiteDixPoints();
    ASSERT_EQ(::chmod(QFile::encodeName(dossier.path()).constData(), 0755), 0);
    const QString partage = chemin(u"partage"_s), prive = chemin(u"prive"_s), eleve = partage + u"/eleve"_s;
    ASSERT_TRUE(QDir().mkdir(partage) && QDir().mkdir(prive) && QDir().mkdir(eleve));
    ASSERT_EQ(::chmod(QFile::encodeName(partage).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(prive).constData(), 1234, 1234), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(prive).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(eleve).constData(), 1235, 1235), 0);
    const QString sien = prive + u"/tp.tex"_s;
    EcritFichier(sien, "mon cours\n");
    ASSERT_EQ(::chown(QFile::encodeName(sien).constData(), 1234, 1234), 0);
    ASSERT_TRUE(QFile::rename(eleve, eleve + u'~') && QFile::link(prive, eleve));
    ASSERT_EQ(::lchown(QFile::encodeName(eleve).constData(), 1235, 1235), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(1234) != 0 || ::setuid(1234) != 0)
            ::_exit(2);
        try {
            ExporteLatex(eleve + u"/tp.tex"_s, TchoixLatex{}, contexte);
        } catch (const EMesuriel &e) {
            ::_exit(e.Message == constmes::erLienEtranger.arg(eleve) ? 0 : 3);
        }
        ::_exit(1);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << etat;
    EXPECT_EQ(Octets(sien), "mon cours\n");
    EXPECT_EQ(QDir(prive).entryList(QDir::Files | QDir::Hidden), QStringList{u"tp.tex"_s});
}

// Waits on other programs' locks, counted.
std::atomic<int> attentes = 0;
void compteAttente() { ++attentes; }

// The peak memory that a child process took beyond what it had from its parent, in KiB.
long residentKio()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Another user fills the folder with LaTeX files, or keeps some locked: the export that
// replaces a LaTeX file of hers reads the folder's LaTeX files against one deadline and one
// budget of memory, whatever their number, their size or their locks; it ends within a few
// seconds and keeps the old side files it could not clear.
TEST_F(LatexGraphe, ManyOrLockedLatexFilesCostTheExportOneDeadline)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    const QString nom = chemin(u"chute.tex"_s);
    ExporteLatex(nom, TchoixLatex{}, contexte);
    QStringList cotes = CotesNommes(nom);
    ASSERT_EQ(cotes.size(), 1);

    // Twelve LaTeX files kept locked: the waits on them, 20 ms each, add up to one deadline
    // of a few seconds, not a wait for each (a machine slower to wake waits fewer times).
    std::vector<int> verrous;
    for (int i = 0; i < 12; ++i) {
        const QString f = chemin(u"verrou%1.tex"_s.arg(i));
        EcritFichier(f, "\\input{notes}\n");
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        verrous.push_back(fd);
    }
    attentes = 0;
    {
        const TgardeAttenteVerrou garde(compteAttente);
        ExporteLatex(nom, TchoixLatex{}, contexte);
    }
    EXPECT_LE(attentes, 300);
    EXPECT_TRUE(QFileInfo::exists(chemin(cotes[0]))) << "kept: a locked file may name it";
    for (const int fd : verrous)
        ::close(fd);
    for (int i = 0; i < 12; ++i)
        QFile::remove(chemin(u"verrou%1.tex"_s.arg(i)));

    // 1,500 planted files of one megabyte or a little more, all empty pages: the export, in a
    // process of its own, takes little memory beyond what it had and ends within a deadline.
    for (const qint64 taille : {qint64(1100000), qint64(1000000)}) {
        for (int i = 0; i < 1500; ++i) {
            const QByteArray f = QFile::encodeName(chemin(u"plante%1.tex"_s.arg(i)));
            const int fd = ::open(f.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, taille), 0);
            ::close(fd);
        }
        const long avant = residentKio();
        const auto debut = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(120);
            try {
                ExporteLatex(nom, TchoixLatex{}, contexte);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int etat = 0;
        struct rusage usage {};
        ASSERT_EQ(::wait4(pid, &etat, 0, &usage), pid);
        const auto duree = std::chrono::steady_clock::now() - debut;
        EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << taille << ": " << etat;
        EXPECT_LT(usage.ru_maxrss - avant, 256 * 1024) << taille << ": KiB more";
        EXPECT_LT(duree, std::chrono::seconds(30)) << taille;
    }
}

// The LaTeX file followed by tex in place holds this export's mark: a failure from then on,
// memory running out as its folder is synced, stops nothing.
QString texSuivi;
int memoireEpuiseeApresLeTex(int fd)
{
    QFile f(texSuivi);
    if (!MarqueLatex.isEmpty() && f.open(QIODevice::ReadOnly) && f.readAll().contains(MarqueLatex.toUtf8()))
        throw std::bad_alloc();
    return ::fsync(fd);
}
// Memory running out as the LaTeX file is synced, before it is in place.
int memoireEpuiseeAvantLeTex(int fd)
{
    if (temporaireTex(fd))
        throw std::bad_alloc();
    return ::fsync(fd);
}

// An export whose LaTeX file is in place is done: a failure after it is not told as an
// abandon, and the side files that file names stay. One told as an abandon leaves the old
// LaTeX file as it was, with its side files.
TEST_F(LatexGraphe, AFailureOnceTheLatexFileIsInPlaceIsNoAbandon)
{
    const TcontexteLatex contexte = DroiteDixPoints();
    const QString nom = chemin(u"chute.tex"_s);
    ExporteLatex(nom, TchoixLatex{}, contexte);
    const QByteArray premier = Octets(nom);
    const QStringList premiers = CotesNommes(nom);
    {
        const TgardeSyncFichier garde(memoireEpuiseeAvantLeTex);
        EXPECT_THROW(ExporteLatex(nom, TchoixLatex{}, contexte), std::bad_alloc);
    }
    EXPECT_EQ(Octets(nom), premier);
    EXPECT_EQ(CotesNommes(nom), premiers);
    for (const QString &c : premiers)
        EXPECT_TRUE(QFileInfo::exists(chemin(c))) << c.toStdString();

    texSuivi = nom;
    {
        const TgardeSyncDossier garde(memoireEpuiseeApresLeTex);
        EXPECT_NO_THROW(ExporteLatex(nom, TchoixLatex{}, contexte));
    }
    const QStringList seconds = CotesNommes(nom);
    ASSERT_EQ(seconds.size(), 1);
    EXPECT_NE(seconds, premiers);
    EXPECT_TRUE(QFileInfo::exists(chemin(seconds[0])));
}

} // namespace
