// The values window's variables grid on a typed page of 10 Variables (3 typed, 7 formulas):
// one value typed into a cell of a 131,072-row page, from the model's setData through the
// store, the row's computation, its redraw and the refresh (code 2), against the same entry
// on a 100-row page (an entry must not scan the page); and "Copier tableau" of the
// 131,072 x 10 page (and of a classroom page of 1,024 rows) against a bare to_chars loop
// writing the same numbers.
#include "app/cellulesValeurs.h"
#include "app/grilleValeurs.h"
#include "app/valeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/affichenombre.h"
#include "numerics/mesutil.h"
#include "numerics/servicesPrincipal.h"

#include "paires.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int GrandeLigne = 131072;
constexpr int PetiteLigne = 100;
int refreshes = 0;

std::unique_ptr<TFValeurs> fenetre;
int fait = 0;

// The window before the document, at the end.
void Ferme()
{
    fenetre.reset();
    if (fait != 0)
        FinDocument();
    fait = 0;
}

// The window and its document of n rows, built again when n changes.
TFValeurs &Fenetre(int n)
{
    if (fait == n)
        return *fenetre;
    Ferme();
    fait = n;
    DebutDocument();
    ModeAcquisition = AcqClavier;
    SeparateurDecimal = u',';
    for (const char *nom : {"a", "b", "c"})
        AjouteExperimentale(QString::fromLatin1(nom), Variable);
    AjoutePage();
    Tpage &page = *pages[pageCourante];
    page.SetNmes(n);
    for (int r = 0; r < n; ++r) {
        (*page.ValeurVar[0])[r] = r * 1e-3;
        (*page.ValeurVar[1])[r] = std::sin(r * 1e-2) + 2;
        (*page.ValeurVar[2])[r] = 1 + (r * 7919) % 13;
    }
    page.affecteVariableP(false);
    fenetre = std::make_unique<TFValeurs>();
    fenetre->resize(900, 600);
    fenetre->show();
    for (const char *ligne : {"d=a+b", "e=a*c", "f=sin(a)", "g=b/c", "h=sqrt(abs(a))", "k=a+b+c", "l=exp(-c)"})
        fenetre->Memo->appendPlainText(QString::fromLatin1(ligne));
    fenetre->Recalculer();
    fenetre->Feuillets->setCurrentWidget(fenetre->VariabSheet);
    fenetre->TraceGridVariab();
    QCoreApplication::processEvents();
    return *fenetre;
}

// One value typed into column 3 (the last typed one) of a row in the middle of the page. The
// window of the other size is built again before a batch, and takes one entry untimed: the
// first one after the window opens is not what the figure is about.
Tcote Saisie(int n, bool peinture)
{
    auto appel = [n, peinture, i = 0]() mutable {
        static const QString valeurs[2] = {QStringLiteral("2,5"), QStringLiteral("3,5")};
        TmodeleGrille &modele = *fenetre->ModeleVariab;
        modele.setData(modele.index(n / 2, 2), valeurs[i++ & 1], Qt::EditRole);
        if (peinture)
            QCoreApplication::processEvents();
    };
    auto place = [n, appel]() mutable {
        const bool nouvelle = !fenetre || fait != n;
        TFValeurs &f = Fenetre(n);
        f.GridVariab->scrollTo(f.ModeleVariab->index(n / 2, 2));
        QCoreApplication::processEvents();
        if (nouvelle) {
            appel();
            QCoreApplication::processEvents();
        }
    };
    const int avant = refreshes;
    place();
    appel();
    if (refreshes == avant)
        throw std::runtime_error("no refresh sent");
    return {appel, place};
}

Tcote Copie(int n)
{
    Fenetre(n);
    return {[] {
        QString texte = CopieTableau(false);
        benchmark::DoNotOptimize(texte.data());
    }};
}

// The same numbers written with to_chars, four significant digits, TAB and CR LF.
Tcote AncreCopie(int n)
{
    Fenetre(n);
    return {[n] {
        const Tpage &page = *pages[pageCourante];
        std::string texte;
        texte.reserve(std::size_t(n) * 10 * 8);
        char buf[64];
        for (int r = 0; r < page.nmes(); ++r) {
            for (int k = 0; k < NbreVariab; ++k) {
                if (k > 0)
                    texte += '\t';
                const double v = (*page.ValeurVar[indexVariab[k]])[r];
                if (!std::isnan(v)) {
                    const auto fin = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 4);
                    texte.append(buf, fin.ptr);
                }
            }
            texte += "\r\n";
        }
        QString q = QString::fromLatin1(texte);
        benchmark::DoNotOptimize(q.data());
    }};
}

void EnregistrePaires()
{
    for (bool peinture : {false, true}) {
        const std::string nom = peinture ? "Peinte" : "";
        Paire("SaisieGrande" + nom + " vs SaisiePetite" + nom, [=] { return Saisie(GrandeLigne, peinture); },
              [=] { return Saisie(PetiteLigne, peinture); },
              std::string(peinture ? "value typed and painted" : "value typed") + ", 131072 / 100 rows", 2);
    }
    for (int n : {1024, GrandeLigne}) {
        const std::string k = Argument(n);
        Paire("Copie" + k + " vs AncreCopie" + k, [n] { return Copie(n); }, [n] { return AncreCopie(n); },
              "Copier tableau " + std::to_string(n) + " x 10 / to_chars", 10)
            .Unite(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TgardeMajGenerale refresh([](TtypeMaj) { ++refreshes; });
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Ferme();
    std::printf("\n"); // the summary lines start their own lines
    LignesPaires();
    return 0;
}
