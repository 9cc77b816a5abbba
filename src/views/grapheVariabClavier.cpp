// The keys of the variables graph: Escape leaves a tool, Delete removes a point or the
// annotation being edited, the space bar marks points, the arrows step an equivalence point.
#include "views/grapheVariabU.h"

#include "app/servicesVues.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerEquivalence.h"
#include "views/vues.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PorteeMarque = 12; // pixels: a mark this near the crosshair is removed

} // namespace

// Returns whether the key was used. A space with any other tool returns false, so the key can
// serve elsewhere.
bool TgrapheVariab::PanelCentralKeyDown(int key, QChar car, Qt::KeyboardModifiers)
{
    bool utilisee = false;
    // One event carries both the character and the key code: the space acts once.
    if (car == u' ' || key == Qt::Key_Space) {
        if (curseur == curReticule || curseur == curReticuleModele || curseur == curSelect)
            BarreEspace();
        else if (curseur == curReticuleData)
            GetCurseurProche(OrigineP, false);
        else if (curseur == curEquivalence)
            pasEquivalence(Qt::Key_Return, true);
        else
            return false;
        return true;
    }
    switch (key) {
    case Qt::Key_Escape:
        // Escape goes back to selection only from the erase, crosshair and equivalence tools. Any
        // other tool leaves the key unused.
        if (curseur == curEfface || curseur == curReticule || curseur == curReticuleData ||
            curseur == curEquivalence || curseur == curReticuleModele) {
            SetPenBrush(curSelect);
            Repaint();
            utilisee = true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (curseur == curEquivalence) {
            pasEquivalence(Qt::Key_Return, true);
            utilisee = true;
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        Tpage *p = PageCourante();
        // Removing the current point comes first and returns at once. An annotation is removed
        // only when no point is.
        if ((curseur == curSelect || curseur == curReticule || curseur == curReticuleData) &&
            indexPointCourant >= 0 && p != nullptr && indexPointCourant < p->nmes()) {
            p->SupprimeLignes(indexPointCourant, indexPointCourant);
            indexPointCourant = -1;
            WMMesMaj(TtypeMaj::ValeursGraphe);
            return true;
        }
        if (TdessinText *t = DessinTextCourant) {
            DessinTexts.Remove(t);
            // When the pending holder holds the removed text, it is emptied, so it keeps no
            // pointer to it. The same goes for the line below. If both a text and a line are
            // current, both are removed.
            if (texteEnAttente_.get() == t)
                texteEnAttente_.reset();
            DessinTextCourant = nullptr;
            utilisee = true;
        }
        if (TdessinLine *l = DessinLineCourant) {
            DessinLines.Remove(l);
            if (ligneEnAttente_.get() == l)
                ligneEnAttente_.reset();
            DessinLineCourant = nullptr;
            utilisee = true;
        }
        if (utilisee)
            Repaint();
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (curseur == curEquivalence) {
            pasEquivalence(key, false);
            utilisee = true;
        }
        break;
    default:
        break;
    }
    return utilisee;
}

// The current equivalence point moved along its curve by the key; with ajoute, a point is
// first added (or removed) where it stands.
void TgrapheVariab::pasEquivalence(int key, bool ajoute)
{
    // The equivalence's position on world 1 is taken to the screen, and the nearest point of its
    // curve is looked up. The search runs along x when recall lines are set to tangents.
    Tequivalence *eq = EquivalenceCourante;
    const Tpage *p = PageCourante();
    if (eq == nullptr || p == nullptr)
        return;
    QPointF P;
    WindowRT(eq->ve, eq->phe, 1, P);
    const bool parX = ReglagesGraphe.LigneRappelTangente == lrTangente;
    int i = PointProche(P, indexCourbeEquivalence, false, parX);
    // With ajoute, an equivalence is added at the found point, which becomes current. Return then
    // stops, leaving the point where it stands.
    if (ajoute && i >= 0) {
        AjouteEquivalence(i, true);
        SetPointCourant(i, indexCourbeEquivalence);
    }
    if (i < 0)
        return;
    switch (key) {
    case Qt::Key_PageUp: i -= 10; break;
    case Qt::Key_PageDown: i += 10; break;
    case Qt::Key_End: i = p->nmes() - 1; break;
    case Qt::Key_Home: i = 0; break;
    case Qt::Key_Left:
    case Qt::Key_Down: --i; break;
    case Qt::Key_Up:
    case Qt::Key_Right: ++i; break;
    default: return; // Return leaves it
    }
    // The moved index is kept on the page's rows. For example, PageUp from index 3 gives -7,
    // clamped to 0. On an empty page it stays at 0.
    i = std::clamp(i, 0, std::max(p->nmes() - 1, 0));
    if (EquivalenceCourante != nullptr) {
        EquivalenceCourante->SetValeurEquivalence(i);
        SetPointCourant(i, indexCourbeEquivalence);
    }
    Repaint();
}

// With the selection tool, space toggles whether the current point is active. With a crosshair
// tool it adds or removes a mark.
void TgrapheVariab::BarreEspace()
{
    Tpage *p = PageCourante();
    auto *liste = EquivalencesPage(pageCourante);
    if (p == nullptr || liste == nullptr)
        return;
    if (curseur == curSelect) {
        if (indexPointCourant >= 0 && indexPointCourant < p->nmes()) {
            p->setPointActif(indexPointCourant, !p->getPointActif(indexPointCourant));
            WMMesMaj(TtypeMaj::ValeursGraphe);
        }
        return;
    }
    if (CurseurOsc == nullptr ||
        (curseur != curReticule && curseur != curReticuleData && curseur != curReticuleModele))
        return;
    TcurseurDonnees &c = *CurseurOsc;
    TindiceMonde m = c.mondeC;
    double x = c.xr, y = c.yr;
    // The plain crosshair takes the world of the nearest plotted quantity when one is found.
    // Otherwise it keeps the cursor's own world.
    if (curseur == curReticule) {
        QPointF proche = c.Pc;
        int k;
        TindiceMonde mk;
        PointProcheGrandeur(proche, k, mk);
        if (k >= 0)
            m = mk;
        if (m >= 1 && m <= mondeMax)
            MondeRT(c.Pc, m, x, y);
    } else if (curseur == curReticuleModele) {
        // What is marked, and listed as a modelled value, is the model's value at the
        // crosshair's abscissa, however far from the curve the mouse left the crosshair.
        const int k = CourbeValeurModele();
        if (k < 0)
            return;
        m = courbes[std::size_t(k)]->iMondeC;
        if (m < 1 || m > mondeMax)
            return;
        MondeRT(c.Pc, m, x, y);
        const std::optional<double> modele = ValeurCourbeEn(k, x, y);
        if (!modele)
            return; // no model there: nothing to mark
        y = *modele;
    }
    if (m < 1 || m > mondeMax)
        return;
    // A mark whose reference points are near the crosshair is removed instead.
    QPointF ici;
    WindowRT(x, y, m, ici);
    const auto pres = [&](double a, double b, TindiceMonde w) {
        QPointF Q;
        WindowRT(a, b, w, Q);
        return std::hypot(Q.x() - ici.x(), Q.y() - ici.y()) < PorteeMarque;
    };
    const auto marqueProche = [&](const std::shared_ptr<Tequivalence> &e) {
        return e->LigneRappel == lrReticule && (pres(e->x1, e->y1, e->mondepH) || pres(e->x2, e->y2, e->mondepH) ||
                                                pres(e->ve, e->phe, e->mondepH));
    };
    // Every mark with a reference point within 12 pixels is removed. The current equivalence is
    // cleared when it is among them.
    const auto n = std::erase_if(*liste, [&](const std::shared_ptr<Tequivalence> &e) {
        if (!marqueProche(e))
            return false;
        if (EquivalenceCourante == e.get())
            EquivalenceCourante = nullptr;
        return true;
    });
    // A mark is added only when none was removed, so a second press at the same place takes the
    // first mark away. A model crosshair mark is also listed as a modelled value.
    if (n == 0) {
        auto marque = std::make_shared<Tequivalence>(x, y, 0, this);
        marque->mondepH = m;
        marque->LigneRappel = lrReticule;
        marque->x1 = marque->x2 = x;
        marque->y1 = marque->y2 = y;
        liste->push_back(marque);
        if (curseur == curReticuleModele)
            ServiceModelisation().AjouteValeurCurseurModele(x, y);
    }
    Repaint();
}

// --- the views' service: the keys of the graph tab

bool TserviceVuesGraphes::ToucheGraphe(QKeyEvent *event)
{
    // The character is passed only when the key gives exactly one. Otherwise it is a null QChar,
    // and the key code alone tells a space.
    TgrapheVariab *g = GrapheVariabVues();
    if (g == nullptr || event == nullptr)
        return false;
    const QString texte = event->text();
    const QChar car = texte.size() == 1 ? texte.front() : QChar();
    return g->PanelCentralKeyDown(event->key(), car, event->modifiers());
}
