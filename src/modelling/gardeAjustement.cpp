// A fit kept through a compilation of the values window's expressions that left its data as
// they were. The compilation makes the computed quantities anew, so the models, whose
// formulas read the quantities it replaced, are dropped by its refresh; when nothing they
// read changed, they are compiled again and every page gets back what its fit had made.
#include "modelling/modelisation.h"

#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"

#include <QPlainTextEdit>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

namespace {

// The names of the quantities the models read, their abscissae and ordinates with them.
QStringList NomsLusParLesModeles()
{
    TsetGrandeur lues;
    for (int k = 1; k <= NbreModele; ++k) {
        const Tmodele &m = *Modeles[std::size_t(k)];
        for (CodeGrandeur c : {m.indexX, m.indexY, m.indexYp})
            if (EstUtilisateur(c))
                lues.set(std::size_t(c));
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            if (m.depend.test(std::size_t(c)))
                lues.set(std::size_t(c));
    }
    QStringList noms;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        if (lues.test(std::size_t(c)))
            noms << grandeurs[std::size_t(c)]->nom;
    return noms;
}

// Hands what the fits read, found by name, to f: each quantity's name, unit and kind, and on
// every page its values and uncertainties, as texts, words and runs of rows (a column's rows
// in place, without a copy; a missing column a word of its own).
template <class F>
void ParcourtDonneesLues(const QStringList &noms, F &&f)
{
    const auto nombre = [&f](double x) { f(std::bit_cast<std::uint64_t>(x)); };
    const auto colonne = [&f](const TVecteur *v, int n) {
        const int lignes = v == nullptr ? 0 : std::min(n, int(v->size()));
        f(v == nullptr ? ~std::uint64_t(0) : std::uint64_t(lignes));
        if (lignes > 0)
            f(std::span<const double>(v->data(), std::size_t(lignes)));
    };
    for (const QString &nom : noms) {
        const CodeGrandeur c = IndexNom(nom);
        f(nom);
        if (!EstUtilisateur(c)) {
            f(~std::uint64_t(0));
            continue;
        }
        const std::size_t i = std::size_t(c);
        const Tgrandeur &g = *grandeurs[i];
        f(g.nomUnite());
        f(std::uint64_t(g.genreG));
        if (g.genreG == ConstanteGlb)
            nombre(g.valCourante);
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage &page = *pages[std::size_t(p)];
            colonne(page.ValeurVar[i].get(), page.nmes());
            colonne(page.IncertVar[i].enMemoire() ? &*page.IncertVar[i] : nullptr, page.nmes());
            nombre(page.ValeurConst[i]);
            nombre(page.IncertConst[i]);
        }
    }
}

// What the fits read, noted once and then compared with the document in place. Bits are
// compared, so that a missing value equals a missing one.
class TdonneesLues
{
public:
    explicit TdonneesLues(const QStringList &noms) : noms_(noms)
    {
        std::size_t lignes = 0; // counted first: the rows are copied once, into their place
        ParcourtDonneesLues(noms_, [&lignes](const auto &x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::span<const double>>)
                lignes += x.size();
        });
        lignes_.reserve(lignes);
        ParcourtDonneesLues(noms_, [this](const auto &x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QString>)
                textes_ << x;
            else if constexpr (std::is_same_v<T, std::uint64_t>)
                bits_.push_back(x);
            else
                lignes_.insert(lignes_.end(), x.begin(), x.end());
        });
    }
    // The document holds what was noted, bit for bit.
    bool inchangees() const
    {
        bool egales = true;
        qsizetype texte = 0;
        std::size_t mot = 0, ligne = 0;
        ParcourtDonneesLues(noms_, [&](const auto &x) {
            using T = std::decay_t<decltype(x)>;
            if (!egales)
                return;
            if constexpr (std::is_same_v<T, QString>)
                egales = texte < textes_.size() && textes_[texte++] == x;
            else if constexpr (std::is_same_v<T, std::uint64_t>)
                egales = mot < bits_.size() && bits_[mot++] == x;
            else {
                egales = x.size() <= lignes_.size() - ligne &&
                         std::memcmp(lignes_.data() + ligne, x.data(), x.size_bytes()) == 0;
                ligne += x.size();
            }
        });
        return egales && texte == textes_.size() && mot == bits_.size() && ligne == lignes_.size();
    }

private:
    QStringList noms_, textes_;
    std::vector<std::uint64_t> bits_;
    TVecteur lignes_; // the rows of every column, one after the other
};

// What a page's fit made, which building the models again clears.
struct TajustementPage
{
    bool calcule = false, errone = false, ajustes = false;
    std::array<std::optional<TVecteur>, NbreIntervalles + 1> theorique;
    QStringList resultats;
};

std::vector<TajustementPage> AjustementsPages()
{
    std::vector<TajustementPage> r(std::size_t(std::max(NbrePages, 0)) + 1);
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage &page = *pages[std::size_t(p)];
        TajustementPage &a = r[std::size_t(p)];
        a.calcule = page.ModeleCalcule;
        a.errone = page.ModeleErrone;
        a.ajustes = page.ParamAjustes;
        for (int k = 1; k <= NbreIntervalles; ++k)
            if (const PVecteur &v = page.ValeurTheorique[std::size_t(k)])
                a.theorique[std::size_t(k)] = *v;
        a.resultats = page.TexteResultatModele;
    }
    return r;
}

// The curves drawn hold the theoretical columns: they are filled again in place.
void RetablitAjustements(const std::vector<TajustementPage> &ajustements)
{
    for (int p = 1; p <= NbrePages && std::size_t(p) < ajustements.size(); ++p) {
        Tpage &page = *pages[std::size_t(p)];
        const TajustementPage &a = ajustements[std::size_t(p)];
        page.ModeleCalcule = a.calcule;
        page.ModeleErrone = a.errone;
        page.ParamAjustes = a.ajustes;
        for (int k = 1; k <= NbreIntervalles; ++k) {
            const std::optional<TVecteur> &t = a.theorique[std::size_t(k)];
            if (!t)
                continue;
            PVecteur &v = page.ValeurTheorique[std::size_t(k)];
            if (v)
                *v = *t;
            else
                v = std::make_shared<TVecteur>(*t);
        }
        page.TexteResultatModele = a.resultats;
    }
}

QStringList NomsParametres()
{
    QStringList noms;
    for (int j = 1; j <= NbreParam; ++j)
        noms << Parametres[std::size_t(j)]->nom;
    return noms;
}

bool ModelesConstruits(TetatsModele etat)
{
    return etat.contient(TetatModeleHote::ModeleDefini) && etat.contient(TetatModeleHote::ModeleConstruit);
}

} // namespace

void TserviceModeles::GardeAjustement(const std::function<void()> &recalcul)
{
    TFMesurielMain *f = FMesurielMain;
    bool ajuste = false;
    for (int p = 1; p <= NbrePages; ++p)
        ajuste = ajuste || pages[std::size_t(p)]->ModeleCalcule;
    if (f == nullptr || !ajuste || !ModelesConstruits(HoteModele().EtatModele())) {
        recalcul();
        return;
    }
    const TdonneesLues avant(NomsLusParLesModeles());
    const QStringList parametres = NomsParametres();
    const int modeles = NbreModele;
    const std::vector<TajustementPage> ajustements = AjustementsPages();
    const QString resultats = f->MemoResultat->toPlainText();
    recalcul();
    // Nothing dropped, or data changed: the refresh did what an edit does.
    if (ModelesConstruits(HoteModele().EtatModele()) || !avant.inchangees())
        return;
    const bool modifie = ModifFichier; // the same model text compiled again is no edit
    CompileSansQuestion();
    ModifFichier = modifie;
    if (!ModelesConstruits(HoteModele().EtatModele()) || NbreModele != modeles || NomsParametres() != parametres)
        return;
    RetablitAjustements(ajustements);
    if (Tpage *p = PageCourante())
        ResidusDeLaPage(*p);
    f->MemoResultat->setPlainText(resultats);
    if (GrapheVariab != nullptr) {
        GrapheVariab->modif.inclut(gmModele);
        GrapheVariab->modif.inclut(gmValeurModele);
        GrapheVariab->Repaint();
    }
}
