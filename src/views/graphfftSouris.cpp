// The Fourier window's tools: tool bar and menus, the mouse on the spectrum and time
// panels, the keys, the "Période" command, printing, copying and saving the graph.
#include "views/graphfft.h"

#include "app/optionCouleur.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "files/saveasU.h"
#include "graph/graphkerCurseur.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPainter.h"
#include "graph/graphkerShape.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/entiers.h"
#include "numerics/mesutil.h"
#include "numerics/periode.h"
#include "numerics/protege.h"
#include "platform/fiche.h"
#include "platform/imageFichier.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"
#include "views/optfft.h"

#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

constexpr float MargeBord = 6; // pixels around an edge of the analysed interval

// True while the left button is held during the move. This differs from e.bouton, which names the
// button of a press or release.
bool gauche(const TsourisGraphe &e) { return e.boutons.testFlag(Qt::LeftButton); }

} // namespace

// --- tool bar and menus

// The buttons live in the main window's Fourier tab, this form is never shown: each menu
// is placed from its own button, under it.
void TFGrapheFFT::FenetreBtnClick() { FenetreMenu->popup(FenetreBtn->mapToGlobal(QPoint(0, FenetreBtn->height()))); }

// Opens the mouse menu under its button, as the window menu is opened.
void TFGrapheFFT::SourisBtnClick() { SourisMenu->popup(SourisBtn->mapToGlobal(QPoint(0, SourisBtn->height()))); }

// The dialog is made once, with this form as parent, and then reused; init fills it afresh before
// each modal run.
void TFGrapheFFT::OptionsFourierItemClick()
{
    if (OptionsFFTDlg == nullptr)
        OptionsFFTDlg = new TOptionsFFTDlg(this);
    OptionsFFTDlg->init();
    CentreFiche(OptionsFFTDlg);
    OptionsFFTDlg->exec(); // OK applies
}

// Sets the envelope, recomputes the spectra, then resets the flags to gmEchelle before choosing
// the scale. The decade count is taken only for a decibel scale. gmXY is added when the ordinates
// changed, and the time graph gets the same flags.
void TFGrapheFFT::AppliqueOptions(const TOptionsFFTDlg &dlg)
{
    TgrapheMes &G = *GrapheFrequence;
    enveloppeSpectre = dlg.EnveloppeCB->isChecked();
    RecalculFourier();
    G.modif = {gmEchelle};
    // A sonagram is always linear, even with the decibel box checked.
    if (!dlg.DecibelCB->isChecked() || sonagramme())
        G.monde[1].Graduation = gLin;
    else {
        G.monde[1].Graduation = gdB;
        ReglagesGraphe.DecadedB = dlg.DecadeSE->value();
    }
    if (MajListeY(dlg.Coches(), dlg.Offerts()))
        G.modif.inclut(gmXY);
    GrapheTemps->modif = G.modif;
    majRaiesAfaire = true;
    Repeint();
}

// Compares order as well as names. Example: no name checked and offerts = [u, i] gives [u]; seven
// checked gives the first six.
bool TFGrapheFFT::MajListeY(const QStringList &coches, const QStringList &offerts)
{
    QStringList nouvelle;
    for (const QString &nom : coches)
        if (nouvelle.size() <= 5)
            nouvelle.append(nom);
    if (nouvelle.isEmpty() && !offerts.isEmpty())
        nouvelle.append(offerts.first());
    const bool change = nouvelle != ListeY;
    ListeY = nouvelle;
    return change;
}

// Needs a current page whose quantity indexFonction is a user one with values. RecherchePeriode
// gives the first and last indices of one period. When none is found, a message is shown and the
// interval stays as it was.
void TFGrapheFFT::PeriodeBtnClick()
{
    Tpage *page = PageCourante();
    if (page == nullptr || !EstUtilisateur(indexFonction) || !page->ValeurVar[indexFonction])
        return;
    int debut = 0, fin = 0;
    const TVecteur &v = *page->ValeurVar[indexFonction];
    if (!RecherchePeriode(std::span<const double>(v.data(), v.size()), page->nmes(), debut, fin)) {
        AfficheErreur(constmes::PeriodeIntrouvable);
        return;
    }
    page->debutFFT = debut;
    page->finFFT = fin;
    page->FFTunePeriode = true;
    // The time panel's selection follows the new interval only when that panel is shown.
    if (!PaintBoxTemps->isHidden())
        AfficheSelectionTemps();
    majRaiesAfaire = true;
    RecalculPageFFT();
}

// Recomputes the current page only, then rescales both graphs and asks for the labels again.
void TFGrapheFFT::RecalculPageFFT()
{
    if (Tpage *page = PageCourante())
        page->RecalculFourierP();
    GrapheFrequence->modif = {gmEchelle};
    GrapheTemps->modif = {gmEchelle};
    majRaiesAfaire = true;
    Repeint();
}

void TFGrapheFFT::SonagrammeBtnClick()
{
    // gmXY is added to the flags, not put in their place; the spectra are computed only when a
    // page exists.
    GrapheFrequence->modif.inclut(gmXY);
    if (PageCourante() != nullptr)
        CalculSpectres();
    Repeint();
}

void TFGrapheFFT::ZoomAvantItemClick() { SetCurseurFFT(curZoomAv); }

// Undoes a zoom. The frequency axis becomes undefined and includes zero again, panning is turned
// off and each curve starts at index 1. An envelope curve, traced as a line only, runs to its last
// index, at most 65536. Any other curve stops before its first zero amplitude. Example: valY = [x,
// 3, 2, 0, 0] gives i = 3 and finC = 2; [x, 3, 2, 1] has no zero and gives finC = 3.
void TFGrapheFFT::zoomAutoItemClick()
{
    TgrapheMes &G = *GrapheFrequence;
    G.monde[0].defini = false;
    G.monde[0].zeroInclus = true;
    CurMovePermis = false;
    G.useDefautX = false;
    G.useDefaut = false;
    for (auto &c : G.courbes) {
        c->DebutC = 1;
        const int dernier = int(std::min(c->valX->size(), c->valY->size())) - 1;
        if (c->trace == TsetTrace{trLigne}) { // the envelope
            c->finC = std::min(65536, dernier);
            continue;
        }
        int i = 1;
        while (i < dernier && (*c->valY)[std::size_t(i)] != 0)
            ++i;
        c->finC = std::max(1, i - ((*c->valY)[std::size_t(i)] == 0 ? 1 : 0));
    }
    majRaiesAfaire = true;
    Repeint();
}

void TFGrapheFFT::TempsBtnClick()
{
    ResetTemps();
    Repeint();
}

// The spin box's value becomes the count, and the labels are placed again at the next paint.
void TFGrapheFFT::NbreHarmAffSpinChange(int valeur)
{
    NbreHarmAff = valeur;
    majRaiesAfaire = true;
    Repeint();
}

void TFGrapheFFT::AffecteNbreRaies(int n)
{
    NbreHarmAff = n;
    // The spin box's signals are blocked while its value is set, so it emits no valueChanged.
    const QSignalBlocker bloque(NbreHarmAffSpin);
    NbreHarmAffSpin->setValue(n);
}

// The window shapes the spectra only: the quantities computed through spectra take the
// rectangular window whatever this one is, so no value of the pages changes. The rest of the
// program is not told that values were computed again: a fitted model, its curve and its
// results stay as they are.
void TFGrapheFFT::RectangleItemClick(Tfenetre fenetre)
{
    // The window is read back by MajFenetreBtn to update its button before the spectra are
    // recomputed.
    Fourier().FenetreFFT = fenetre;
    MajFenetreBtn();
    RecalculFourier();
    GrapheFrequence->modif = {gmEchelle};
    GrapheTemps->modif = {gmEchelle};
    majRaiesAfaire = true;
    Repeint();
}

void TFGrapheFFT::StandardItemClick()
{
    SetCurseurFFT(curSelect);
    Repeint();
}

void TFGrapheFFT::ReticuleBtnClick()
{
    SetCurseurFFT(curReticule);
    // It starts on the curve at the middle of the plot, reading it, until the mouse moves.
    const QRectF &L = GrapheFrequence->LimiteCourbe;
    if (GrapheFrequence->grapheOK && L.width() > 0)
        AfficheReticule(L.center());
    Repeint();
}

// texteCourant_ owns the label while the graph holds only a raw pointer to it; the next press on
// the spectrum places it.
void TFGrapheFFT::TexteItemClick()
{
    TgrapheMes &G = *GrapheFrequence;
    texteCourant_ = std::make_unique<TdessinText>(G);
    texteCourant_->Color = ReglagesGraphe.CouleurTexte;
    G.DessinTextCourant = texteCourant_.get();
    SetCurseurFFT(curTexte);
}

void TFGrapheFFT::LigneItemClick()
{
    TgrapheMes &G = *GrapheFrequence;
    ligneCourante_ = std::make_unique<TdessinLine>(G);
    ligneCourante_->couleur = ReglagesGraphe.CouleurLigne;
    // The line owns its points from here; the press sets the first point and the release the
    // second.
    ligneCourante_->SetMoveDown(G.OnMouseMove, {}, {});
    G.DessinLineCourant = ligneCourante_.get();
    SetCurseurFFT(curLigne);
}

// The crosshair is visible only for curReticule. The select and crosshair tools check their menu
// items, and zooming draws its selection dotted.
void TFGrapheFFT::SetCurseurFFT(Tcurseur c)
{
    TgrapheMes &G = *GrapheFrequence;
    G.curseur = c;
    G.CurseurOsc->Visible = c == curReticule;
    // Starts from the current shape, so tools without a case, such as text and line, keep it.
    Qt::CursorShape forme = PaintBoxFrequence->cursor().shape();
    switch (c) {
    case curSelect:
        forme = Qt::ArrowCursor;
        StandardItem->setChecked(true);
        break;
    case curReticule:
        forme = Qt::BlankCursor;
        G.curseurVisible = true;
        ReticuleItem->setChecked(true);
        break;
    case curMove:
        forme = Qt::SizeAllCursor;
        break;
    case curFmaxi:
        forme = Qt::SplitHCursor;
        break;
    case curFmaxiSon:
        forme = Qt::SplitVCursor;
        break;
    case curZoomAv:
        G.Selection->Stroke = {TStrokeDash::Dot, 1, 0xFF000000};
        break;
    default:
        break;
    }
    G.curseurVue = forme;
    PaintBoxFrequence->setCursor(forme);
}

// --- keys

bool TFGrapheFFT::EditBidonKeyUp(int key)
{
    TgrapheMes &G = *GrapheFrequence;
    if (G.curseur != curReticule || key != Qt::Key_Space || !G.grapheOK)
        return true;
    const QPointF C = G.CurseurOsc->centre();
    // A label centred on the crosshair's abscissa goes; otherwise one is put there.
    for (std::size_t i = G.DessinTexts.size(); i-- > 0;) {
        const TdessinText &t = *G.DessinTexts[i];
        // A label matches when its centre, x plus half its width, is within half a pixel of the
        // crosshair.
        if (std::fabs(t.Position.x() + t.Width / 2 - C.x()) < 0.5) {
            G.DessinTexts.erase(G.DessinTexts.begin() + std::ptrdiff_t(i));
            PaintBoxFrequence->update();
            return true;
        }
    }
    double f = 0, a = 0;
    G.MondeRT(C, 1, f, a);
    auto texte = std::make_unique<TdessinText>(G);
    texte->fontSize = 16;
    texte->Color = 0xFF0000FF;
    texte->TexteBrut = grandeurs[cFrequence]->formatValeurEtUnite(f);
    texte->Text = texte->TexteBrut;
    const QSizeF t = TailleEtiquette(texte->Text, 16);
    texte->Width = float(t.width());
    texte->Height = float(t.height());
    QPointF P;
    // The crosshair, through world coordinates and back, gives the pixel height of the label.
    G.WindowRT(f, a, 1, P);
    // The label is centred on the crosshair's abscissa, its top 1.5 label heights above it, so
    // half a height separates the two.
    texte->affecteXY(float(C.x() - t.width() / 2), float(P.y() - 1.5 * t.height()));
    G.DessinTexts.Add(std::move(texte));
    PaintBoxFrequence->update();
    return true;
}

bool TFGrapheFFT::eventFilter(QObject *objet, QEvent *event)
{
    // Handles key presses on the spectrum box and on the form. The Copy shortcut copies the graph,
    // and any other key goes to EditBidonKeyUp, each inside Protege.
    if (event->type() == QEvent::KeyPress && (objet == PaintBoxFrequence || objet == this)) {
        const auto *touche = static_cast<QKeyEvent *>(event);
        if (touche->matches(QKeySequence::Copy)) {
            Protege([&] { CopierItemClick(); });
            return true;
        }
        // pris starts true, so the key counts as taken even when the call inside Protege does not
        // set it.
        bool pris = true;
        Protege([&] { pris = EditBidonKeyUp(touche->key()); });
        return pris;
    }
    return QWidget::eventFilter(objet, event);
}

// --- spectrum panel

void TFGrapheFFT::FrequenceMouseDown(const TsourisGraphe &e)
{
    TgrapheMes &G = *GrapheFrequence;
    // The point and the focus are taken even before any graph exists, so that keys reach the box.
    origin = e.P;
    PaintBoxFrequence->setFocus();
    if (!G.grapheOK)
        return;
    const QPointF P = e.P;
    switch (G.curseur) {
    case curSelect:
        if (e.bouton != Qt::LeftButton)
            break;
        // Once zoomed, a left press starts panning; a press on the frequency axis then gives way
        // to the scale drag.
        if (CurMovePermis && G.NbreOrdonnee >= 1) {
            SetCurseurFFT(curMove);
            G.Selection->Position = P;
            G.Selection->Width = G.Selection->Height = 1;
            G.Selection->Visible = true;
        }
        if (!sonagramme() && G.isAxeX(P)) {
            xCurseurEchelleFreq = float(P.x());
            SetCurseurFFT(curFmaxi);
        } else if (sonagramme() && P.x() < G.LimiteCourbe.left()) {
            // On a sonagram the drag is vertical, left of the plot; the pixel y is kept in
            // xCurseurEchelleFreq.
            xCurseurEchelleFreq = float(P.y());
            SetCurseurFFT(curFmaxiSon);
        }
        break;
    case curTexte: {
        // The label leaves texteCourant_ and the tool returns to select. It is kept only when
        // LitOption accepts it; otherwise it is freed at the end of the block.
        std::unique_ptr<TdessinText> texte = std::move(texteCourant_);
        G.DessinTextCourant = nullptr;
        SetCurseurFFT(curSelect);
        if (!texte)
            break;
        texte->affecteXY(float(P.x()), float(P.y()));
        if (texte->LitOption()) {
            G.DessinTexts.Add(std::move(texte));
            ModifFichier = true;
        }
        break;
    }
    case curLigne:
        if (ligneCourante_)
            ligneCourante_->affectePoint1(float(P.x()), float(P.y()));
        break;
    case curZoomAv:
        // On a spectrum the selection is a band spanning the height less 10 pixels at each edge;
        // on a sonagram it is a rectangle from the press.
        G.Selection->Position = sonagramme() ? P : QPointF(P.x(), 10);
        G.Selection->Width = 0;
        G.Selection->Height = sonagramme() ? 0.0f : float(PaintBoxFrequence->height() - 20);
        G.Selection->Visible = true;
        break;
    default:
        break;
    }
}

void TFGrapheFFT::FrequenceMouseMove(const TsourisGraphe &e)
{
    TgrapheMes &G = *GrapheFrequence;
    if (!G.grapheOK)
        return;
    origin = e.P;
    const QPointF P = e.P;
    const bool tenu = gauche(e);
    switch (G.curseur) {
    case curSelect:
        if (tenu) {
            if (texteCourant_)
                texteCourant_->affecteXY(float(P.x()), float(P.y()));
            if (ligneCourante_)
                ligneCourante_->affecteXY(float(P.x()), float(P.y()));
        } else {
            AfficheReticule(P);
            Qt::CursorShape forme = Qt::ArrowCursor;
            if (!sonagramme() && G.isAxeX(P))
                forme = Qt::SplitHCursor;
            else if (sonagramme() && P.x() < G.LimiteCourbe.left())
                forme = Qt::SplitVCursor;
            G.curseurVue = forme;
            PaintBoxFrequence->setCursor(forme);
        }
        break;
    case curLigne:
        if (ligneCourante_) {
            ligneCourante_->affectePoint2(float(P.x()), float(P.y()));
            ligneCourante_->Repaint();
        }
        break;
    case curReticule:
        AfficheReticule(P);
        break;
    case curZoomAv:
        if (tenu) {
            G.Selection->Width = float(P.x() - G.Selection->Position.x());
            if (sonagramme())
                G.Selection->Height = float(P.y() - G.Selection->Position.y());
            G.Selection->Repaint();
        }
        break;
    case curMove:
        if (tenu) {
            Tmonde &X = G.monde[0];
            // The pixel offset becomes an offset in frequency, capped at X.mini. Example: mini 2
            // with a drag worth 5 gives d = 2, so the axis starts at 0 and maxi drops by 2.
            double d = (P.x() - G.Selection->Position.x()) / X.a;
            d = std::min(d, X.mini); // the axis never starts below 0
            X.mini -= d;
            X.maxi -= d;
            X.defini = true;
            // The paint and the reference point follow only after more than 8 pixels.
            if (std::fabs(P.x() - G.Selection->Position.x()) > 8) {
                majRaiesAfaire = true;
                PaintBoxFrequence->update();
                G.Selection->Position = P;
            }
        } else
            SetCurseurFFT(curSelect);
        break;
    case curFmaxi:
        // The scale changes in steps of more than 8 pixels, from the last x kept to the pointer's.
        if (std::fabs(P.x() - xCurseurEchelleFreq) > 8) {
            G.changeEchelleX(float(P.x()), xCurseurEchelleFreq);
            xCurseurEchelleFreq = float(P.x());
            majRaiesAfaire = true;
            PaintBoxFrequence->update();
        }
        break;
    case curFmaxiSon:
        if (std::fabs(P.y() - xCurseurEchelleFreq) > 8) {
            ChangeFreqSon(float(P.y()), xCurseurEchelleFreq);
            xCurseurEchelleFreq = float(P.y());
        }
        break;
    default:
        break;
    }
}

void TFGrapheFFT::FrequenceMouseUp(const TsourisGraphe &e)
{
    TgrapheMes &G = *GrapheFrequence;
    // A right release does nothing here.
    if (!G.grapheOK || e.bouton == Qt::RightButton)
        return;
    const QPointF P = e.P;
    switch (G.curseur) {
    case curSelect:
        G.DessinTextCourant = nullptr;
        G.DessinLineCourant = nullptr;
        texteCourant_.reset();
        ligneCourante_.reset();
        break;
    case curLigne: {
        std::unique_ptr<TdessinLine> ligne = std::move(ligneCourante_);
        G.DessinLineCourant = nullptr;
        SetCurseurFFT(curSelect);
        if (!ligne)
            break;
        ligne->affectePoint2(float(P.x()), float(P.y()));
        // A line needs a width plus height above 3 pixels; a mere click drops it with a message
        // asking for a drag.
        if (ligne->Width + ligne->Height > 3) {
            G.DessinLines.Add(std::move(ligne));
            ModifFichier = true;
        } else {
            ligne.reset();
            AfficheErreur(constmes::DefinitionLigneGlisser);
        }
        break;
    }
    case curZoomAv:
        SetCurseurFFT(curSelect);
        G.Selection->Visible = false;
        // Only a selection at least 16 pixels wide zooms, so a leftward drag, whose width is
        // negative, only hides the selection.
        if (G.Selection->Width >= 16) {
            G.AffecteZoomAvant(sonagramme());
            // The ordinate is fixed only on a sonagram; a spectrum's amplitudes stay automatic.
            for (TindiceMonde m : {0, 1}) {
                if (m == 1 && !sonagramme())
                    break;
                G.monde[m].GetMinMaxDefaut();
                G.monde[m].defini = true;
                G.monde[m].zeroInclus = false;
            }
            G.useDefautX = true;
            CurMovePermis = true;
            majRaiesAfaire = true;
        }
        Repeint();
        break;
    case curMove:
        SetCurseurFFT(curSelect);
        G.Selection->Visible = false;
        G.monde[0].defini = true;
        G.monde[0].GetMinMaxDefaut();
        G.useDefautX = true;
        break;
    case curFmaxi:
        G.changeEchelleX(float(P.x()), xCurseurEchelleFreq);
        SetCurseurFFT(curSelect);
        majRaiesAfaire = true;
        Repeint();
        break;
    case curFmaxiSon:
        ChangeFreqSon(float(P.y()), xCurseurEchelleFreq);
        Repeint();
        SetCurseurFFT(curSelect);
        break;
    default:
        break;
    }
}

// Scales the frequency axis by the ratio of the heights above the plot's bottom. Example: a point
// 200 pixels above the bottom dragged to 100 pixels halves a, so maxi - mini doubles. Nothing
// changes when the pointer comes within 16 pixels of the bottom, or when the start is not above
// it. FreqSonMax is capped at 1024 frequency steps.
void TFGrapheFFT::ChangeFreqSon(float y, float y0)
{
    TgrapheMes &G = *GrapheFrequence;
    const double b = G.LimiteCourbe.bottom();
    if (b - y < 16 || b - y0 <= 0)
        return;
    Tmonde &w = G.monde[1];
    w.a *= (b - y) / (b - y0);
    w.maxi = (G.LimiteCourbe.top() - b) / w.a + w.mini;
    Tfourier &F = Fourier();
    F.FreqSonMax = std::min(w.maxi, 1024 * F.PasFreqSon);
    // The frequency axis now ends there; it stays defined, as the time axis does, so that
    // the next painting scales it (an undefined world would not be scaled again).
    w.SetMinMaxDefaut(w.mini, F.FreqSonMax);
    w.defini = true;
    PaintBoxFrequence->update();
}

// Needs both worlds defined and at least one curve; without a visible crosshair, it first looks
// for the nearest curve point.
void TFGrapheFFT::AfficheReticule(QPointF P)
{
    TgrapheMes &G = *GrapheFrequence;
    if (!G.monde[0].defini || !G.monde[1].defini || G.courbes.empty())
        return;
    if (!G.curseurVisible)
        G.GetCurseurProche(P, false);
    if (!G.curseurVisible)
        return;
    QString texteX, texteY;
    if (sonagramme()) {
        const TCourbe &c = *G.courbes.front();
        double t = 0, f = 0;
        G.MondeRT(P, 1, t, f);
        const double pas = Fourier().PasFreqSon;
        // Snaps the frequency to a multiple of the sonagram's step: 103 with a step of 10 gives
        // 100.
        f = std::nearbyint(f / pas) * pas;
        texteX = c.varX ? c.varX->formatNomEtUnite(t, false) : QString();
        texteY = c.varY ? c.varY->formatNomEtUnite(f, false) : QString();
    } else {
        // The current curve is clamped to the existing ones; the nearest point on it is read.
        const int k = std::clamp(CourbeCourante, 0, int(G.courbes.size()) - 1);
        const int i = G.PointProche(P, k, false, true);
        if (i < 0)
            return;
        const TCourbe &c = *G.courbes[std::size_t(k)];
        const double f = (*c.valX)[std::size_t(i)];
        const double a = (*c.valY)[std::size_t(i)];
        if (G.monde[1].Graduation == gdB && c.varY != nullptr)
            texteY = c.varY->nom + u'=' + FormatChiffres(20 * std::log10(a), 3) + QStringLiteral(" dB");
        else if (c.varY != nullptr)
            texteY = c.varY->formatNomEtUnite(a, false);
        texteX = grandeurs[cFrequence]->formatNomEtUnite(f, false);
    }
    G.CurseurOsc->SetTexteX(u' ' + texteX + u' ');
    G.CurseurOsc->SetTexteY(u' ' + texteY + u' ');
    G.CurseurOsc->SetCentre(P);
}

// --- time panel

void TFGrapheFFT::TempsMouseDown(const TsourisGraphe &e)
{
    if (e.bouton == Qt::RightButton)
        return;
    // Hit-tests the press against the interval's edges, MargeBord pixels on each side. Example: L
    // = 100, R = 104 and x = 103 first give the end edge, then the start edge wins. A press
    // elsewhere inside moves the whole interval.
    const TRectSelect &S = *GrapheTemps->Selection;
    const double L = S.Position.x(), R = L + S.Width, x = e.P.x();
    curseurTemps = curSelect;
    if (std::fabs(x - R) < MargeBord)
        curseurTemps = curFin;
    if (std::fabs(x - L) < MargeBord) // tested second: it wins on a narrow interval
        curseurTemps = curDebut;
    if (curseurTemps == curSelect && L < x && x < R)
        curseurTemps = curDeplace;
    GrapheTemps->curseur = curseurTemps;
    const Qt::CursorShape forme = curseurTemps == curDeplace ? Qt::OpenHandCursor
                                  : curseurTemps == curSelect ? Qt::ArrowCursor
                                                              : Qt::SplitHCursor;
    PaintBoxTemps->setCursor(forme);
}

// Without a drag, only the cursor shape follows the pointer. Dragging the start keeps the right
// edge, dragging the end keeps the left edge, and moving puts the left edge at the pointer with
// the same width. Each step goes through AjusteBornesFFT into sample indices.
void TFGrapheFFT::TempsMouseMove(const TsourisGraphe &e)
{
    TRectSelect &S = *GrapheTemps->Selection;
    const double L = S.Position.x(), R = L + S.Width, x = e.P.x();
    switch (curseurTemps) {
    case curSelect: {
        Qt::CursorShape forme = Qt::ArrowCursor;
        if (std::fabs(x - L) < MargeBord || std::fabs(x - R) < MargeBord)
            forme = Qt::SplitHCursor;
        else if (L < x && x < R)
            forme = Qt::OpenHandCursor;
        PaintBoxTemps->setCursor(forme);
        return;
    }
    case curDebut:
        S.Position.setX(x);
        S.Width = float(R - x);
        break;
    case curFin:
        S.Width = float(x - L);
        break;
    case curDeplace:
        S.Position.setX(x);
        break;
    default:
        return;
    }
    AjusteBornesFFT();
    S.Repaint();
}

// Recomputes the page's spectrum only after an edge or the interval was dragged; a plain click
// only resets the tool.
void TFGrapheFFT::TempsMouseUp(const TsourisGraphe &)
{
    const bool intervalle = curseurTemps == curDebut || curseurTemps == curFin || curseurTemps == curDeplace;
    curseurTemps = curSelect;
    GrapheTemps->curseur = curSelect;
    if (!intervalle)
        return;
    if (Tpage *page = PageCourante())
        page->RecalculFourierP();
    GrapheFrequence->modif = {gmEchelle};
    majRaiesAfaire = true;
    Repeint();
}

// Converts the selection's pixel edges to times, then to sample indices. debut is the first index
// with t ≥ tGauche, at most n - 1, and fin the last with t ≤ tDroite, never below debut. Example:
// t = [0, 1, 2, 3, 4] with 1.5 and 3.2 gives 2 and 3.
void TFGrapheFFT::AjusteBornesFFT()
{
    Tpage *page = PageCourante();
    if (page == nullptr || !page->ValeurVar[indexTri] || page->nmes() < 1)
        return;
    const TRectSelect &S = *GrapheTemps->Selection;
    double tGauche = 0, tDroite = 0, y = 0;
    GrapheTemps->MondeXY(S.Position, 1, tGauche, y);
    GrapheTemps->MondeXY(S.Position + QPointF(S.Width, 0), 1, tDroite, y);
    const TVecteur &t = *page->ValeurVar[indexTri];
    const int n = page->nmes();
    int debut = 0;
    while (debut < n - 1 && t[std::size_t(debut)] < tGauche)
        ++debut;
    int fin = n - 1;
    while (fin > debut && t[std::size_t(fin)] > tDroite)
        --fin;
    page->debutFFT = debut;
    page->finFFT = fin;
    // An interval set by hand is no period of the signal any more.
    page->FFTunePeriode = false;
}

// --- print, copy, save, colours

void TFGrapheFFT::ImprimeBtnClick()
{
    // Asks for confirmation, then opens the active printer's job; fin lives until the end of the
    // method, after the graph is drawn from the top of the page.
    if (!OKMes(constmes::ImpressionGraphe))
        return;
    if (!DebutImpression(ImprimanteActive()))
        return;
    TfinImpression fin;
    float bas = 0;
    GrapheFrequence->VersImprimante(bas);
}

void TFGrapheFFT::CopierItemClick() { GrapheFrequence->VersPressePapier(); }

void TFGrapheFFT::SaveGraphItemClick()
{
    QString nom;
    // Asks for a file name with the .png extension; cancelling saves nothing.
    if (!DemandeNomFichier(this, constmes::SauvegardeGrapheFourier, QStringLiteral(".png"), nom))
        return;
    // The picture of both panels, as they stand.
    Protege([&] { EnregistreImagePng(SplitterTemps->grab().toImage(), nom); });
}

void TFGrapheFFT::CouleursItemClick()
{
    TOptionCouleurDlg dlg(this);
    dlg.Graphe = GrapheFrequence.get();
    CentreFiche(&dlg);
    // The graph's options are marked changed only when the dialog is accepted.
    if (dlg.exec() == QDialog::Accepted) {
        GrapheFrequence->modif.inclut(gmOptions);
        Repeint();
    }
}
