// The parameter animation on the variables graph: the records of the animated constants,
// their track bars and group boxes, the page computed again at each change, and the value
// banner.
#include "views/grapheVariabAnimation.h"
#include "views/grapheVariabU.h"

#include "app/servicesVues.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/affichenombre.h"
#include "numerics/mesutil.h"
#include "numerics/paramanimation.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

#include <cmath>

// --- the controls

TsliderAnimation::TsliderAnimation(QWidget *parent) : QSlider(Qt::Horizontal, parent) {}

// Max is raised to mini when it lies below it. A step that is not positive, or not finite, becomes
// the whole span, which gives a single tick. The tick count is the span over the step, rounded up.
// For example, 0..1 with step 0.3 gives ceil(3.33) = 4 ticks, and position() puts the last one on
// 1. The page step is a tenth of the range, and at least 1.
void TsliderAnimation::setBornes(double mini, double maxi, double pas)
{
    Min = mini;
    Max = std::max(mini, maxi);
    Pas = pas > 0 && std::isfinite(pas) ? pas : Max - Min;
    // The 1e-9 tolerance stops a quotient that rounding leaves just above a whole number from
    // adding an extra tick. The clamp to 1e6 keeps the count within the int range that setRange
    // takes.
    const double n = Pas > 0 ? std::ceil((Max - Min) / Pas - 1e-9) : 0;
    setRange(0, int(std::clamp(n, 0.0, 1e6)));
    setSingleStep(1);
    setPageStep(std::max(1, maximum() / 10));
}

// Below the last tick the position is Min plus ticks times Pas, capped at Max. On the last tick it
// is Max itself. With 0..1 step 0.3, ticks 0..3 give 0, 0.3, 0.6, 0.9 and tick 4 gives 1.
double TsliderAnimation::position() const
{
    return value() >= maximum() ? Max : std::min(Max, Min + value() * Pas);
}

// A non-finite value, or a step that is not positive, leaves the slider where it is. Otherwise the
// value is rounded to the nearest tick and clamped to the range. For example, Min 0, Pas 0.3 and v
// 0.5 give 1.67, so tick 2, read back as 0.6.
void TsliderAnimation::setPosition(double v)
{
    if (!std::isfinite(v) || Pas <= 0)
        return;
    setValue(int(std::clamp(std::nearbyint((v - Min) / Pas), 0.0, double(maximum()))));
}

// The base handler runs first, so the group box keeps its own behaviour. The callback is then
// called only when one is set.
void TgroupeAnimation::mousePressEvent(QMouseEvent *event)
{
    QGroupBox::mousePressEvent(event);
    if (OnClick)
        OnClick();
}

void TgroupeAnimation::mouseDoubleClickEvent(QMouseEvent *event)
{
    QGroupBox::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

// --- the records

namespace {

// Maps indexes 0..5 onto ParamAnimation entries 1..6. Any other index yields null, and every
// caller checks for it.
TparamAnimation *record(int i)
{
    return i >= 0 && i < 6 ? ParamAnimation[std::size_t(i + 1)] : nullptr;
}

// Yields null when the record's widget is absent or is not a TsliderAnimation, so callers test the
// result before use.
TsliderAnimation *slider(const TparamAnimation &r)
{
    return dynamic_cast<TsliderAnimation *>(r.sliderA);
}

TgroupeAnimation *groupe(const TparamAnimation &r)
{
    return dynamic_cast<TgroupeAnimation *>(r.groupBoxA);
}

// In a logarithmic variation the slider's bounds are log10 values, so the value is placed by its
// log10. The value must then be positive.
double positionDe(const TparamAnimation &r)
{
    return r.VariationLog ? std::log10(r.ValeurA) : r.ValeurA;
}

// The slider's signals are blocked while it is moved, so placing it emits no value change.
void placeSlider(const TparamAnimation &r)
{
    if (TsliderAnimation *s = slider(r)) {
        const QSignalBlocker bloque(s);
        s->setPosition(positionDe(r));
    }
}

// Only an active record shows its slider. Its group box is 48 high with the slider and 24 when
// collapsed to its title. The visible flag governs the group box alone.
void montre(const TparamAnimation &r, bool visible)
{
    TgroupeAnimation *g = groupe(r);
    TsliderAnimation *s = slider(r);
    if (s != nullptr)
        s->setVisible(r.Active);
    if (g != nullptr) {
        g->setFixedHeight(r.Active ? 48 : 24);
        g->setVisible(visible);
    }
}

// True for a page constant or a global constant, the two kinds an animation record can drive.
bool estConstanteAnimee(const Tgrandeur *g)
{
    return g != nullptr && (g->genreG == Constante || g->genreG == ConstanteGlb);
}

// Rows 0..n-1 of a curve's own column: a page constant's value on the page, a global
// constant's current value, or a variable's column; the column is lengthened when shorter.
void remplitCoordonnee(TVecteurPartage &v, const Tpage &page, const Tgrandeur *g)
{
    // A code outside the user quantities leaves the column as it is.
    const CodeGrandeur code = CodeGrandeurDe(g);
    if (!EstUtilisateur(code))
        return;
    // A negative row count is taken as zero. A missing column is created, and a short one is
    // lengthened, with NaN in the new rows.
    const std::size_t n = std::size_t(std::max(page.nmes(), 0));
    if (!v)
        v = std::make_shared<TVecteur>(n, NAN);
    else if (v->size() < n)
        v->resize(n, NAN);
    TVecteur &colonne = *v;
    // A variable's rows are copied from the page's column. Rows the source lacks, or a missing
    // source, become NaN.
    if (g->genreG == Variable) {
        const TVecteurPartage &source = page.ValeurVar[std::size_t(code)];
        for (std::size_t i = 0; i < n; ++i)
            colonne[i] = source && i < source->size() ? (*source)[i] : NAN;
        return;
    }
    // A page constant takes its value on this page, a global constant its current value. Only the
    // first n rows are written.
    const double valeur = g->genreG == Constante ? page.ValeurConst[std::size_t(code)] : g->valCourante;
    std::fill_n(colonne.begin(), n, valeur);
}

} // namespace

// At most six records are used, each tied to the experimental constant of the same rank. A record
// already named after that constant, and not marked to initialise, keeps its settings.
void TgrapheVariab::SetAnimation()
{
    NbreParamAnim = std::min(NbreConstExp, 6);
    bool dialogue = false;
    const Tpage *courante = ::PageCourante();
    for (int i = 0; i < NbreParamAnim; ++i) {
        TparamAnimation *r = record(i);
        if (r == nullptr)
            continue;
        const CodeGrandeur code = indexConstExp[std::size_t(i)];
        r->codeA = code;
        const Tgrandeur &g = *grandeurs[code];
        if (r->nomA == g.nom && !r->Ainitialiser)
            continue;
        r->nomA = g.nom;
        // Default bounds come from the constant on the first and last pages, put in order. For
        // example, 5 and 2 give 2..5 with step 0.03, and a current value of 7, being outside,
        // becomes 3.5. A value missing on either page marks the record to initialise, substitutes
        // 1 or first + 1, and leaves the record inactive.
        double premier = NbrePages >= 1 ? pages[1]->ValeurConst[code] : NAN;
        double dernier = NbrePages >= 1 ? pages[NbrePages]->ValeurConst[code] : NAN;
        r->Ainitialiser = std::isnan(premier) || std::isnan(dernier);
        if (std::isnan(premier))
            premier = 1;
        if (std::isnan(dernier))
            dernier = premier + 1;
        r->DebutA = std::min(premier, dernier);
        r->FinA = std::max(premier, dernier);
        r->VariationLog = false;
        // Equal bounds are widened by 1 so the step, a hundredth of the span, is never zero.
        if (r->FinA == r->DebutA)
            r->FinA = r->DebutA + 1;
        r->PasA = (r->FinA - r->DebutA) / 100;
        const double v = courante != nullptr ? courante->ValeurConst[code] : NAN;
        r->ValeurA = v >= r->DebutA && v <= r->FinA ? v : (premier + dernier) / 2;
        // In simulation mode with more than one record, the first one starts inactive.
        r->Active = !r->Ainitialiser && !(ModeAcquisition == AcqSimulation && i == 0 && NbreParamAnim > 1);
        dialogue = dialogue || !r->Ainitialiser;
    }
    bool actif = false;
    for (int i = 0; i < NbreParamAnim; ++i)
        if (TparamAnimation *r = record(i)) {
            montre(*r, true);
            placeSlider(*r);
            actif = actif || r->Active;
        }
    // When no record ended up active, the last one is made active, so at least one slider can be
    // used.
    if (!actif && NbreParamAnim > 0)
        if (TparamAnimation *r = record(NbreParamAnim - 1)) {
            r->Active = true;
            montre(*r, true);
        }
    // Records beyond the count keep their group boxes hidden.
    for (int i = NbreParamAnim; i < 6; ++i)
        if (TparamAnimation *r = record(i); r != nullptr && groupe(*r) != nullptr)
            groupe(*r)->hide();
    // The current index moves to the first active record when it is out of range or points at an
    // inactive one.
    if (ParamAnimCourant >= NbreParamAnim || record(ParamAnimCourant) == nullptr || !record(ParamAnimCourant)->Active)
        for (int i = 0; i < NbreParamAnim; ++i)
            if (record(i) != nullptr && record(i)->Active) {
                ParamAnimCourant = i;
                break;
            }
    // When at least one record was newly set with both page values known, the animation dialog
    // opens. Its handler checks the records and restyles them only when the dialog is accepted.
    if (dialogue) {
        GBAnimationDblClick();
    } else {
        verifAnimation();
        SetStyleAnimation();
    }
}

// Makes the records consistent before the sliders take them. The current index goes back to 0 when
// out of range, then to the first active record if it points at an inactive one.
void TgrapheVariab::verifAnimation()
{
    if (ParamAnimCourant >= NbreParamAnim || ParamAnimCourant < 0)
        ParamAnimCourant = 0;
    if (record(ParamAnimCourant) != nullptr && !record(ParamAnimCourant)->Active)
        for (int i = 0; i < NbreParamAnim; ++i)
            if (record(i) != nullptr && record(i)->Active) {
                ParamAnimCourant = i;
                break;
            }
    for (int i = 0; i < NbreParamAnim; ++i) {
        TparamAnimation *r = record(i);
        if (r == nullptr)
            continue;
        r->codeA = indexConstExp[std::size_t(i)];
        if (r->DebutA > r->FinA)
            std::swap(r->DebutA, r->FinA);
        TsliderAnimation *s = slider(*r);
        // Signals stay blocked on this record's slider while its bounds and position change, so no
        // recalculation starts midway.
        const QSignalBlocker bloque(s);
        if (r->VariationLog) {
            // A logarithmic range needs a positive start, 0.1 by default, and an end above it, ten
            // times the start by default. For example, 1..100 with no usable factor takes 100^0.01
            // ≈ 1.047. The slider then runs 0..2 in steps of 0.02, that is 100 ticks.
            if (r->DebutA <= 0)
                r->DebutA = 0.1;
            if (r->FinA <= r->DebutA)
                r->FinA = 10 * r->DebutA;
            // A factor of 1 would never reach the end: 100 steps instead.
            if (!(r->PasA > 1))
                r->PasA = std::pow(r->FinA / r->DebutA, 0.01);
            if (s != nullptr)
                s->setBornes(std::log10(r->DebutA), std::log10(r->FinA), std::log10(r->PasA));
        } else {
            // A linear range has a zero span widened by 1. Its step is made positive and, when
            // zero or not finite, becomes a hundredth of the span.
            if (r->FinA == r->DebutA)
                r->FinA = r->DebutA + 1;
            r->PasA = std::abs(r->PasA);
            if (r->PasA == 0 || !std::isfinite(r->PasA))
                r->PasA = (r->FinA - r->DebutA) / 100;
            if (s != nullptr)
                s->setBornes(r->DebutA, r->FinA, r->PasA);
        }
        if (s != nullptr)
            s->setPosition(positionDe(*r));
    }
}

// The current record's title is bold and red, the others' grey. An inactive record's group box is
// disabled. Only the current slider is fully opaque.
void TgrapheVariab::SetStyleAnimation()
{
    for (int i = 0; i < NbreParamAnim; ++i) {
        TparamAnimation *r = record(i);
        if (r == nullptr)
            continue;
        r->codeA = indexConstExp[std::size_t(i)];
        montre(*r, true);
        TgroupeAnimation *g = groupe(*r);
        TsliderAnimation *s = slider(*r);
        if (g == nullptr)
            continue;
        g->setEnabled(r->Active);
        const bool courant = i == ParamAnimCourant;
        QFont f = g->font();
        f.setBold(courant);
        g->setFont(f);
        g->setStyleSheet(courant ? QStringLiteral("QGroupBox { color: #FF0000; }")
                                 : QStringLiteral("QGroupBox { color: #808080; }"));
        if (s != nullptr) {
            // A new effect is made on each restyle. Qt deletes the effect a widget already had
            // when another is set.
            auto *effet = new QGraphicsOpacityEffect(s);
            effet->setOpacity(courant ? 1.0 : 0.4);
            s->setGraphicsEffect(effet);
        }
        // The title shows the name with the current value and unit when the code is a user
        // quantity. Otherwise it shows the stored name.
        Tgrandeur *q = EstUtilisateur(r->codeA) ? grandeurs[r->codeA] : nullptr;
        const QString nom = q != nullptr ? q->formatNomEtUnite(r->ValeurA, false) : r->nomA;
        // The bounds apart by ';': a comma may be their decimal separator. No blanks: the
        // caption fills the panel's width already.
        g->setTitle(nom + QStringLiteral(" [") + FormatPrecision(r->DebutA) + u';' + FormatPrecision(r->FinA) + u']');
    }
    for (int i = NbreParamAnim; i < 6; ++i)
        if (TparamAnimation *r = record(i); r != nullptr && groupe(*r) != nullptr)
            groupe(*r)->hide();
}

// The tag is the record's index, and moving its slider makes it the current record. A logarithmic
// position is turned back into a value by 10^x. The page is computed again only when the value
// really changed.
void TgrapheVariab::SliderAnimationChange(int tag)
{
    TparamAnimation *r = record(tag);
    TsliderAnimation *s = r != nullptr ? slider(*r) : nullptr;
    if (s == nullptr)
        return;
    ParamAnimCourant = tag;
    const double v = r->VariationLog ? std::pow(10.0, s->position()) : s->position();
    if (v != r->ValeurA) {
        r->ValeurA = v;
        CalculeAnimation();
    }
}

// The coordinates and curves are built first when the graph is not ready. Each active record's
// value is written both into the page's constant and into the quantity's current value.
void TgrapheVariab::CalculeAnimation()
{
    Tpage *page = ::PageCourante();
    if (page == nullptr)
        return;
    if (!grapheOK)
        SetCoordAnimation();
    for (int i = 0; i < NbreParamAnim; ++i) {
        TparamAnimation *r = record(i);
        if (r == nullptr || !r->Active)
            continue;
        // The code is found again from the name. A record whose name no longer matches a user
        // quantity is skipped.
        r->codeA = IndexNom(r->nomA);
        if (!EstUtilisateur(r->codeA))
            continue;
        page->ValeurConst[std::size_t(r->codeA)] = r->ValeurA;
        grandeurs[r->codeA]->valCourante = r->ValeurA;
    }
    page->RecalculP();
    if (page->changeAdresse) {
        // The curves share the page's columns: new columns need new curves.
        page->changeAdresse = false;
        AddCourbesAnimation();
    } else {
        RafraichitCourbesAnimation(*page);
    }
    // After the curves are updated, the model value change is flagged. The world is refitted when
    // automatic scale is on, and the titles are restyled to show the new values.
    modif.inclut(gmValeurModele);
    if (EchelleAutoAnimation)
        AjusteMonde();
    SetStyleAnimation();
}

// The page's columns stayed in place: its curves follow its row count, and those drawn from
// a constant, which own copies, are filled again (their variable side too, since the
// recalculation may have changed it).
void TgrapheVariab::RafraichitCourbesAnimation(const Tpage &page)
{
    // Only the current page's curves are touched. Each one is set to span every row, 0 to n - 1.
    const int n = page.nmes();
    for (const auto &c : courbes) {
        if (c->Page != pageCourante)
            continue;
        c->DebutC = 0;
        c->finC = n - 1;
        // Only curves with a constant on one side own copied columns. Both sides of such a curve
        // are refilled.
        if (estConstanteAnimee(c->varX.get()) || estConstanteAnimee(c->varY.get())) {
            remplitCoordonnee(c->valX, page, c->varX.get());
            remplitCoordonnee(c->valY, page, c->varY.get());
        }
    }
}

// Advances the current slider one tick, with Qt keeping the value within the range. It returns
// false once the slider sits on its last tick, or when there is no slider, so a caller stepping
// repeatedly stops there.
bool TgrapheVariab::paramSuivant()
{
    TparamAnimation *r = record(ParamAnimCourant);
    TsliderAnimation *s = r != nullptr ? slider(*r) : nullptr;
    if (s == nullptr)
        return false;
    s->setValue(s->value() + 1);
    return s->value() < s->maximum();
}

// Like paramSuivant, moving down. It returns false on the first tick.
bool TgrapheVariab::paramPrecedent()
{
    TparamAnimation *r = record(ParamAnimCourant);
    TsliderAnimation *s = r != nullptr ? slider(*r) : nullptr;
    if (s == nullptr)
        return false;
    s->setValue(s->value() - 1);
    return s->value() > s->minimum();
}

// A click on an inactive record's box is ignored. Otherwise that record becomes current, which
// shows in its style.
void TgrapheVariab::GBAnimationClick(int tag)
{
    TparamAnimation *r = record(tag);
    if (r == nullptr || !r->Active)
        return;
    ParamAnimCourant = tag;
    SetStyleAnimation();
}

// The automatic scale flag goes to the dialog by reference and is stored only when the dialog is
// accepted. A cancelled dialog leaves the records and the flag unchanged.
void TgrapheVariab::GBAnimationDblClick()
{
    bool echelle = EchelleAutoAnimation;
    if (!ServiceModelisation().ParamAnimationDlg(echelle))
        return;
    verifAnimation();
    EchelleAutoAnimation = echelle;
    SetStyleAnimation();
}

void TgrapheVariab::VerifCoordAnimation()
{
    // A coordinate is kept only when both names resolve to user quantities coded up to 100 that
    // are variables or constants.
    const auto permis = [](const QString &nom) {
        const CodeGrandeur c = IndexNom(nom);
        if (!EstUtilisateur(c) || c > 100)
            return grandeurInconnue;
        const TgenreGrandeur g = grandeurs[c]->genreG;
        return g == Variable || g == Constante || g == ConstanteGlb ? c : grandeurInconnue;
    };
    TListeY valides;
    int n = 0;
    // Valid coordinates are packed to the front in order. For example, valid entries 1 and 3
    // become 1 and 2. The slots left over are emptied, put on world 1 and drawn with straight
    // lines.
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee c = coordonnee[i];
        c.codeX = permis(c.nomX);
        c.codeY = permis(c.nomY);
        if (c.codeX != grandeurInconnue && c.codeY != grandeurInconnue)
            valides[++n] = c;
    }
    for (int i = n + 1; i <= 6; ++i) {
        valides[i] = coordonnee[i];
        valides[i].codeX = valides[i].codeY = grandeurInconnue;
        valides[i].iMondeC = 1;
        valides[i].nomX.clear();
        valides[i].nomY.clear();
        valides[i].Ligne = LiDroite;
    }
    coordonnee = valides;
    NbreOrdonnee = n;
    // When every kept coordinate is on world 3, the first one is moved to world 1, so world 1
    // always carries at least one.
    bool monde3 = n > 0;
    for (int i = 1; i <= n; ++i)
        monde3 = monde3 && coordonnee[i].iMondeC == 3;
    if (monde3)
        coordonnee[1].iMondeC = 1;
    // Defaults are set only when no coordinate survived and there are at least two variables. Then
    // every world gets linear graduation and the selection tool is restored.
    if (n > 0 || NbreVariab < 2)
        return;
    for (int m = 0; m <= mondeMax; ++m)
        monde[m].Graduation = gLin;
    const Tgrandeur &x = *grandeurs[indexVariab[0]];
    const Tgrandeur &y = *grandeurs[indexVariab[1]];
    coordonnee[1].nomX = x.nom;
    coordonnee[1].nomY = y.nom;
    coordonnee[1].iMondeC = 1;
    NbreOrdonnee = 1;
    SetPenBrush(curSelect);
    if (NbreVariab >= 3 && grandeurs[indexVariab[2]]->fonct.genreC == g_experimentale) {
        const Tgrandeur &z = *grandeurs[indexVariab[2]];
        coordonnee[2].nomX = x.nom;
        coordonnee[2].nomY = z.nom;
        coordonnee[2].iMondeC = z.UniteEgale(y) ? 1 : 2;
        NbreOrdonnee = 2;
    }
}

// Resets the graph and its equivalences before checking the coordinates. A coordinate without a
// trace gets lines alone in simulation, or lines and points on a spline otherwise.
void TgrapheVariab::SetCoordAnimation()
{
    Reset();
    ResetEquivalence();
    VerifCoordAnimation();
    grapheOK = true;
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee &c = coordonnee[i];
        if (c.Trace.vide()) {
            if (ModeAcquisition == AcqSimulation) {
                c.Trace = {trLigne};
            } else {
                c.Trace = {trLigne, trPoint};
                c.Ligne = LiSpline;
            }
        }
        c.codeX = IndexNom(c.nomX);
        c.codeY = IndexNom(c.nomY);
    }
    AddCourbesAnimation();
    // The curves are built before the axes are given. Each world without an axis quantity takes
    // the one from the first coordinate that uses it.
    if (monde[0].Axe == nullptr && EstUtilisateur(coordonnee[1].codeX))
        monde[0].Axe = grandeurs[coordonnee[1].codeX];
    for (int i = 1; i <= NbreOrdonnee; ++i) {
        Tmonde &m = monde[coordonnee[i].iMondeC];
        if (m.Axe == nullptr && EstUtilisateur(coordonnee[i].codeY))
            m.Axe = grandeurs[coordonnee[i].codeY];
    }
    // AddCourbesAnimation has just marked world 0 as defined, so automatic scale marks it
    // undefined again.
    if (EchelleAutoAnimation)
        monde[0].defini = false;
}

// The curves as the graph builds them for its coordinates: the current page's columns
// (every active page when pages are superposed), a constant standing for its current value
// on every row, and the model curves, filled when the graph draws.
void TgrapheVariab::AddCourbesAnimation()
{
    // The old curves are dropped first, so AjouteCourbes builds the whole set again.
    courbes.clear();
    AjouteCourbes();
    monde[0].defini = true;
}

// The banner is the text identified as the animation's, the last such text when several exist.
// Without avec it is removed. With avec one is created only if none exists, so an existing banner
// keeps its text.
void TgrapheVariab::TitreAnimation(bool avec)
{
    TdessinText *bandeau = nullptr;
    for (const auto &t : DessinTexts)
        if (t->identification == identAnimation)
            bandeau = t.get();
    if (!avec) {
        if (bandeau != nullptr)
            DessinTexts.Remove(bandeau);
    } else if (bandeau == nullptr) {
        auto t = std::make_unique<TdessinText>(*this);
        t->identification = identAnimation;
        t->avecCadre = true;
        t->isOpaque = true;
        t->couleurFond = GetCouleurPage(pageCourante);
        // The kernel paints no text background: white letters would not show, so the
        // banner's text takes the page's colour inside its frame.
        t->Color = t->couleurFond;
        QString texte;
        bool premier = true;
        for (int i = 0; i < NbreParamAnim; ++i)
            if (const TparamAnimation *r = record(i); r != nullptr && r->Active) {
                // The text lists the active records by rank. For example, records 1 and 3 give "
                // %C1 ; %C3 ".
                texte += (premier ? QStringLiteral(" %C") : QStringLiteral(" ; %C")) + QString::number(i + 1);
                premier = false;
            }
        t->TexteBrut = texte + u' ';
        t->Text = t->TexteBrut;
        // The paint box's size is used when there is one, otherwise the window limits. The banner
        // is centred across, a twentieth of the height from the top.
        const float largeur = paintBox != nullptr ? float(paintBox->width()) : float(LimiteFenetre.width());
        const float hauteur = paintBox != nullptr ? float(paintBox->height()) : float(LimiteFenetre.height());
        t->affecteXY(largeur / 2, hauteur / 20);
        t->SetPourCent();
        DessinTexts.Add(std::move(t));
    }
    // Page 0 gets no repaint.
    if (pageCourante != 0)
        Repaint();
}
