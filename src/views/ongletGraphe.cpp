/*
 * Connects the main window's Graphe tab widgets to the variables graph and, when one is set, to
 * the residuals graph. The constructor builds the menu items, connects the buttons and menus,
 * installs the paint and mouse callbacks, and routes pinch gestures through eventFilter. The
 * destructor clears those callbacks. Each paint of the main graph queues MajApresPeinture, which
 * sets widget states. It also repaints the residuals when the abscissa range or curve area has
 * moved since PaintBoxResiduPaint last recorded them. The coordinates dialog is a function
 * installed with InstalleDialogueCoordonnees; with none installed, the Coordonnées button does
 * nothing.
 */
#include "views/ongletGraphe.h"

#include "app/mesMain.h"
#include "app/servicesVues.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "files/saveasU.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/nan.h"
#include "numerics/protege.h"
#include "platform/imageFichier.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"
#include "views/grapheResidu.h"
#include "views/grapheVariabU.h"
#include "views/menuVecteurs.h"

#include <QActionGroup>
#include <QGestureEvent>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QPrinter>

#include <cmath>

namespace {
// Empty until a dialog is installed; CoordonneesBtnClick tests it before every use.
TdialogueCoordonnees dialogueCoordonnees;
} // namespace

TdialogueCoordonnees InstalleDialogueCoordonnees(TdialogueCoordonnees dialogue)
{
    // Returns the dialog it replaces, so whoever installs one can put the previous one back.
    return std::exchange(dialogueCoordonnees, std::move(dialogue));
}

TongletGraphe::TongletGraphe(TFMesurielMain &fenetre, TgrapheVariab &graphe)
    : QObject(&fenetre), f_(fenetre), graphe_(graphe)
{
    // creeMenus must come first: connecte walks GroupeOutils and the items creeMenus creates,
    // which are still null before it runs.
    creeMenus();
    connecte();
    Vecteurs = new TmenuVecteurs(fenetre, graphe);
    // Each callback captures this; the destructor resets them all so none calls the tab after it
    // is gone.
    f_.PaintBox1->OnPaint = [this](Tcanvas &c) { PaintBox1Paint(c); };
    // The press position is recorded before the graph handles the press, so a menu opened from
    // this press can use it.
    graphe_.OnMouseDown = [this](const TsourisGraphe &e) {
        PaintBox1MouseDown(e);
        Protege([&] { graphe_.PaintBoxMouseDown(e); });
    };
    graphe_.OnMouseMove = [this](const TsourisGraphe &e) {
        derniereSouris = e.P;
        Protege([&] { graphe_.PaintBoxMouseMove(e); });
    };
    // PaintBox1Click runs after the graph's own release handling, so a text the release is still
    // editing is finished only afterwards.
    graphe_.OnMouseUp = [this](const TsourisGraphe &e) {
        derniereSouris = e.P;
        Protege([&] { graphe_.PaintBoxMouseUp(e); });
        PaintBox1Click();
    };
    graphe_.OnDblClick = [this](const TsourisGraphe &e) { Protege([&] { graphe_.PaintBoxDblClick(e); }); };
    // Pinch gestures reach the paint box only once grabbed; the filter installed next turns them
    // into zooms.
    f_.PaintBox1->grabGesture(Qt::PinchGesture);
    f_.PaintBox1->installEventFilter(this);
    // Leaving the tab, the tool's hint went with it; back on it, the hint shows again.
    connect(f_.WindowTab, &QTabWidget::currentChanged, this, Commande([this] {
        // The argument is true when the Graphe tab is not the current one.
        graphe_.MajAideOutil(f_.WindowTab->currentWidget() != f_.GrapheTab);
    }));
}

TongletGraphe::~TongletGraphe()
{
    f_.PaintBox1->OnPaint = nullptr;
    f_.PaintBoxResidu->OnPaint = nullptr;
    graphe_.OnMouseDown = graphe_.OnMouseMove = graphe_.OnMouseUp = graphe_.OnDblClick = nullptr;
}

// Only a non-null residuals graph gets this tab's paint handler.
void TongletGraphe::SetGrapheResidu(TgrapheResidu *residu)
{
    residu_ = residu;
    if (residu_ != nullptr)
        f_.PaintBoxResidu->OnPaint = [this](Tcanvas &c) { PaintBoxResiduPaint(c); };
}

void TongletGraphe::creeMenus()
{
    // The tool menu: one exclusive group, the tool's Tag in each item's data.
    QMenu *m = f_.CurseurMenu;
    // An exclusive group: checking one tool unchecks the previous one.
    GroupeOutils = new QActionGroup(m);
    GroupeOutils->setExclusive(true);
    // The tag stored as data is what SelectItemClick reads back to choose the tool.
    const auto outil = [&](QAction *item, int tag) {
        item->setCheckable(true);
        item->setData(tag);
        GroupeOutils->addAction(item);
        return item;
    };
    outil(f_.SelectItem, curSelect);
    TexteItem = outil(m->addAction(QStringLiteral("Texte")), curTexte);
    LigneItem = outil(m->addAction(QStringLiteral("Ligne")), curLigne);
    GommeItem = outil(m->addAction(QStringLiteral("Gomme")), curEfface);
    ReticuleItem = outil(m->addAction(QStringLiteral("Réticule libre")), curReticule);
    ReticuleDataItem = outil(m->addAction(constmes::ReticuleDonnees), curReticuleData);
    // Created in the group but hidden; CurseurMenuPopup never shows it.
    ReticuleDataItem->setVisible(false);
    ReticuleModeleItem = outil(m->addAction(constmes::ReticuleModele), curReticuleModele);
    EquivalenceItem = outil(m->addAction(QStringLiteral("Equivalence")), curEquivalence);
    m->addSeparator();
    CurModeleItem = m->addAction(QStringLiteral("&Valeur modélisée"));
    // It carries the reticle tag but is not in the group, so it goes to the modelling service and
    // not to SelectItemClick.
    CurModeleItem->setData(int(curReticuleModele));
    addModeleItem = m->addAction(QStringLiteral("Afficher le modèle"));
    CurOrigineItem = m->addAction(QStringLiteral("Origine abscisse"));
    CurOrigineItem->setData(int(curOrigine));

    // The axes menu: "Imprimer graphe" is already there, the others around it in order.
    QMenu *a = f_.AxesMenu;
    QAction *imprimer = f_.PrintGraphItem;
    // Each new item is inserted just before "Imprimer graphe", so the four keep their order above
    // it. Items added afterwards with addAction land at the end of the menu.
    const auto avant = [&](const QString &texte) {
        auto *item = new QAction(texte, a);
        a->insertAction(imprimer, item);
        return item;
    };
    CoordonneesItem = avant(QStringLiteral("Coordonnées"));
    ModeleItem = avant(QStringLiteral("Modélisation"));
    ModeleItem->setShortcut(QKeySequence(Qt::Key_F9));
    IncertItem = avant(QStringLiteral("Incertitudes"));
    IncertItem->setCheckable(true);
    ProprieteCourbe = avant(QStringLiteral("Caractéristiques"));
    SaveGraphItem = a->addAction(QStringLiteral("Enregistrer graphe"));
    CopierGrapheItem = a->addAction(QStringLiteral("Copier graphe"));
    IntersectionBis = a->addAction(QStringLiteral("Tracé des intersections"));
    IntersectionBis->setCheckable(true);
    IntersectionBis->setVisible(false);
    RazTgItem = a->addAction(QStringLiteral("RàZ tangente"));
    CurModeleBis = a->addAction(QStringLiteral("Tableau de valeurs"));
}

void TongletGraphe::connecte()
{
    // Each handler is wrapped by Commande before it is connected.
    const auto relie = [this](QAction *item, auto f) { connect(item, &QAction::triggered, this, Commande(f)); };
    const auto bouton = [this](QToolButton *b, auto f) { connect(b, &QToolButton::clicked, this, Commande(f)); };
    bouton(f_.CurseurBtn, [this] { CurseurBtnClick(); });
    bouton(f_.CoordonneesBtn, [this] { CoordonneesBtnClick(); });
    bouton(f_.ZoomAutoBtn, [this] { ZoomAutoBtnClick(); });
    bouton(f_.ZoomBtn, [this] { ZoomBtnClick(); });
    bouton(f_.ZoomArrBtn, [this] { ZoomArrBtnClick(); });
    bouton(f_.ModeleBtn, [] { ServiceModelisation().ModeleBtnClick(); });
    bouton(f_.ModeleGrBtn, [] { ServiceModelisation().ModeleGrBtnClick(); });
    bouton(f_.BornesBtn, [] { ServiceModelisation().BornesBtnClick(); });
    bouton(f_.AnimationBtn, [] { ServiceModelisation().AnimationBtnClick(); });
    // Every group item, including the window's own SelectItem, passes itself so its data gives the
    // tool.
    for (QAction *item : GroupeOutils->actions())
        relie(item, [this, item] { SelectItemClick(item); });
    relie(CurModeleItem, [] { ServiceModelisation().CurModeleItemClick(); });
    // "Tableau de valeurs" does the same as "Valeur modélisée".
    relie(CurModeleBis, [] { ServiceModelisation().CurModeleItemClick(); });
    relie(CurOrigineItem, [this] { CurOrigineItemClick(); });
    relie(CoordonneesItem, [this] { CoordonneesBtnClick(); });
    relie(ModeleItem, [] { ServiceModelisation().ModeleItemClick(); });
    relie(IncertItem, [] { ServiceModelisation().IncertItemClick(); });
    relie(IntersectionBis, [] { ServiceModelisation().IntersectionItemClick(); });
    relie(ProprieteCourbe, [] { ServiceModelisation().ProprieteCourbeClick(); });
    relie(f_.PrintGraphItem, [this] { PrintGraphItemClick(); });
    relie(SaveGraphItem, [this] { SaveGraphItemClick(); });
    relie(CopierGrapheItem, [this] { CopyGraphItem(); });
    relie(RazTgItem, [this] { RazTgItemClick(); });
    connect(f_.AxesMenu, &QMenu::aboutToShow, this, Commande([this] { AxesMenuPopup(); }));
    // The menu's own opening only sets visibility; CurseurBtnClick also passes true, which sets
    // which items are enabled.
    connect(f_.CurseurMenu, &QMenu::aboutToShow, this, Commande([this] { CurseurMenuPopup(false); }));
    // The residuals show with the modelling panel when "Avec résidus" is ticked.
    connect(f_.ResidusItem, &QAction::toggled, this, Commande([this](bool coche) { MontreResidus(coche); }));
}

void TongletGraphe::MontreResidus(bool coche)
{
    // The refresh gives the residuals graph the fit and the main graph's abscissa range.
    if (coche)
        f_.WMMesMaj(TtypeMaj::ModeleAjuste);
    const bool visible = coche && !f_.PanelModele->isHidden();
    f_.PaintBoxResidu->setVisible(visible);
    if (!visible)
        return;
    // The residuals take a third of the height, as after a resize of the window.
    const int hauteur = f_.SplitterResidu->height() - f_.SplitterResidu->handleWidth();
    // Example: a 300-pixel splitter with a 6-pixel handle gives hauteur 294, so the sizes are 196
    // and 98.
    f_.SplitterResidu->setSizes({hauteur - hauteur / 3, hauteur / 3});
}

void TongletGraphe::repeint() { f_.PaintBox1->update(); }

// --- painting

void TongletGraphe::PaintBox1Paint(Tcanvas &surface)
{
    // No painting while the file is being updated.
    if (f_.majFichierEnCours)
        return;
    // With pageCourante above zero, the graph is marked ready before it paints.
    if (pageCourante > 0)
        graphe_.grapheOK = true;
    // Room for the residuals' labels too: both abscissas line up.
    graphe_.placeGaucheMinimale = residusSousLeGraphe() ? residu_->PlaceGauche : 0;
    graphe_.PaintBoxPaint(surface, QSizeF(f_.PaintBox1->size()));
    // Widgets change after the paint, not inside it.
    QMetaObject::invokeMethod(this, Commande([this] { MajApresPeinture(); }), Qt::QueuedConnection);
}

void TongletGraphe::MajApresPeinture()
{
    const auto &courbes = graphe_.courbes;
    // "Vecteurs" shows only for a ready graph whose first curve has both an x and a y variable,
    // each with a non-zero CodeGrandeurDe.
    const bool vecteurs = graphe_.grapheOK && !courbes.empty() && courbes.front()->varX != nullptr &&
                          courbes.front()->varY != nullptr && CodeGrandeurDe(courbes.front()->varX.get()) != 0 &&
                          CodeGrandeurDe(courbes.front()->varY.get()) != 0;
    f_.VecteursBtn->setVisible(vecteurs);
    IncertItem->setChecked(ReglagesAjustement.TraceEllipse);
    f_.GrapheToolBar->setEnabled(graphe_.grapheOK);
    if (f_.WindowTab->currentWidget() == f_.GrapheTab)
        graphe_.MajAideOutil();
    // A zoom, a pan or a new scale of the main graph moves the residuals' abscissa with it:
    // they are painted again now, not at the next resize.
    // So are they when they are no longer the current page's for its model as it stands (a
    // page turned, a fit made or dropped).
    const Tmonde &x = graphe_.monde[mondeX];
    // x is read before this test, but it is only used below it, once the residuals are known to be
    // shown.
    if (residu_ == nullptr || f_.PaintBoxResidu->isHidden())
        return;
    // The residuals get the model state first, because Perime is checked right after.
    residu_->etatModele = graphe_.etatModele;
    // These are compared with the values PaintBoxResiduPaint recorded at its last paint.
    if (x.mini != residuMini_ || x.maxi != residuMaxi_ || residu_->Perime() ||
        graphe_.LimiteCourbe.left() != residuGauche_ || graphe_.LimiteCourbe.right() != residuDroite_)
        f_.PaintBoxResidu->update();
}

bool TongletGraphe::residusSousLeGraphe() const
{
    // The residuals count as under the graph only when they exist, are shown and are ready.
    return residu_ != nullptr && !f_.PaintBoxResidu->isHidden() && residu_->grapheOK;
}

void TongletGraphe::PaintBoxResiduPaint(Tcanvas &surface)
{
    if (residu_ == nullptr || f_.majFichierEnCours)
        return;
    residu_->etatModele = graphe_.etatModele;
    residuMini_ = graphe_.monde[mondeX].mini;
    residuMaxi_ = graphe_.monde[mondeX].maxi;
    // The graph's curve area across, which the residuals take: their abscissas line up.
    residuGauche_ = graphe_.LimiteCourbe.left();
    residuDroite_ = graphe_.LimiteCourbe.right();
    // When the main graph is not ready, the imposed edges are NaN, so the residuals place their
    // own edges.
    residu_->gaucheImposee = graphe_.grapheOK ? residuGauche_ : NaN;
    residu_->droiteImposee = graphe_.grapheOK ? residuDroite_ : NaN;
    residu_->PaintBoxPaint(surface, QSizeF(f_.PaintBoxResidu->size()), residuMini_, residuMaxi_);
    // Residuals drawn: the fit's results are on screen, the parameters can be edited again.
    // Labels wider than the graph's give it their room, after this paint.
    QMetaObject::invokeMethod(this, Commande([this] {
        f_.PanelAjuste->setEnabled(true);
        if (residusSousLeGraphe() && residu_->PlaceGauche > graphe_.PlaceGauche)
            f_.PaintBox1->update();
    }), Qt::QueuedConnection);
}

// --- mouse

void TongletGraphe::PaintBox1MouseDown(const TsourisGraphe &e)
{
    // The right button's menu comes with the release (the graph's PaintBoxMouseUp).
    derniereSouris = e.P;
}

void TongletGraphe::PaintBox1Click()
{
    // A click ends the text being drawn: it is made fully opaque and is no longer current.
    if (TdessinText *t = graphe_.DessinTextCourant) {
        t->Opacity = 1;
        graphe_.DessinTextCourant = nullptr;
    }
}

bool TongletGraphe::eventFilter(QObject *objet, QEvent *event)
{
    // Only the main paint box's events are looked at; all others go on unchanged.
    if (objet != f_.PaintBox1)
        return false;
    if (event->type() == QEvent::Gesture) {
        auto *g = static_cast<QGestureEvent *>(event);
        // A gesture event without a pinch gives null here and falls through to the tests below.
        if (auto *pince = static_cast<QPinchGesture *>(g->gesture(Qt::PinchGesture))) {
            const double facteur = pince->scaleFactor();
            TGestureEventInfo info;
            info.Location = f_.PaintBox1->mapFromGlobal(pince->centerPoint());
            // The scale change becomes a distance in pixels. For example, a factor of 1.1 on a
            // 500-pixel box gives 50. A non-finite factor gives 0.
            info.Distance = std::isfinite(facteur) ? (facteur - 1) * f_.PaintBox1->width() : 0;
            Protege([&] {
                graphe_.AffecteZoomGesture(info);
                repeint();
            });
            // Returning true consumes the event, so the paint box does not handle it again.
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *n = static_cast<QNativeGestureEvent *>(event);
        if (n->gestureType() == Qt::ZoomNativeGesture) {
            TGestureEventInfo info;
            info.Location = n->position();
            // The native value is already a change, not a ratio: 0.05 on a 500-pixel box gives 25.
            info.Distance = std::isfinite(n->value()) ? n->value() * f_.PaintBox1->width() : 0;
            Protege([&] {
                graphe_.AffecteZoomGesture(info);
                repeint();
            });
            return true;
        }
    }
    return false;
}

// --- tool bar

void TongletGraphe::CurseurBtnClick()
{
    // Enabling is set before the popup. Opening the menu then calls CurseurMenuPopup(false), which
    // only redoes visibility.
    CurseurMenuPopup(true);
    QToolButton *b = f_.CurseurBtn;
    // Opens at the button's bottom-left corner.
    f_.CurseurMenu->popup(b->mapToGlobal(QPoint(0, b->height()))); // under the button
    f_.PanelCentral->setFocus();
}

void TongletGraphe::CurseurMenuPopup(bool parBouton)
{
    const bool modeles = NbreModele > 0;
    CurModeleItem->setVisible(modeles);
    ReticuleModeleItem->setVisible(modeles);
    if (modeles)
        ReticuleModeleItem->setText(constmes::ReticuleModele);
    else {
        // With no model, the model reticle item becomes the data reticle, and shows only when some
        // curve is traced with lines.
        bool lignes = false;
        for (const auto &c : graphe_.courbes)
            lignes = lignes || c->trace.contient(trLigne);
        ReticuleModeleItem->setVisible(lignes);
        ReticuleModeleItem->setText(constmes::ReticuleDonnees);
    }
    if (parBouton) {
        const Tpage *page = ::PageCourante();
        // "Afficher le modèle" is enabled only when the current page has a computed model.
        addModeleItem->setEnabled(page != nullptr && page->ModeleCalcule);
        CurOrigineItem->setEnabled(!graphe_.superposePage);
    }
}

void TongletGraphe::CoordonneesBtnClick()
{
    // Does nothing unless the graph is ready and a dialog is installed.
    if (!graphe_.grapheOK || !dialogueCoordonnees)
        return;
    // Coordinate 1's names are kept so a rename can be detected after OK.
    const QString nomX = graphe_.coordonnee[1].nomX, nomY = graphe_.coordonnee[1].nomY;
    bool modeleEnCours = ServiceVues().ModeleEnCours();
    if (!dialogueCoordonnees(graphe_, NbreModele > 0, modeleEnCours))
        return;
    // modeleEnCours is the value the dialog left through its reference argument.
    CoordonneesOK(graphe_.coordonnee[1].nomX != nomX || graphe_.coordonnee[1].nomY != nomY, modeleEnCours);
}

void TongletGraphe::CoordonneesOK(bool nomsChanges, bool modeleEnCours)
{
    graphe_.SetPenBrush(curSelect);
    graphe_.modif.inclut(gmXY);
    // A rename clears the graph's texts, unless useDefaut is set.
    if (nomsChanges && !graphe_.useDefaut)
        graphe_.DessinTexts.clear();
    // The graph's options become the default options in ReglagesGraphe.
    ReglagesGraphe.OptionGrapheDefaut = graphe_.OptionGraphe;
    // If the dialog ended with no model in progress while the modelling panel was shown, the
    // models are dropped: count zero, state reset, panel hidden.
    if (!modeleEnCours && !f_.PanelModele->isHidden()) {
        NbreModele = 0;
        graphe_.etatModele = {};
        f_.PanelModele->hide();
    }
    repeint();
}

void TongletGraphe::ZoomAutoBtnClick()
{
    // Moving is forbidden even when the graph is not ready.
    graphe_.CurMovePermis = false;
    if (!graphe_.grapheOK)
        return;
    graphe_.modif.inclut(gmEchelle);
    // World 0 is made undefined, defaults are turned off and ticks are set to automatic, with
    // gmEchelle flagged, so the next paint rescales.
    graphe_.monde[0].defini = false;
    graphe_.useDefaut = false;
    graphe_.useDefautX = false;
    graphe_.AutoTick = true;
    repeint();
}

void TongletGraphe::ZoomBtnClick()
{
    // Only the zoom-in tool is set here; the zoom itself comes from the mouse. At least two
    // variables are required.
    if (graphe_.grapheOK && NbreVariab >= 2)
        graphe_.SetPenBrush(curZoomAv);
}

void TongletGraphe::ZoomArrBtnClick()
{
    if (!graphe_.grapheOK || NbreVariab < 2)
        return;
    graphe_.AffecteZoomArriere();
    graphe_.modif.inclut(gmEchelle);
    repeint();
}

// --- menus

void TongletGraphe::AxesMenuPopup()
{
    // The intersections item mirrors its setting and shows only with more than one model.
    IntersectionBis->setChecked(ReglagesGraphe.TraceIntersection);
    IntersectionBis->setVisible(NbreModele > 1);
}

void TongletGraphe::SelectItemClick(QAction *item)
{
    item->setChecked(true);
    graphe_.ChoixCurseurClick(item->data().toInt());
    repeint();
}

void TongletGraphe::CurOrigineItemClick()
{
    // Nothing happens when the origin tool is refused or there is no origin reticle.
    if (!graphe_.SetPenBrush(curOrigine) || graphe_.ReticuleOrigine == nullptr)
        return;
    graphe_.ReticuleOrigine->SetIsHoriz(false);
    // The reticle is placed vertically at the last recorded mouse position, such as the press that
    // opened the menu.
    graphe_.ReticuleOrigine->SetCentre(derniereSouris);
    graphe_.ReticuleOrigine->Visible = true;
    repeint();
}

void TongletGraphe::RazTgItemClick()
{
    graphe_.ResetEquivalence();
    repeint();
}

void TongletGraphe::SaveGraphItemClick()
{
    QString nom;
    // A cancelled file name saves nothing.
    if (!DemandeNomFichier(&f_, constmes::SauvegardeGraphe, QStringLiteral(".png"), nom))
        return;
    // With an empty clipboard zone, the whole paint box is saved.
    QRect zone = graphe_.zoneClipBoard.toRect();
    if (zone.isEmpty())
        zone = f_.PaintBox1->rect();
    EnregistreImagePng(f_.PaintBox1->grab(zone).toImage(), nom);
}

void TongletGraphe::CopyGraphItem() { graphe_.VersPressePapier(); }

void TongletGraphe::PrintGraphItemClick()
{
    if (!graphe_.grapheOK)
        return;
    if (!DebutImpression(ImprimanteActive()))
        return;
    // fin is scoped to this method, so it lasts through the graph's print.
    TfinImpression fin;
    // The print position starts at 0 and is passed by reference to the graph.
    float y = 0;
    graphe_.ImprimerGraphe(y);
}
