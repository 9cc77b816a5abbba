// The variables graph: creation, the paint pipeline, default coordinates and printing.
#include "views/grapheVariabU.h"

#include "app/mesMain.h"
#include "app/servicesVues.h"
#include "files/latex.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEquivalence.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerShape.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"
#include "views/ongletGraphe.h"
#include "views/vues.h"

#include <QPrinter>

#include <utility>

namespace {
TetatModeleNum *etatModeleNum = nullptr;
} // namespace

TetatModeleNum &EtatModeleNum()
{
    static TetatModeleNum base;
    return etatModeleNum ? *etatModeleNum : base;
}

TetatModeleNum *InstalleEtatModeleNum(TetatModeleNum *etat) { return std::exchange(etatModeleNum, etat); }

TgrapheVariab::TgrapheVariab(TPaintBox *paintBox) : TgrapheMes(paintBox)
{
    for (int i = 1; i <= 4; ++i) {
        BorneDebut[i] = std::make_unique<TBorneShape>(this);
        BorneFin[i] = std::make_unique<TBorneShape>(this);
        BorneFin[i]->SetGenre(bsFin);
        for (TBorneShape *b : {BorneDebut[i].get(), BorneFin[i].get()}) {
            b->Visible = false;
            b->IndexModele = i;
            // A marker is dragged through the graph's tools.
            b->SetMoveDown([this, b](const TsourisGraphe &e) { PaintBoxMouseMove(e, b); },
                           [this, b](const TsourisGraphe &e) { PaintBoxMouseDown(e, b); },
                           [this, b](const TsourisGraphe &e) { PaintBoxMouseUp(e, b); });
        }
    }
    BorneSelect = nullptr;
    curseur = curSelect;
    verifGraphe = true;
    NbrePasAnimation = 100;
    ParamAnimCourant = 0;
    InitManuelleAfaire = true;
    if (paintBox != nullptr)
        paintBox->OnPaint = [this, paintBox](Tcanvas &c) { PaintBoxPaint(c, QSizeF(paintBox->size())); };
}

TgrapheVariab::~TgrapheVariab()
{
    if (OnDetruit)
        OnDetruit();
    delete onglet.data();
    if (paintBox != nullptr)
        paintBox->OnPaint = nullptr;
    // The markers leave the layer before the kernel goes.
    for (int i = 1; i <= 4; ++i) {
        BorneDebut[i].reset();
        BorneFin[i].reset();
    }
}

namespace {

bool aModif(const TsetModifGraphe &m, std::initializer_list<TmodifGraphe> l)
{
    for (TmodifGraphe e : l)
        if (m.contient(e))
            return true;
    return false;
}

} // namespace

void TgrapheVariab::PaintBoxPaint(Tcanvas &surface, QSizeF taille)
{
    if (AjoutEnCours)
        return;
    // Superposition turned off by the rebuild for want of active pages holds for this paint.
    const bool superposeDemande = superposePage;
    struct Trestaure
    {
        TgrapheVariab &g;
        bool s;
        ~Trestaure() { g.superposePage = s; }
    } restaure{*this, superposeDemande};
    // A graph needs two variables and a page; without them the defaults come back.
    grapheOK = NbreVariab >= 2 && NbrePages >= 1;
    if (!grapheOK) {
        Reset();
        OptionGraphe = ReglagesGraphe.OptionGrapheDefaut;
    }
    refaitCourbes();
    const Tpage *page = ::PageCourante();
    noteTempsPage(page);
    metAEchelle(page);
    dessine(surface, taille);
    // No message during a paint: the tool was checked when it was chosen.
    AppliqueOutil(curseur);
    finPeinture();
}

void TgrapheVariab::refaitCourbes()
{
    // The curves built again when the coordinates, values, model or page changed; a change
    // of values alone keeps the worlds.
    if (!grapheOK || !(aModif(modif, {gmXY, gmValeurs, gmModele, gmPage}) || courbes.empty()))
        return;
    const bool valeursSeules = modif == TsetModifGraphe{gmValeurs};
    courbes.clear();
    if (!valeursSeules) {
        monde[0].defini = false;
        AutoTick = true;
        for (int m = 0; m <= 3; ++m) {
            if (!useDefaut)
                monde[m].reset(OptionGraphe.contient(OgPolaire));
            monde[m].Axe = nullptr;
        }
    }
    AjouteCourbes();
    if (useDefaut) {
        monde[0].defini = true;
        for (int k = 1; k <= 6; ++k)
            if (coordonnee[k].codeX != grandeurInconnue)
                monde[coordonnee[k].iMondeC].defini = true;
    }
}

void TgrapheVariab::noteTempsPage(const Tpage *page)
{
    // The time range of the current page, for the axes of the default coordinates.
    if (!useDefaut && page != nullptr && page->nmes() > 0 && page->ValeurVar[0]) {
        const TVecteur &t = *page->ValeurVar[0];
        MiniTemps = t[0];
        MaxiTemps = t[std::size_t(page->nmes() - 1)];
    }
}

void TgrapheVariab::metAEchelle(const Tpage *page)
{
    // The model curves follow a new scale, new model values or a fitted page.
    if ((grapheOK && modif.contient(gmEchelle)) || modif.contient(gmValeurModele) ||
        (modif.contient(gmPage) && page != nullptr && page->ModeleCalcule))
        MajCourbesModele();
    // The worlds scaled.
    if (grapheOK)
        ChercheMonde();
    // A model extrapolated to the whole abscissa range, on a new scale or a short page.
    if (grapheOK && OptionModele.contient(OmExtrapole) &&
        (modif.contient(gmEchelle) || (page != nullptr && page->nmes() < 128)))
        ExtrapoleCourbes();
}

void TgrapheVariab::dessine(Tcanvas &surface, QSizeF taille)
{
    // The graph itself, then the fit-range markers over it.
    LimiteFenetre = QRectF(QPointF(0, 0), taille);
    MajIntersections();
    // Hidden before the layer is painted: where the last paint placed them no longer holds
    // after a new scale.
    for (int i = 1; i <= 4; ++i) {
        BorneDebut[i]->Visible = false;
        BorneFin[i]->Visible = false;
    }
    Draw(surface, taille);
    if (ServiceVues().ModeleEnCours() && grapheOK)
        PeintBornes(surface);
    // The line being drawn is not on the layer, so that the release reaches the tool.
    if (ligneEnAttente_ && ligneEnAttente_->Visible) {
        canvas = &surface;
        surface.setRepere(ligneEnAttente_->Position, ligneEnAttente_->RotationAngle);
        ligneEnAttente_->Paint(*this);
        surface.setRepere(QPointF(), 0);
        canvas = nullptr;
    }
}

void TgrapheVariab::finPeinture()
{
    // Everything asked was drawn; the messages found while drawing wait for the paint's end.
    if (grapheOK) {
        modif = {};
        if (orthoAverifier && verifierOrtho) {
            DiffereMessage(constmes::VerifierOrthonorme);
            orthoAverifier = false;
            verifierOrtho = false;
        }
        if (AxeLogImpossible) {
            DiffereMessage(constmes::MessageAxeLog);
            AxeLogImpossible = false;
        }
    }
    // The point being moved is forgotten once the tool is another.
    if (curseur != curMove) {
        indexPointCourant = -1;
        courbePointCourant = 0;
    }
    // The model panel's curve properties follow the curves drawn.
    if (grapheOK)
        ServiceModelisation().MajProprieteCourbe();
    // The model crosshair follows the model curve, wherever the rebuild put it.
    if (curseur == curReticuleModele && CurseurOsc != nullptr) {
        const int i = ChercheCourbeModele();
        CurseurOsc->indexCourbe = i;
        if (i >= 0)
            CurseurOsc->mondeC = courbes[std::size_t(i)]->iMondeC;
        // On a new scale or model, back onto the model's value where the mouse left it.
        if (abscisseReticuleModele_ && grapheOK) {
            const int k = CourbeValeurModele();
            double x, y;
            if (k >= 0 && CurseurOsc->mondeC >= 1 && CurseurOsc->mondeC <= mondeMax) {
                MondeRT(CurseurOsc->Pc, CurseurOsc->mondeC, x, y);
                metReticuleModele(k, *abscisseReticuleModele_, y);
            }
        }
    }
}

void TgrapheVariab::PeintBornes(Tcanvas &surface)
{
    PlaceBornes();
    // The layer was painted by Draw: the markers placed after it are painted now, inside the
    // plot area like the curves they bound.
    canvas = &surface;
    surface.setDecoupe(LimiteCourbe);
    for (int i = 1; i <= 4; ++i)
        for (TBorneShape *b : {BorneDebut[i].get(), BorneFin[i].get()})
            if (b->Visible) {
                surface.setRepere(b->Position, b->RotationAngle);
                b->Paint(*this);
            }
    surface.setRepere(QPointF(), 0);
    surface.finDecoupe();
    canvas = nullptr;
}

int TgrapheVariab::ChercheCourbeModele() const
{
    if (NbreModele >= 2)
        return indexCourbeModele >= 0 && indexCourbeModele < int(courbes.size()) ? indexCourbeModele : -1;
    for (int i = 0; i < int(courbes.size()); ++i)
        if (courbes[std::size_t(i)]->Page == pageCourante && courbes[std::size_t(i)]->trace.contient(trLigne))
            return i;
    return -1;
}

void TgrapheVariab::ImprimerGraphe(float &y) { VersImprimante(y); }

void TgrapheVariab::ImprModeleBtnClick()
{
    if (!OKMes(constmes::ImpressionGraphe))
        return;
    QPrinter &printer = ImprimanteActive();
    if (!DebutImpression(printer))
        return;
    TfinImpression fin;
    float y = 0;
    ImprimerGraphe(y);
    InitImpression(y);
    ImprimeLignes(TexteModele, constmes::TitreModelisation, y);
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage *page = pages[std::size_t(p)];
        if (page == nullptr || (superposePage ? !page->Active : p != pageCourante))
            continue;
        ImprimeLignes(page->TexteResultatModele, page->TitrePage(), y);
    }
}

void TgrapheVariab::InitCoordonneesGraphe()
{
    curseur = curSelect;
    ServiceModelisation().SetModeleMagnum(false);
    // Fixed ranges of an older document do not hold for the new coordinates.
    useDefaut = false;
    for (int k = 1; k <= 6; ++k) {
        coordonnee[k].nomX.clear();
        coordonnee[k].nomY.clear();
        coordonnee[k].codeX = coordonnee[k].codeY = grandeurInconnue;
    }
    if (NbreVariab < 1)
        return;
    const QString abscisse = grandeurs[indexVariab[0]]->nom;
    int k = 0;
    TindiceMonde w = 1;
    QString unitePrecedente;
    for (int i = 1; i < NbreVariab; ++i) {
        const Tgrandeur *g = grandeurs[indexVariab[i]];
        if (g->fonct.genreC != g_experimentale)
            continue;
        if (k > 0 && g->nomUnite() != unitePrecedente)
            ++w;
        unitePrecedente = g->nomUnite();
        ++k;
        TCoordonnee &c = coordonnee[k];
        c.nomX = abscisse;
        c.nomY = g->nom;
        c.Ligne = LiDroite;
        c.iMondeC = std::min(w, mondeMax);
        monde[c.iMondeC].Graduation = gLin;
        if (k == 6)
            return; // the texts stay, as at the sixth ordinate
    }
    DessinTexts.clear();
}

// --- the views' service: the variables graph and its tab

namespace {
TgrapheVariab *grapheVariabVues = nullptr;
} // namespace

TgrapheVariab *GrapheVariabVues() { return grapheVariabVues; }

std::unique_ptr<TgrapheMes> TserviceVuesGraphes::CreeGrapheVariab(TPaintBox *paintBox)
{
    auto graphe = std::make_unique<TgrapheVariab>(paintBox);
    grapheVariabVues = graphe.get();
    graphe->OnDetruit = [g = graphe.get()] {
        if (grapheVariabVues == g)
            grapheVariabVues = nullptr;
    };
    if (FMesurielMain != nullptr && paintBox == FMesurielMain->PaintBox1) {
        auto *onglet = new TongletGraphe(*FMesurielMain, *graphe);
        onglet->SetGrapheResidu(GrapheResiduVues());
        graphe->onglet = onglet;
    }
    return graphe;
}

// The variables graph's own flag, which its modelling panel being shown also sets.
bool TserviceVuesGraphes::ModeleEnCours() const
{
    if (grapheVariabVues != nullptr && grapheVariabVues->modeleEnCours)
        return true;
    return FMesurielMain != nullptr && !FMesurielMain->PanelModele->isHidden();
}

void CompleteContexteVariab(TcontexteLatex &contexte)
{
    contexte.imprimeVariab = [](float &bas) {
        if (TgrapheVariab *g = GrapheVariabVues())
            g->ImprimerGraphe(bas);
    };
}
