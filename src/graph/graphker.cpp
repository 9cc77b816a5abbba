// The graph object: creation, reset and curves.
#include "graphker.h"
#include "numerics/uniteker.h"
#include "document/formules/grandeurs.h"
#include "graphkerCurseur.h"
#include "graphkerFormes.h"
#include "graphkerPaintBox.h"

TgrapheMes::TgrapheMes(TPaintBox *apaintBox)
{
    modif = {gmXY};
    paintBox = apaintBox;
    // The lists call back into this graph when a text or a line changes. The lambdas capture this,
    // so the lists must not outlive the graph.
    DessinTexts.notification = [this](TdessinText &t, TnotificationListe a) { NotifyText(t, a); };
    DessinLines.notification = [this](TdessinLine &l, TnotificationListe a) { NotifyLine(l, a); };
    mondeDerivee = 1;
    UnitePente = std::make_unique<Tunite>();
    monde[0].horizontal = true;
    mondeVecteur[2].vitesse = false;
    // Only coordinates 1 to 6 take their colour, style and pattern from the settings.
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee &c = coordonnee[i];
        c.couleur = ReglagesGraphe.CouleurCoord[i];
        c.styleT = ReglagesGraphe.StyleCoord[i];
        c.Motif = ReglagesGraphe.MotifCoord[i];
    }
    LineEcartX = std::make_unique<TligneEcart>();
    LineEcartY = std::make_unique<TligneEcart>();
    // Once in the layer, these lines are among the items whose graphe_ the destructor clears.
    AjouteCalque(LineEcartX.get());
    AjouteCalque(LineEcartY.get());
    // The box is kept separately so that the destructor can unhook these handlers. They capture
    // this and would otherwise call into a destroyed graph.
    boite_ = paintBox;
    if (paintBox) {
        paintBox->OnMouseDown = [this](const TsourisGraphe &e) { SourisBas(e); };
        paintBox->OnMouseMove = [this](const TsourisGraphe &e) { SourisDeplace(e); };
        paintBox->OnMouseUp = [this](const TsourisGraphe &e) { SourisHaut(e); };
        paintBox->OnDblClick = [this](const TsourisGraphe &e) { DoubleClic(e); };
    }
    // The graph owns the cursor, reticle and selection through the *Propre_ members. The public
    // pointers only refer to them.
    curseurPropre_ = std::make_unique<TcurseurDonnees>(this);
    CurseurOsc = curseurPropre_.get();
    CurseurOsc->Stroke.couleur = 0xFFFF0000;
    reticulePropre_ = std::make_unique<TReticuleShape>(this);
    ReticuleOrigine = reticulePropre_.get();
    ReticuleOrigine->Visible = false;
    selectionPropre_ = std::make_unique<TRectSelect>(this);
    Selection = selectionPropre_.get();
    Selection->Visible = false;
    OptionGraphe = ReglagesGraphe.OptionGrapheDefaut;
    OptionModele = {OmExtrapole};
    PasPoint = 1;
    UnAxeX = true;
    Reset();
    avecAxeX = avecAxeY = true;
    LimiteFenetre = QRectF(0, 0, 100, 100);
}

TgrapheMes::~TgrapheMes()
{
    // Items outliving the graph (or destroyed after the layer) must not come back to it.
    for (TobjetCalque *o : calque_)
        o->graphe_ = nullptr;
    calque_.clear();
    if (boite_) {
        boite_->OnMouseDown = boite_->OnMouseMove = nullptr;
        boite_->OnMouseUp = boite_->OnDblClick = nullptr;
    }
}

namespace {

template <class T>
void gardeDessinsFichier(TlisteDessins<T> &liste)
{
    // Walks backwards so that erasing does not shift the items not yet seen. Clearing the flag
    // means the next Reset removes the annotations too: [file, user, file] keeps the two file
    // items, now unflagged.
    for (auto i = liste.size(); i-- > 0;) {
        if (liste[i]->dataFile)
            liste[i]->dataFile = false;
        else
            liste.erase(liste.begin() + std::ptrdiff_t(i));
    }
}

} // namespace

void TgrapheMes::Reset()
{
    courbes.clear();
    // Annotations just read from a file survive this one reset.
    gardeDessinsFichier(DessinTexts);
    gardeDessinsFichier(DessinLines);
    TitreY.clear();
    monde[0].defini = false;
    grapheOK = false;
    AutoTick = true;
    useDefaut = false;
    // The axes' quantities may be gone already (a document read frees them before the
    // windows' refresh): the worlds let go of them before their reset reads them.
    for (int m = 0; m <= mondeMax; ++m) {
        monde[m].Axe = nullptr;
        monde[m].reset(false);
    }
    modif = {gmXY};
    ResetEquivalence();
}

std::shared_ptr<TCourbe> TgrapheMes::AjouteCourbe(TVecteurPartage AX, TVecteurPartage AY, TindiceMonde Am, int Nbre,
                                                  Tgrandeur *grandeurX, Tgrandeur *grandeurY, int Apage)
{
    auto c = std::make_shared<TCourbe>(std::move(AX), std::move(AY), 0, Nbre - 1, grandeurX, grandeurY);
    c->Page = Apage;
    c->Couleur = GetCouleurPage(Apage);
    c->StyleT = ReglagesGraphe.StylePages[IndexPage(Apage)];
    c->Motif = ReglagesGraphe.MotifPages[IndexPage(Apage)];
    // A world index out of range leaves the curve with the world it was built with. Only the world
    // it goes to is marked undefined.
    if (Am >= 0 && Am <= mondeMax) {
        c->iMondeC = Am;
        monde[Am].defini = false;
    }
    courbes.push_back(c);
    monde[0].defini = false; // the next painting rescales
    return c;
}

void TgrapheMes::MajNomGr()
{
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee &c = coordonnee[i];
        // A code outside 0..NbreGrandeurs-1 leaves the stored name as it was.
        if (c.codeY >= 0 && c.codeY < NbreGrandeurs)
            c.nomY = grandeurs[c.codeY]->nom;
        if (c.codeX >= 0 && c.codeX < NbreGrandeurs)
            c.nomX = grandeurs[c.codeX]->nom;
    }
}

void TgrapheMes::RenommeCoordonnees(const QString &ancien, const QString &nouveau)
{
    // Both names of each of the six coordinates are checked.
    for (int i = 1; i <= 6; ++i)
        for (QString *nom : {&coordonnee[i].nomX, &coordonnee[i].nomY})
            if (*nom == ancien)
                *nom = nouveau;
}
