// Save then open of a native file of 32 pages x 131,072 rows x 4 Variables, against a
// bare round trip of the same numbers through std::to_chars (15 significant digits, one
// row per line) and std::from_chars. Prints the time ratio ours / anchor, the cost per row
// from 1,024 to 131,072 rows per page, and the peak memory of a save and an open of the
// whole document (measured in a process of its own) as a ratio to the numbers' size.
#include "files/mesfile.h"
#include "numerics/mesutil.h"

#include <QTemporaryDir>

#include "mesures.h"
#include "paires.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int nPages = 32;
// The cost per row compares page lengths: a few pages suffice, which makes a round short
// enough for more rounds (three of the whole document moved that ratio by a half).
constexpr int nPagesParLigne = 4;
constexpr int nLignes = 131072;
constexpr int nVariables = nVariablesMesure;
constexpr double tailleNombres = double(nPages) * nLignes * nVariables * sizeof(double);

// Every value of the document, page by page and row by row (the anchor's input).
const std::vector<double> &nombres()
{
    static const std::vector<double> v = [] {
        std::vector<double> r;
        r.reserve(std::size_t(nPages) * nLignes * nVariables);
        for (int p = 0; p < nPages; ++p)
            for (int i = 0; i < nLignes; ++i)
                for (int j = 0; j < nVariables; ++j)
                    r.push_back(ValeurMesure(p, i, j));
        return r;
    }();
    return v;
}

// The numbers of nPages pages of n rows written with to_chars, one row per line, then read back.
Tcote ToCharsFromChars(int n)
{
    nombres();
    const std::size_t lignes = std::size_t(nPages) * std::size_t(n);
    std::string texte;
    texte.reserve(lignes * nVariables * 20);
    return {[lignes, texte]() mutable {
        texte.clear();
        char buf[32];
        const double *v = nombres().data();
        for (std::size_t ligne = 0; ligne < lignes; ++ligne) {
            for (int j = 0; j < nVariables; ++j) {
                auto fin = std::to_chars(buf, buf + sizeof buf, *v++, std::chars_format::general, 15).ptr;
                texte.append(buf, fin);
                texte += ' ';
            }
            texte += '\n';
        }
        double s = 0;
        const char *c = texte.data();
        const char *const e = c + texte.size();
        while (c < e) {
            double x = 0;
            c = std::from_chars(c, e, x).ptr;
            s += x;
            while (c < e && (*c == ' ' || *c == '\n'))
                ++c;
        }
        benchmark::DoNotOptimize(s);
    }};
}

// One save and one open of the document of nbrePages pages of n rows; false on a failure.
bool EcritLit(const QString &nom, int n, int nbrePages = nPages)
{
    if (!FichierMesuriel.EcritWin(nom))
        return false;
    ResetDocument();
    NomFichierDonnees = nom;
    return FichierMesuriel.LitWin() && NbrePages == nbrePages && pages[1]->nmes() == n;
}

// The save and open of a document of nbrePages pages of n rows; a side whose partner has
// another document builds its own again before each batch.
Tcote EcritLitWin(int n, int nbrePages = nPages)
{
    // One folder for the whole run: the working file keeps its lock there until the end.
    static QTemporaryDir dossier;
    NomFichierTravail = dossier.filePath(QStringLiteral("mesWinMac.mw3"));
    const QString nom = dossier.filePath(QStringLiteral("grand%1x%2.mw3").arg(nbrePages).arg(n));
    RetrouveMesures(nbrePages, n);
    return {[nom, n, nbrePages] {
                if (!EcritLit(nom, n, nbrePages))
                    throw std::runtime_error("save or open failed");
            },
            [n, nbrePages] { RetrouveMesures(nbrePages, n); }};
}

Tpaire *plein, *classe;
std::map<int, Tpaire *> parLigne;

void EnregistrePaires()
{
    // A save and an open of the whole document last a second or more: few rounds.
    plein = &Paire("EcritLitWin/" + std::to_string(nLignes) + " vs ToCharsFromChars/" + std::to_string(nLignes),
                   [] { return EcritLitWin(nLignes); }, [] { return ToCharsFromChars(nLignes); },
                   "save+open / to_chars+from_chars", 1.5)
                 .Unite(benchmark::kSecond)
                 .ToursMin(3);
    classe = &Paire("EcritLitWin/1024 vs ToCharsFromChars/1024", [] { return EcritLitWin(1024); },
                    [] { return ToCharsFromChars(1024); }, "save+open 1024 rows per page / to_chars+from_chars")
                  .Unite(benchmark::kMillisecond);
    for (int n : {8192, 65536, nLignes})
        parLigne[n] = &Paire("EcritLitWin/" + std::to_string(n) + " vs EcritLitWin/1024",
                             [n] { return EcritLitWin(n, nPagesParLigne); },
                             [] { return EcritLitWin(1024, nPagesParLigne); },
                             "save+open cost per row, " + std::to_string(n) + " / 1024 rows per page", 1.5)
                           .Facteur(1024.0 / n)
                           .Unite(benchmark::kMillisecond);
}

// In a process of its own: the whole document built, saved and opened; the peak resident
// size in bytes on standard output.
int MesureMemoire()
{
    ConstruitMesures(nPages, nLignes);
    QTemporaryDir dossier;
    NomFichierTravail = dossier.filePath(QStringLiteral("mesWinMac.mw3"));
    if (!EcritLit(dossier.filePath(QStringLiteral("grand.mw3")), nLignes))
        return 1;
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    std::printf("%ld\n", r.ru_maxrss * 1024L);
    return 0;
}

// The peak of MesureMemoire run by this same program; NaN when it could not be measured.
double PicMemoire()
{
    char programme[PATH_MAX] = {};
    if (readlink("/proc/self/exe", programme, sizeof programme - 1) <= 0)
        return NAN;
    int tube[2];
    if (pipe(tube) != 0)
        return NAN;
    const pid_t fils = fork();
    if (fils == 0) {
        dup2(tube[1], 1);
        close(tube[0]);
        char *const arguments[] = {programme, const_cast<char *>("--memoire"), nullptr};
        execv(programme, arguments);
        _exit(127);
    }
    close(tube[1]);
    char texte[64] = {};
    const ssize_t lu = fils > 0 ? read(tube[0], texte, sizeof texte - 1) : -1;
    close(tube[0]);
    int etat = 0;
    if (fils > 0)
        waitpid(fils, &etat, 0);
    return lu > 0 && WIFEXITED(etat) && WEXITSTATUS(etat) == 0 ? std::strtod(texte, nullptr) : NAN;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--memoire") == 0)
        return MesureMemoire();
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    FinDocument();
    const double pic = PicMemoire();
    std::printf("\nSave then open, %d x %d x %d values: %.2f s; peak %.0f MB for %.0f MB of numbers\n", nPages,
                nLignes, nVariables, plein->tempsNous, pic / 1e6, tailleNombres / 1e6);
    LigneRatio(*plein);
    std::printf("Save then open, %d x 1024 x %d values: %.2f ms\n", nPages, nVariables, classe->tempsNous * 1e3);
    LigneRatio(*classe);
    LigneRatio("save+open peak memory / numbers", pic / tailleNombres, 1.5);
    for (int n : {8192, 65536, nLignes})
        LigneRatio(*parLigne[n]);
    benchmark::Shutdown();
    return 0;
}
