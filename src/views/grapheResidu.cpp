#include "views/grapheResidu.h"

#include "app/mesMain.h"
#include "views/vues.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "numerics/statcalc.h"

#include <algorithm>
#include <cmath>

namespace {
void effaceGrapheResidu();
} // namespace

TgrapheResidu::TgrapheResidu(TPaintBox *paintBox) : TgrapheMes(paintBox) {}

TgrapheResidu::~TgrapheResidu()
{
    if (GrapheResiduVues() == this)
        effaceGrapheResidu();
    if (paintBox != nullptr)
        paintBox->OnPaint = nullptr;
}

namespace {

constexpr TAlphaColor Rouge = 0xFFFF0000;
constexpr TAlphaColor Marine = 0xFF000080;

bool modeleResiduCalcule()
{
    const Tpage *page = ::PageCourante();
    return NbreVariab >= 2 && NbrePages >= 1 && page != nullptr && page->ModeleCalcule && NbreModele >= 1 &&
           Modeles[1] != nullptr;
}

// Half the residuals' ordinate range, which is symmetric about zero: room for each residual r
// with its bar u (none when null) and for the "95%" lines a little beyond them; 1 when all is zero.
double demiEtendueResidus(const TVecteur &r, const TVecteur *u, double t95)
{
    double bas = INFINITY, haut = -INFINITY;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double ri = r[i];
        const double ui = u != nullptr ? (*u)[i] : 0.0;
        if (!std::isfinite(ri))
            continue;
        bas = std::min(bas, ri - (std::isfinite(ui) ? ui : 0.0));
        haut = std::max(haut, ri + (std::isfinite(ui) ? ui : 0.0));
    }
    const double limite = 1.1 * std::abs(t95);
    double etendue = std::max(limite, 0.0);
    if (std::isfinite(bas))
        etendue = std::max(etendue, std::abs(bas));
    if (std::isfinite(haut))
        etendue = std::max(etendue, std::abs(haut));
    if (!(etendue > 0))
        etendue = 1;
    return etendue;
}

// Model 1's fit range on the current page holds more points than residuals are computed for.
bool tropDePointsResidus()
{
    const Tpage *page = ::PageCourante();
    return page != nullptr && NbreModele >= 1 && page->Fin[1] - page->Debut[1] + 1 > Tmodele::NbreMaxPointsResidus;
}

} // namespace

bool TgrapheResidu::Tsource::operator==(const Tsource &autre) const
{
    const auto egaux = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return page == autre.page && calcule == autre.calcule && egaux(t95, autre.t95) &&
           std::ranges::equal(residus, autre.residus, egaux);
}

TgrapheResidu::Tsource TgrapheResidu::sourceCourante() const
{
    Tsource s;
    s.page = pageCourante;
    // A graph only for a fitted model whose residuals are computed on the current page.
    s.calcule = ::PageCourante() != nullptr && !AjoutEnCours && NbreVariab > 1 && NbrePages >= 1 &&
                etatModele.contient(ModeleDefini) && etatModele.contient(ModeleConstruit) && modeleResiduCalcule();
    const TcalculStatistiqueResidu *stat = s.calcule ? Modeles[1]->ResiduStat.get() : nullptr;
    if (stat != nullptr && stat->StatOK) {
        s.residus = stat->Residus;
        s.t95 = stat->t95;
    }
    return s;
}

bool TgrapheResidu::Perime() const { return sourceCourante() != sourceTracee_; }

void TgrapheResidu::PaintBoxPaint(Tcanvas &surface, QSizeF taille, double mini, double maxi)
{
    Tsource source = sourceCourante();
    const bool modeleAjuste = source.calcule;
    grapheOK = modeleAjuste;
    // The curve again when the quantities, the data, the model or the page changed, or when
    // what it was drawn from is not what the current page has.
    if (grapheOK && (modif.contient(gmXY) || modif.contient(gmValeurs) || modif.contient(gmModele) ||
                     modif.contient(gmPage) || courbes.empty() || source != sourceTracee_)) {
        if (modif == TsetModifGraphe{gmValeurs})
            courbes.clear();
        else
            Reset();
        // No 95 % lines without the residuals they bound.
        DessinLines.clear();
        DessinTexts.clear();
        grapheOK = true;
        SetCoordonnee(mini, maxi);
    }
    // The first quantity's range on the current page; a scale the user set keeps the one it had.
    const Tpage *page = ::PageCourante();
    if (grapheOK && !useDefaut && page != nullptr && page->nmes() > 0 && page->ValeurVar[0]) {
        MiniTemps = (*page->ValeurVar[0])[0];
        MaxiTemps = (*page->ValeurVar[0])[std::size_t(page->nmes() - 1)];
    }
    // The variables graph may have been zoomed or panned since the curve was built.
    if (grapheOK && !courbes.empty())
        PlaceAbscisse(mini, maxi);
    if (grapheOK) {
        ChercheMonde();
        placeOrdonnee(surface, taille);
    }
    // A graph that lost its model is emptied, its 95 % lines with its curve.
    if (!grapheOK && (!courbes.empty() || !DessinLines.empty())) {
        Reset();
        DessinLines.clear();
        DessinTexts.clear();
    }
    sourceTracee_ = std::move(source);
    // A fitted model whose residuals are not computed: the panel says why it is empty.
    raisonSansDonnees = modeleAjuste && courbes.empty() && tropDePointsResidus() ? constmes::ResidusTropDePoints : QString();
    Draw(surface, taille);
    if (grapheOK)
        modif = {};
}

// World 0 on the variables graph's range, the "95%" lines from its start and their labels
// at its thirds.
void TgrapheResidu::PlaceAbscisse(double mini, double maxi)
{
    monde[0].mini = mini;
    monde[0].maxi = maxi;
    monde[0].defini = true;
    for (const auto &ligne : DessinLines)
        ligne->xReal = mini;
    int k = 0;
    for (const auto &texte : DessinTexts)
        texte->xReal = mini + (++k) * (maxi - mini) / 3;
}

void TgrapheResidu::SetCoordonnee(double mini, double maxi)
{
    etendue_ = 0;
    const Tmodele *modele = NbreModele >= 1 ? Modeles[1] : nullptr;
    // Nothing until model 1's residuals have their statistics.
    if (modele == nullptr || !modele->ResiduStat || !modele->ResiduStat->StatOK)
        return;
    grapheOK = modeleResiduCalcule() && etatModele.contient(ModeleDefini) && etatModele.contient(ModeleConstruit);
    if (!grapheOK)
        return;
    const TcalculStatistiqueResidu &stat = *modele->ResiduStat;
    const Tpage &page = *::PageCourante();
    // Against the model's abscissa, with none of the variables graph's options.
    OptionGraphe = {};
    const CodeGrandeur X = modele->indexX, Y = modele->indexY;
    if (X < 0 || X >= NbreGrandeurs || Y < 0 || Y >= NbreGrandeurs || !page.ValeurVar[std::size_t(X)])
        return;
    superposePage = false;
    Reset();
    grapheOK = true;
    // The residuals of the fit range, with their points' uncertainties when ellipses are drawn.
    const bool ellipse = ReglagesAjustement.TraceEllipse;
    const TVecteur &x = *page.ValeurVar[std::size_t(X)];
    const int debut = std::max(page.Debut[1], 0);
    const int fin = std::min({page.Fin[1], page.nmes() - 1, int(x.size()) - 1});
    auto vx = std::make_shared<TVecteur>(), vy = std::make_shared<TVecteur>();
    dXresidu = std::make_shared<TVecteur>();
    dYresidu = std::make_shared<TVecteur>();
    const auto incert = [&page](CodeGrandeur c, int i) {
        const PVecteur &u = page.IncertVar[std::size_t(c)];
        return u && i < int(u->size()) ? (*u)[std::size_t(i)] : 0.0;
    };
    for (int i = debut, n = 0; i <= fin && n < int(stat.Residus.size()); ++i, ++n) {
        vx->push_back(x[std::size_t(i)]);
        vy->push_back(stat.Residus[std::size_t(n)]);
        if (ellipse) {
            dXresidu->push_back(incert(X, i));
            dYresidu->push_back(incert(Y, i));
        }
    }
    const int n = int(vx->size());
    // Red crosses on world 1, over the variables graph's abscissa range.
    auto c = std::make_shared<TCourbe>(vx, vy, 0, n - 1, grandeurs[std::size_t(X)], grandeurs[std::size_t(Y)]);
    c->Page = pageCourante;
    c->setStyle(Rouge, TStrokeDash::Solid, mCroix);
    c->trace = {trResidus};
    c->Adetruire = true;
    c->iMondeC = 1;
    monde[0].mini = mini;
    monde[0].maxi = maxi;
    monde[0].Axe = grandeurs[std::size_t(X)];
    if (ellipse) {
        c->incertX = dXresidu;
        c->incertY = dYresidu;
    }
    etendue_ = demiEtendueResidus(*vy, ellipse ? dYresidu.get() : nullptr, stat.t95);
    monde[1].mini = -etendue_;
    monde[1].maxi = etendue_;
    monde[1].Axe = grandeurs[std::size_t(Y)];
    courbes.push_back(c);
    monde[0].defini = true;
    monde[1].defini = true;
    penStyle = TStrokeDash::Solid; // the drawing pen, taken at the next paint
    penCouleur = 0xFF000000;
    ajouteLignes95(std::abs(stat.t95), mini, maxi);
    modif = {};
}

void TgrapheResidu::placeOrdonnee(Tcanvas &surface, QSizeF taille)
{
    if (!(etendue_ > 0))
        return;
    // The axes draw no tick at the very end of a range, nor a label within the arrow's three
    // margins of the top: a residual at -20 mV made the range ±20 mV and lost the label 20.
    // Room for a label and the arrow at each end, as a share of the curves' height (the
    // graph less the abscissa's labels).
    const double texte = surface.textHeight(QStringLiteral("A"));
    const double hauteur = taille.height() - 3 * texte;
    const double place = 1.5 * texte;
    const double facteur = hauteur > 4 * place ? hauteur / (hauteur - 2 * place) : 2.0;
    monde[1].mini = -etendue_ * facteur;
    monde[1].maxi = etendue_ * facteur;
}

void TgrapheResidu::ajouteLignes95(double t95, double mini, double maxi)
{
    DessinTexts.clear();
    DessinLines.clear();
    const std::array<double, 2> niveaux{-t95, t95};
    for (int k = 0; k < 2; ++k) {
        auto ligne = std::make_unique<TdessinLine>(*this);
        ligne->iMonde = 1;
        ligne->couleur = Marine;
        ligne->strokeDash = TStrokeDash::Solid;
        // Anchored at world 0's minimum (Maj places it at each paint), across the box.
        ligne->xReal = mini;
        ligne->yReal = niveaux[std::size_t(k)];
        ligne->RotationAngle = 0;
        ligne->Width = paintBox != nullptr ? float(paintBox->width()) : float(LimiteFenetre.width());
        ligne->Height = 0;
        DessinLines.Add(std::move(ligne));
        auto texte = std::make_unique<TdessinText>(*this);
        texte->TexteBrut = constmes::Residu95;
        texte->Text = constmes::Residu95;
        texte->Color = Marine;
        texte->couleurFond = 0xFFFFFFFF;
        texte->isOpaque = true;
        texte->iMonde = 1;
        texte->xReal = mini + (k + 1) * (maxi - mini) / 3;
        texte->yReal = niveaux[std::size_t(k)];
        DessinTexts.Add(std::move(texte));
    }
}

// --- the views' service: the residuals graph

namespace {
TgrapheResidu *grapheResiduVues = nullptr;
void effaceGrapheResidu() { grapheResiduVues = nullptr; }
} // namespace

TgrapheResidu *GrapheResiduVues() { return grapheResiduVues; }

std::unique_ptr<TgrapheMes> TserviceVuesGraphes::CreeGrapheResidu(TPaintBox *paintBox)
{
    auto graphe = std::make_unique<TgrapheResidu>(paintBox);
    grapheResiduVues = graphe.get();
    return graphe;
}

void TserviceVuesGraphes::SetCoordonneeResidu(double mini, double maxi)
{
    TgrapheResidu *residu = GrapheResiduVues();
    if (residu == nullptr)
        return;
    if (GrapheVariab != nullptr)
        residu->etatModele = GrapheVariab->etatModele;
    residu->SetCoordonnee(mini, maxi);
    if (residu->paintBox != nullptr)
        residu->paintBox->update();
}
