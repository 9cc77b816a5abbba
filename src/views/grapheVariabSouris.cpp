// The mouse tools of the variables graph: the tool choice, then what pressing, moving and
// releasing the mouse do with each tool.
#include "views/grapheVariabU.h"

#include "app/mesMain.h"
#include "app/servicesVues.h"
#include "app/grilleValeurs.h"
#include "app/valeurs.h"
#include "document/formules/document.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"
#include "graph/cursdata.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEquivalence.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/statcalc.h"
#include "platform/fiche.h"
#include "views/ongletGraphe.h"

#include <QAction>
#include <QMenu>
#include <QToolTip>

#include <cmath>

namespace {

// Within this many pixels, the data cursor is held.
constexpr double PriseCurseur = 5; // pixels: the data cursor is held within this distance

// The help line of the main window and the paint box's hint; none: the line goes back to
// what it shows without a hint. A hint shown under the mouse goes when its text no longer
// holds (the mouse left the point it read): the next rest of the mouse shows the new one.
void montreAide(TgrapheVariab &g, const QString &aide)
{
    if (FMesurielMain != nullptr)
        FMesurielMain->MontreAide(aide);
    if (g.paintBox == nullptr)
        return;
    const QString avant = g.paintBox->toolTip();
    g.paintBox->setToolTip(aide);
    // The tooltip is hidden only if it is still showing the old hint. A tooltip with any other
    // text stays.
    if (aide != avant && QToolTip::isVisible() && QToolTip::text() == avant)
        QToolTip::hideText();
}

// What a tool says for as long as it is in use (the mouse moves show it too).
QString aideOutil(Tcurseur c)
{
    switch (c) {
    case curReticule: return constmes::AideReticule;
    case curOrigine: return constmes::AideOrigine;
    case curEquivalence: return constmes::AideEquivalence;
    case curReticuleModele: return constmes::AideReticuleModele;
    default: return {};
    }
}

// A data curve is one on the current page that is either the model-less curve (index 0) or marked
// as experimental.
bool estCourbeDonnees(const TCourbe &c)
{
    return c.Page == pageCourante && (c.IndexModele == 0 || c.CourbeExp);
}

} // namespace

// --- the tool

void TgrapheVariab::MajAideOutil(bool ongletQuitte)
{
    if (ongletQuitte) {
        // Clearing outilAide_ forces the next call to show the tool's hint again.
        outilAide_.reset(); // the main window took the hint away
        return;
    }
    // The hint is re-sent only when the tool has changed since it was last shown.
    if (outilAide_ == curseur)
        return;
    outilAide_ = curseur;
    montreAide(*this, aideOutil(curseur));
}

bool TgrapheVariab::SetPenBrush(Tcurseur c)
{
    // The returned value tells whether the requested tool was kept or replaced by selection.
    const Tcurseur demande = c;
    // The origin tool needs an experimental quantity on the abscissa and a single page shown. Each
    // refusal shows an error and falls back to selection.
    if (c == curOrigine) {
        const Tgrandeur *x = GrandeurDeCode(coordonnee[1].codeX);
        if (x == nullptr || x->fonct.genreC != g_experimentale) {
            AfficheErreur(constmes::OrigineExperimentale);
            c = curSelect;
        } else if (superposePage) {
            AfficheErreur(constmes::NecessiteUnePage);
            c = curSelect;
        } else
            ServiceDialogue().Information(constmes::PlacerNouvelleOrigine);
    }
    if (c == curReticuleModele) {
        bool permis;
        // With fewer than two models, the model crosshair needs at least one curve of the current
        // page traced with lines. With two or more, it needs a computed fit, a built model, and
        // axes showing model 1's X and Y.
        if (NbreModele < 2) {
            permis = false;
            for (const auto &k : courbes)
                permis = permis || (k->Page == pageCourante && k->trace.contient(trLigne));
        } else {
            const Tpage *p = PageCourante();
            permis = p != nullptr && p->ModeleCalcule && etatModele.contient(ModeleConstruit) &&
                     Modeles[1] != nullptr && CodeGrandeurDe(monde[0].Axe.get()) == Modeles[1]->indexX &&
                     CodeGrandeurDe(monde[1].Axe.get()) == Modeles[1]->indexY;
        }
        if (!permis) {
            AfficheErreur(constmes::ModelisationNonAccessible);
            c = curSelect;
        }
    }
    AppliqueOutil(c);
    return c == demande;
}

void TgrapheVariab::AppliqueOutil(Tcurseur c)
{
    // No check is made here; SetPenBrush validates first. Tools listed under "unchanged" keep the
    // previous mouse pointer shape.
    curseur = c;
    switch (c) {
    case curTexte:
    case curLigne:
    case curEfface:
    case curReticuleData:
    case curZoomAv:
    case curBornes:
    case curEquivalence:
        break; // unchanged
    case curReticule:
    case curOrigine:
        curseurVue = Qt::BlankCursor;
        break;
    case curMove:
        curseurVue = Qt::SizeAllCursor;
        break;
    default:
        curseurVue = Qt::CrossCursor;
        break;
    }
    // The selection rectangle stays visible only for the tools that drag it: erase, zoom and
    // ranges.
    if (Selection != nullptr && c != curEfface && c != curZoomAv && c != curBornes)
        Selection->Visible = false;
    if (CurseurOsc != nullptr)
        CurseurOsc->Visible = c == curReticule || c == curReticuleData || c == curReticuleModele;
    if (ReticuleOrigine != nullptr)
        ReticuleOrigine->Visible = c == curOrigine || c == curMove;
    if (c == curSelect && onglet != nullptr && FMesurielMain != nullptr)
        FMesurielMain->SelectItem->setChecked(true);
    if (paintBox != nullptr)
        paintBox->setCursor(curseurVue);
}

void TgrapheVariab::ChoixCurseurClick(int tag)
{
    // Tags outside curSelect..curReticuleModele are ignored.
    if (tag < curSelect || tag > curReticuleModele)
        return;
    Tcurseur outil = Tcurseur(tag);
    if (outil == curEquivalence) {
        Tgrandeur *x = GrandeurDeCode(CodeGrandeurDe(monde[0].Axe.get()));
        Tgrandeur *y = GrandeurDeCode(CodeGrandeurDe(monde[1].Axe.get()));
        // The equivalence tool is granted only when DeriveeGrandeur gives a valid code for the
        // axes' quantities. The recall lines are switched either way.
        const CodeGrandeur d = x != nullptr && y != nullptr ? DeriveeGrandeur(*y, *x, true, true) : grandeurInconnue;
        ReglagesGraphe.LigneRappelCurseur = lrEquivalence;
        ReglagesGraphe.LigneRappelTangente = lrEquivalence;
        SetPenBrush(d >= 0 && d < grandeurInconnue ? curEquivalence : curSelect);
        return;
    }
    if (outil == curReticuleData) {
        // Without a curve the cursor has nothing to sit on.
        if (courbes.empty() || CurseurOsc == nullptr)
            outil = curSelect;
        else {
            TcurseurDonnees &c = *CurseurOsc;
            const TCourbe &k = *courbes.front();
            c.indexCourbe = 0;
            // The data cursor starts a third of the way along the first curve: DebutC 0 and finC
            // 30 give row 10.
            c.ic = (k.finC + k.DebutC) / 3;
            c.isData = true;
            c.SetComplet(ReglagesGraphe.ReticuleComplet);
            c.Stroke.dash = TStrokeDash(ReglagesGraphe.StyleReticule);
            c.Visible = true;
            // A cursor that cannot attach to the curve falls back to selection.
            if (!c.Accroche())
                outil = curSelect;
        }
    }
    SetPenBrush(outil);
    // curseur is tested after SetPenBrush, which may have replaced the requested tool.
    if (curseur == curReticuleData)
        SetPointCourant(CurseurOsc->ic, 0);
    // The current-object pointers are cleared before the pending objects they may point to are
    // destroyed. Every tool choice discards an unplaced text or line.
    DessinTextCourant = nullptr;
    DessinLineCourant = nullptr;
    texteEnAttente_.reset();
    ligneEnAttente_.reset();
    switch (curseur) {
    case curSelect:
    case curReticuleData:
        Repaint();
        break;
    case curTexte:
        // A pending text is created now and placed by the next press.
        texteEnAttente_ = std::make_unique<TdessinText>(*this);
        texteEnAttente_->Color = ReglagesGraphe.CouleurTexte;
        DessinTextCourant = texteEnAttente_.get();
        break;
    case curLigne:
        ligneEnAttente_ = std::make_unique<TdessinLine>(*this);
        ligneEnAttente_->couleur = ReglagesGraphe.CouleurLigne;
        // The pending line stays hidden until a press sets its first point.
        ligneEnAttente_->Visible = false;
        DessinLineCourant = ligneEnAttente_.get();
        break;
    case curReticule:
        if (!InitReticule()) {
            SetPenBrush(curSelect);
            break;
        }
        // The crosshair's values use the current page's constants.
        if (Tpage *p = PageCourante())
            p->affecteConstParam();
        ReglagesGraphe.LigneRappelCurseur = lrReticule;
        break;
    case curReticuleModele: {
        const int i = ChercheCourbeModele();
        if (i < 0 || CurseurOsc == nullptr) {
            SetPenBrush(curSelect);
            break;
        }
        TcurseurDonnees &c = *CurseurOsc;
        const TCourbe &k = *courbes[std::size_t(i)];
        c.Visible = true;
        c.indexCourbe = i;
        // The model crosshair starts at the middle of the model curve's row range.
        c.ic = (k.finC + k.DebutC) / 2;
        c.isData = true;
        // The cursor is attached to a data point to get its position, then freed from the data
        // points.
        c.Accroche();
        c.isData = false;
        abscisseReticuleModele_.reset(); // on the curve's point, until the mouse moves it
        Repaint();
        break;
    }
    default:
        break;
    }
}

void TgrapheVariab::SetPointCourant(int i, int c)
{
    // Only the tracking tools keep a current point; any other tool sets the index to -1, while the
    // curve number is still stored.
    const bool suivi = curseur == curSelect || curseur == curReticule || curseur == curReticuleData ||
                       curseur == curMove || curseur == curEquivalence;
    indexPointCourant = suivi ? i : -1;
    courbePointCourant = c;
    if (!suivi || i < 0 || FValeurs == nullptr || FValeurs->GridVariab->model() == nullptr)
        return;
    TgrilleValeurs *grille = FValeurs->GridVariab;
    // The grid keeps its current column, using column 0 when none is current, and moves to row i.
    const QModelIndex index = grille->model()->index(i, std::max(grille->currentIndex().column(), 0));
    if (index.isValid()) {
        grille->setCurrentIndex(index);
        grille->selectRow(i);
    }
}

// --- press

void TgrapheVariab::PaintBoxMouseDown(const TsourisGraphe &e, TBorneShape *borne)
{
    if (!grapheOK)
        return;
    // OrigineP keeps the press position, which later moves and releases use.
    OrigineP = e.P;
    if (e.bouton == Qt::RightButton) {
        // A right press prepares the curve context menu. With no curve near, k is -1 and
        // iPropCourbe falls back to 0, but the curve properties item is hidden.
        const int k = CourbeProche(OrigineP);
        iPropCourbe = std::max(k, 0);
        if (onglet != nullptr && iPropCourbe < int(courbes.size())) {
            const TCourbe &c = *courbes[std::size_t(iPropCourbe)];
            const bool donnees = k >= 0 && estCourbeDonnees(c) && c.varX != nullptr && c.varY != nullptr;
            onglet->ProprieteCourbe->setVisible(donnees);
            if (donnees)
                onglet->ProprieteCourbe->setText(constmes::Caracteristiques + c.varY->nom + QStringLiteral("=f(") +
                                                 c.varX->nom + u')');
            onglet->IncertItem->setChecked(ReglagesAjustement.TraceEllipse);
        }
        return;
    }
    // Only the selection tool drags a fit-range marker; under another tool (the "Bornes"
    // rectangle among them) a press on a marker is a press on the graph. A marker taken
    // otherwise would stay taken, frozen where it stood on every page after.
    if (borne != nullptr && curseur == curSelect) {
        BorneSelect = borne;
        borne->SetIsSelected(true);
    }
    switch (curseur) {
    case curSelect:
        // A press with the selection tool away from any marker starts panning, when panning is
        // allowed.
        if (CurMovePermis && BorneSelect == nullptr && ReticuleOrigine != nullptr) {
            AppliqueOutil(curMove);
            ReticuleOrigine->SetIsHoriz(true);
            ReticuleOrigine->Position = OrigineP;
            ReticuleOrigine->Width = ReticuleOrigine->Height = 0;
            ReticuleOrigine->SetCentre(OrigineP);
            ReticuleOrigine->Visible = true;
            // The pan reference is reset so that the first move measures from the press.
            dernierPan_ = OrigineP;
        }
        break;
    case curTexte: {
        // The pending text is taken out before the tool changes back to selection. If LitOption
        // fails, the text is destroyed at the end of this case.
        std::unique_ptr<TdessinText> texte = std::move(texteEnAttente_);
        DessinTextCourant = nullptr;
        SetPenBrush(curSelect);
        if (!texte)
            break;
        texte->affecteXY(float(OrigineP.x()), float(OrigineP.y()));
        if (texte->LitOption()) {
            DessinTexts.Add(std::move(texte));
            ModifFichier = true;
        }
        break;
    }
    case curLigne:
        if (ligneEnAttente_) {
            // A press fixes the line's first point, and the release fixes the second.
            ligneEnAttente_->affectePoint1(float(OrigineP.x()), float(OrigineP.y()));
            ligneEnAttente_->Width = ligneEnAttente_->Height = 0;
            ligneEnAttente_->Visible = true;
        }
        break;
    case curEfface:
    case curZoomAv:
    case curBornes:
        if (Selection != nullptr) {
            // The rectangle starts empty at the press point and grows with the moves.
            Selection->Position = OrigineP;
            Selection->Width = Selection->Height = 0;
            Selection->Visible = true;
            Selection->BringToFront();
        }
        break;
    case curReticuleData:
        // A press moves the data cursor to the data point nearest to the press.
        GetCurseurProche(OrigineP, false);
        deplaceReticuleDonnees(OrigineP);
        break;
    case curEquivalence: {
        QPointF P = OrigineP;
        // i is the row of the point nearest to the press on the equivalence curve. A miss still
        // repaints.
        const int i = PointProche(P, indexCourbeEquivalence, false, false);
        if (i >= 0) {
            AjouteEquivalence(i, true);
            SetPointCourant(i, indexCourbeEquivalence);
        }
        Repaint();
        break;
    }
    default:
        break;
    }
}

// The data cursor on the data point nearest to P, which becomes current.
void TgrapheVariab::deplaceReticuleDonnees(QPointF P)
{
    if (CurseurOsc == nullptr)
        return;
    int k;
    TindiceMonde m;
    // PointProcheGrandeur gives the row i and the curve k. Either being negative leaves the cursor
    // where it was.
    const int i = PointProcheGrandeur(P, k, m);
    if (i < 0 || k < 0)
        return;
    TcurseurDonnees &c = *CurseurOsc;
    c.indexCourbe = k;
    c.ic = i;
    c.isData = true;
    c.Accroche();
    SetPointCourant(i, k);
    Repaint();
}

// The free crosshair at P, on the world of the nearest curve (curve 0's when none is near).
void TgrapheVariab::placeReticule(QPointF P)
{
    if (CurseurOsc == nullptr)
        return;
    TcurseurDonnees &c = *CurseurOsc;
    // A copy is searched so that the crosshair stays exactly at P and is not snapped to the point
    // found.
    QPointF proche = P;
    int k;
    TindiceMonde m;
    PointProcheGrandeur(proche, k, m);
    if (k >= 0)
        c.mondeC = m;
    else if (!courbes.empty())
        c.mondeC = courbes.front()->iMondeC;
    c.isData = false;
    c.Pc = P;
    c.Repaint();
}

void TgrapheVariab::placeReticuleModele(QPointF P)
{
    // The mouse position is converted in the model curve's own world. The abscissa is remembered
    // only if the crosshair could be placed there.
    const int k = CourbeValeurModele();
    if (CurseurOsc == nullptr || k < 0)
        return;
    const TindiceMonde m = courbes[std::size_t(k)]->iMondeC;
    if (m < 1 || m > mondeMax || !monde[m].defini)
        return;
    double x, y;
    MondeRT(P, m, x, y);
    if (metReticuleModele(k, x, y))
        abscisseReticuleModele_ = x;
}

bool TgrapheVariab::metReticuleModele(int k, double x, double proche)
{
    if (CurseurOsc == nullptr || k < 0 || k >= int(courbes.size()))
        return false;
    const TindiceMonde m = courbes[std::size_t(k)]->iMondeC;
    if (m < 1 || m > mondeMax || !monde[m].defini)
        return false;
    // The ordinate comes from the curve's value at x, with proche passed as the value to search
    // near; no value means the crosshair stays.
    const std::optional<double> modele = ValeurCourbeEn(k, x, proche);
    if (!modele)
        return false;
    TcurseurDonnees &c = *CurseurOsc;
    QPointF P;
    WindowRT(x, *modele, m, P);
    // Repainted only when it moves: a paint's end places it again.
    const bool deplace = c.mondeC != m || c.isData || std::fabs(P.x() - c.Pc.x()) + std::fabs(P.y() - c.Pc.y()) > 0.5;
    c.mondeC = m;
    c.isData = false;
    c.Pc = P;
    if (deplace)
        c.Repaint();
    return true;
}

// --- move

void TgrapheVariab::PaintBoxMouseMove(const TsourisGraphe &e, TBorneShape *)
{
    // Right-button drags are ignored, because the right button belongs to the context menu.
    if (!grapheOK || e.boutons.testFlag(Qt::RightButton))
        return;
    OrigineP = e.P;
    // The tool's hint is shown unless a case below replaces it.
    QString aide = aideOutil(curseur);
    const bool gauche = e.boutons.testFlag(Qt::LeftButton);
    switch (curseur) {
    case curSelect:
        if (!gauche) {
            if (paintBox != nullptr)
                paintBox->setCursor(DessinLineCourant != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else {
            if (BorneSelect != nullptr && BorneSelect->IndexCourbe >= 0 &&
                BorneSelect->IndexCourbe < int(courbes.size())) {
                QPointF P = OrigineP;
                // A dragged marker jumps to the nearest point of its own curve. When none is found
                // it stays, but is still repainted.
                if (PointProche(P, BorneSelect->IndexCourbe, false, borneVerticale(BorneSelect->IndexModele)) >= 0)
                    BorneSelect->SetCentre(P);
                BorneSelect->Repaint();
            }
            // Only a text already placed follows the mouse; the pending one waits for its press.
            if (DessinTextCourant != nullptr && DessinTextCourant != texteEnAttente_.get())
                DessinTextCourant->affecteXY(float(OrigineP.x()), float(OrigineP.y()));
            aide = constmes::AideDeplaceZoom;
        }
        // While a fit is in progress over the model curve, the hint shows the residual under the
        // mouse instead.
        if (ServiceVues().ModeleEnCours() && indexCourbeModele != -1)
            aide = AideResidu(OrigineP);
        break;
    case curLigne:
        // The line follows the mouse only after the press has made it visible.
        if (ligneEnAttente_ && ligneEnAttente_->Visible) {
            ligneEnAttente_->affectePoint2(float(OrigineP.x()), float(OrigineP.y()));
            Repaint();
        }
        break;
    case curEfface:
    case curZoomAv:
    case curBornes:
        if (gauche && Selection != nullptr) {
            // Width and height go negative when dragging left or up; the release code swaps the
            // corners.
            Selection->Width = float(OrigineP.x() - Selection->Position.x());
            Selection->Height = float(OrigineP.y() - Selection->Position.y());
            Selection->Repaint();
        }
        break;
    case curReticule:
        placeReticule(OrigineP);
        break;
    case curReticuleData:
        // When hovering, or while the cursor is hidden, the code only checks whether the mouse is
        // near it. A left drag of a visible cursor moves it.
        if (!gauche || !curseurVisible) {
            GetCurseurProche(OrigineP, false);
            if (paintBox != nullptr)
                paintBox->setCursor(curseurVisible ? Qt::ArrowCursor : Qt::PointingHandCursor);
        } else
            deplaceReticuleDonnees(OrigineP);
        break;
    case curOrigine:
        if (ReticuleOrigine != nullptr) {
            ReticuleOrigine->SetIsHoriz(false);
            ReticuleOrigine->SetCentre(OrigineP);
        }
        break;
    case curMove:
        // Moving with the button up ends panning.
        if (!gauche) {
            AppliqueOutil(curSelect);
            break;
        } else {
            // The change since the previous event, so that a drag moves the graph by its
            // length however many events it is made of.
            const QPointF d = OrigineP - dernierPan_;
            dernierPan_ = OrigineP;
            Tmonde &X = monde[0];
            // X.a is in pixels per unit. For example, d.x = 20 with a = 10 lowers mini and maxi by
            // 2, so the graph follows a drag to the right.
            X.mini -= d.x() / X.a;
            X.maxi -= d.x() / X.a;
            X.defini = true;
            for (int m = 1; m <= 2; ++m) {
                Tmonde &Y = monde[m];
                // A Y world with a zero or non-finite scale keeps its bounds.
                if (Y.a != 0 && std::isfinite(Y.a)) {
                    Y.mini -= d.y() / Y.a;
                    Y.maxi -= d.y() / Y.a;
                }
                Y.defini = true;
            }
            if (ReticuleOrigine != nullptr) {
                const QPointF depuis = ReticuleOrigine->centre() - OrigineP;
                // The origin crosshair is moved and the graph repainted only once the mouse is
                // more than 8 pixels (|dx| + |dy|) away.
                if (std::fabs(depuis.x()) + std::fabs(depuis.y()) > 8) {
                    ReticuleOrigine->SetCentre(OrigineP);
                    ReticuleOrigine->BringToFront();
                    Repaint();
                }
            }
        }
        break;
    case curReticuleModele:
        SetReticuleModele(OrigineP);
        placeReticuleModele(OrigineP);
        break;
    default:
        break;
    }
    // outilAide_ is recorded so that MajAideOutil does not override the hint just shown.
    outilAide_ = curseur;
    montreAide(*this, aide);
}

// --- release

void TgrapheVariab::PaintBoxMouseUp(const TsourisGraphe &e, TBorneShape *)
{
    // Negative coordinates mean the release happened off the graph.
    if (e.P.x() < 0 || e.P.y() < 0 || !grapheOK) {
        lacheBorne(); // released off the graph: the range stays as it was
        return;
    }
    OrigineP = e.P;
    if (e.bouton == Qt::RightButton) {
        const int k = CourbeProche(OrigineP);
        iPropCourbe = std::max(k, 0);
        // A right release on a data curve opens its properties. Elsewhere, the axes menu opens 8
        // pixels below and right of the mouse, except with the crosshair tools.
        if (k >= 0 && estCourbeDonnees(*courbes[std::size_t(k)]))
            ServiceModelisation().ProprieteCourbeClick();
        else if (curseur != curReticule && curseur != curReticuleData && FMesurielMain != nullptr &&
                 paintBox != nullptr)
            FMesurielMain->AxesMenu->popup(paintBox->mapToGlobal(OrigineP.toPoint() + QPoint(8, 8)));
        return;
    }
    switch (curseur) {
    case curSelect:
        // With the vector option on, a release away from any marker toggles a point's selection.
        if (BorneSelect == nullptr && ReglagesGraphe.UseSelectVecteur)
            basculePointVecteur();
        if (BorneSelect != nullptr)
            relacheBorne(*BorneSelect);
        // The current pointers are cleared except where they point at the pending objects.
        if (DessinTextCourant != texteEnAttente_.get())
            DessinTextCourant = nullptr;
        if (DessinLineCourant != ligneEnAttente_.get())
            DessinLineCourant = nullptr;
        break;
    case curLigne: {
        std::unique_ptr<TdessinLine> ligne = std::move(ligneEnAttente_);
        DessinLineCourant = nullptr;
        SetPenBrush(curSelect);
        // A line never pressed (still hidden) is discarded silently.
        if (!ligne || !ligne->Visible)
            break;
        ligne->affectePoint2(float(OrigineP.x()), float(OrigineP.y()));
        // A line of 3 pixels or less (|width| + |height|) counts as a click. An error is shown and
        // the line is discarded.
        if (std::fabs(ligne->Width) + std::fabs(ligne->Height) <= 3) {
            AfficheErreur(constmes::DefinitionLigneGlisser);
        } else {
            DessinLines.Add(std::move(ligne));
            ModifFichier = true;
        }
        break;
    }
    case curEfface:
        effaceRectangle();
        break;
    case curOrigine:
        changeOrigine();
        break;
    case curZoomAv:
        SetPenBrush(curSelect);
        // The tool returns to selection first. Only a rectangle with both sides non-zero zooms,
        // and it then allows panning.
        if (Selection != nullptr && Selection->Width != 0 && Selection->Height != 0) {
            AffecteZoomAvant(true);
            CurMovePermis = true;
            modif.inclut(gmEchelle);
        }
        break;
    case curBornes:
        choisitBornes();
        break;
    case curMove:
        SetPenBrush(curSelect);
        break;
    default:
        break;
    }
    Repaint();
}

void TgrapheVariab::PaintBoxDblClick(const TsourisGraphe &e)
{
    // A double click only acts with a visible data cursor, and only when the mouse is on it.
    if (curseur != curReticuleData || CurseurOsc == nullptr || !CurseurOsc->Visible)
        return;
    GetCurseurProche(e.P, false);
    if (!curseurVisible)
        return;
    TReticuleDataDlg dlg(FMesurielMain);
    dlg.Agraphe = this;
    CentreFiche(&dlg);
    if (dlg.exec() == QDialog::Accepted) {
        // The dialog frees the cursor from its curve: it sits on the point it showed.
        CurseurOsc->indexCourbe = std::max(courbePointCourant, 0);
        CurseurOsc->Accroche();
    }
    Repaint();
}

// --- what a release does

bool TgrapheVariab::borneVerticale(int i) const
{
    // This applies the same vertical rule as PlaceBornes, and gives false for any index that is
    // not a model.
    const CodeGrandeur x = CodeGrandeurDe(monde[0].Axe.get());
    return i >= 1 && i <= NbreModele && Modeles[std::size_t(i)] != nullptr &&
           Modeles[std::size_t(i)]->indexX == x && x == indexTri;
}

void TgrapheVariab::lacheBorne()
{
    // Letting go this way deselects the marker; the fit ranges are not changed.
    if (BorneSelect == nullptr)
        return;
    BorneSelect->SetIsSelected(false);
    BorneSelect = nullptr;
    Repaint();
}

void TgrapheVariab::relacheBorne(TBorneShape &b)
{
    // The marker is deselected before any check, so it is never left held.
    BorneSelect = nullptr;
    b.SetIsSelected(false);
    if (b.IndexCourbe < 0 || b.IndexCourbe >= int(courbes.size()))
        return;
    TCourbe &c = *courbes[std::size_t(b.IndexCourbe)];
    QPointF P = OrigineP;
    // The release point is snapped to the nearest row of the marker's curve, vertically for a
    // vertical marker.
    const int i = PointProche(P, b.IndexCourbe, false, borneVerticale(b.IndexModele));
    if (i < 0)
        return;
    const bool debut = b.genre() == bsDebut;
    // A start past the end (or the reverse) leaves the range as it was.
    if (debut ? i >= c.finC : i <= c.DebutC)
        return;
    (debut ? c.DebutC : c.finC) = i;
    b.SetCentre(P);
    Tpage *p = PageCourante();
    const int m = b.IndexModele;
    // The curve's range is already changed here. The page's range follows only for a model index
    // in 1..NbreIntervalles.
    if (p == nullptr || m < 1 || m > NbreIntervalles)
        return;
    (debut ? p->Debut : p->Fin)[m] = i;
    // The fit is rerun at once only for a built linear model.
    if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire))
        ServiceModelisation().LanceModele(true);
}

void TgrapheVariab::basculePointVecteur()
{
    // Only the first velocity or acceleration curve with a point near the mouse is toggled, and
    // one point at most.
    for (int k = 0; k < int(courbes.size()); ++k) {
        TCourbe &c = *courbes[std::size_t(k)];
        if (!c.trace.contient(trVitesse) && !c.trace.contient(trAcceleration))
            continue;
        QPointF P = OrigineP;
        const int i = PointProche(P, k, false, false);
        if (i < 0 || i >= int(c.PointSelect.size()))
            continue; // only the first 256 points can be chosen
        c.PointSelect.flip(std::size_t(i));
        return;
    }
}

void TgrapheVariab::effaceRectangle()
{
    SetPenBrush(curSelect);
    Tpage *p = PageCourante();
    if (p == nullptr || Selection == nullptr)
        return;
    bool efface = false;
    // A rectangle erases the points inside it; a plain click erases the row of one point.
    if (Selection->Width != 0 && Selection->Height != 0) {
        double x1, y1, x2, y2;
        // Both corners are converted in world 1, the X and Y of coordinate set 1.
        MondeRT(Selection->Position, 1, x1, y1);
        MondeRT(Selection->Position + QPointF(Selection->Width, Selection->Height), 1, x2, y2);
        const CodeGrandeur X = coordonnee[1].codeX, Y = coordonnee[1].codeY;
        efface = p->EffacePage(x1, y1, x2, y2, X, Y);
        if (superposePage && NbrePages >= 2 && OKMes(constmes::SuppressionPagesActives))
            for (int q = 1; q <= NbrePages; ++q)
                if (q != pageCourante && pages[std::size_t(q)]->Active)
                    efface = pages[std::size_t(q)]->EffacePage(x1, y1, x2, y2, X, Y) || efface;
    } else {
        QPointF P = OrigineP;
        const int i = PointProche(P, 0, false, false);
        // A click deletes the nearest row of curve 0, and only when that curve belongs to the
        // current page.
        if (i >= 0 && i < p->nmes() && !courbes.empty() && courbes.front()->Page == pageCourante) {
            p->SupprimeLignes(i, i);
            efface = true;
        }
    }
    Selection->Visible = false;
    if (efface) {
        ModifFichier = true;
        WMMesMaj(TtypeMaj::ValeursGraphe);
    }
}

void TgrapheVariab::changeOrigine()
{
    double x, y;
    MondeRT(OrigineP, 1, x, y);
    // xOrigine is stored even when the column cannot be shifted below.
    xOrigine = x;
    SetPenBrush(curSelect);
    Tpage *p = PageCourante();
    const CodeGrandeur X = coordonnee[1].codeX;
    if (p == nullptr || X < 0 || X >= grandeurInconnue || !p->ValeurVar[std::size_t(X)] || !std::isfinite(x))
        return;
    TVecteur &v = *p->ValeurVar[std::size_t(X)];
    // Every row of the X column is shifted: with x = 2.5, values 3 and 4 become 0.5 and 1.5.
    for (int i = 0; i < p->nmes() && i < int(v.size()); ++i)
        v[std::size_t(i)] -= xOrigine;
    ModifFichier = true;
    WMMesMaj(TtypeMaj::ValeursRecalculees);
}

void TgrapheVariab::choisitBornes()
{
    SetPenBrush(curSelect);
    Tpage *p = PageCourante();
    const int n = BorneActive;
    if (p == nullptr || Selection == nullptr || Selection->Width == 0 || Selection->Height == 0 || n < 1 ||
        n > NbreIntervalles)
        return;
    Selection->Visible = false;
    // Starting inverted lets min and max gather the rows inside. If none falls inside, Debut stays
    // above Fin.
    p->Debut[n] = p->nmes() - 1;
    p->Fin[n] = 0;
    // The Y world: the first of 1..3 that shows model n's Y, else the first with a quantity.
    TindiceMonde m = 0;
    // Worlds 1..3 are searched first for model n's Y, then every world for any axis.
    if (n <= NbreModele && Modeles[std::size_t(n)] != nullptr)
        for (int w = 1; w <= 3 && m == 0; ++w)
            if (monde[w].Axe != nullptr && CodeGrandeurDe(monde[w].Axe.get()) == Modeles[std::size_t(n)]->indexY)
                m = w;
    for (int w = 1; w <= mondeMax && m == 0; ++w)
        if (monde[w].Axe != nullptr)
            m = w;
    const CodeGrandeur X = CodeGrandeurDe(monde[0].Axe.get()), Y = m > 0 ? CodeGrandeurDe(monde[m].Axe.get()) : grandeurInconnue;
    if (m == 0 || X >= grandeurInconnue || Y >= grandeurInconnue || !p->ValeurVar[std::size_t(X)] ||
        !p->ValeurVar[std::size_t(Y)])
        return;
    double x1, y1, x2, y2;
    MondeRT(Selection->Position, m, x1, y1);
    MondeRT(Selection->Position + QPointF(Selection->Width, Selection->Height), m, x2, y2);
    // The corners are sorted, since the rectangle may be dragged in any direction.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const TVecteur &vx = *p->ValeurVar[std::size_t(X)], &vy = *p->ValeurVar[std::size_t(Y)];
    for (int i = 0; i < p->nmes(); ++i) {
        const double x = vx[std::size_t(i)], y = vy[std::size_t(i)];
        // Strict comparisons leave out points lying on the rectangle's edge.
        if (x > x1 && x < x2 && y > y1 && y < y2) {
            p->Debut[n] = std::min(p->Debut[n], i);
            p->Fin[n] = std::max(p->Fin[n], i);
        }
    }
    ModifFichier = true; // the page's fit range is the document's
    // A range one past the last model selects data for a new model on these axes.
    if (n == NbreModele + 1) {
        if (Modeles[std::size_t(n)] != nullptr) {
            Modeles[std::size_t(n)]->indexX = X;
            Modeles[std::size_t(n)]->indexY = Y;
        }
        ServiceModelisation().ChoixModeleGraphe();
    }
    if (etatModele.contient(ModeleDefini)) {
        if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire))
            ServiceModelisation().LanceModele(true);
        else {
            // The results were those of the former range: they go until "Ajuster", as
            // after any other change.
            p->ModeleCalcule = false;
            p->ModeleErrone = false;
            ServiceModelisation().MajResultat();
            modif.inclut(gmModele);
        }
    }
}

// --- the residual under the mouse

namespace {

// A residual in its quantity's unit, three digits and a prefix: "51,1 mV", never "0,0511".
QString residuEnUnite(const TlienGrandeur &y, double v)
{
    // Without a quantity, or without a unit, three significant digits are shown bare.
    Tgrandeur *g = y.get();
    if (g == nullptr || g->nomUnite().isEmpty())
        return FormatChiffres(v, 3);
    QString texte = g->FormatPenteUnite(v);
    if (!g->nom.isEmpty())
        texte.remove(0, g->nom.size() + 1); // the "name=" FormatPenteUnite puts first
    return texte;
}

} // namespace

QString TgrapheVariab::AideResidu(QPointF P)
{
    const Tpage *p = PageCourante();
    if (p == nullptr || !monde[0].defini || indexCourbeModele < 0 || indexCourbeModele >= int(courbes.size()))
        return {};
    const int i = PointProche(P, indexCourbeModele, false, false);
    // Residuals are shown only for rows inside model 1's fit range.
    if (i < 0 || i < p->Debut[1] || i > p->Fin[1])
        return {};
    const TCourbe &c = *courbes[std::size_t(indexCourbeModele)];
    const TVecteur &theorique = p->Theorique(1);
    if (!c.valY || i >= int(c.valY->size()) || i >= int(theorique.size()))
        return {};
    // The gap is the curve's value minus model 1's theoretical value.
    const double ecart = (*c.valY)[std::size_t(i)] - theorique[std::size_t(i)];
    // A positive, finite uncertainty expresses the gap in uncertainties: a gap of 0.02 with u =
    // 0.01 gives 2.
    if (c.incertY && i < int(c.incertY->size())) {
        const double u = (*c.incertY)[std::size_t(i)];
        if (std::isfinite(u) && u > 0)
            return constmes::AideEcart + FormatChiffres(ecart / u, 3) + QStringLiteral(" * ") + constmes::AideIncertitude;
    }
    const TcalculStatistiqueResidu *stat =
        NbreModele >= 1 && Modeles[1] != nullptr ? Modeles[1]->ResiduStat.get() : nullptr;
    // The residual lists start at the range's first row: with Debut 5 and row 8, j is 3.
    const int j = i - p->Debut[1];
    // The residual from the list the heading names: divided by its uncertainty when the fit
    // used them, as computed otherwise, in the unit of the Student limit.
    const TVecteur *residus = stat == nullptr ? nullptr : stat->avecIncert ? &stat->ResidusNormalises : &stat->Residus;
    if (residus == nullptr || !stat->StatOK || j < 0 || j >= int(residus->size()))
        return constmes::AideEcart + residuEnUnite(c.varY, ecart);
    if (stat->avecIncert)
        return constmes::ResiduNormalise + FormatChiffres((*residus)[std::size_t(j)], 3) + constmes::LimiteStudent +
               FormatChiffres(stat->t95, 3) + u')';
    return constmes::ResiduStudentise + residuEnUnite(c.varY, (*residus)[std::size_t(j)]) + constmes::LimiteStudent +
           residuEnUnite(c.varY, stat->t95) + u')';
}
