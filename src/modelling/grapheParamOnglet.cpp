// The "Graphe param." tab: its tool bar and "Ajuster" button added to the main window's
// form, the global model panel, the parameter grid's buttons and the tab's refresh.
#include "modelling/grapheParamU.h"

#include "app/mesMain.h"
#include "app/servicesVues.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/uniteParametres.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"
#include "numerics/protege.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Appends a text-only button to the bar. Only a button made with bascule keeps its checked state,
// as the model toggle does.
QToolButton *bouton(QToolBar *barre, const QString &texte, const QString &aide, bool bascule = false)
{
    auto *b = new QToolButton(barre);
    b->setText(texte);
    b->setToolTip(aide);
    b->setCheckable(bascule);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barre->addWidget(b);
    return b;
}

// The Graphe tab's "Tracé auto." box, when the modelling panel has one.
bool traceAuto()
{
    // Looked up by object name on each call. A missing main window or a missing box reads as
    // unchecked.
    const QCheckBox *b = FMesurielMain != nullptr ? FMesurielMain->findChild<QCheckBox *>(QStringLiteral("TraceAutoCB"))
                                                  : nullptr;
    return b != nullptr && b->isChecked();
}

} // namespace

// Registers itself as OngletParam. The tool bar goes at the top of the central panel's box layout
// and "Ajuster" goes second in the model panel's layout. The panel stays hidden and the bar
// disabled until Repeint finds the graph drawable. Every handler runs through Commande.
TongletParam::TongletParam(TgrapheParam &graphe, QWidget *PanelModeleGlb, QWidget *PanelCentralParam)
    : QObject(PanelCentralParam), graphe(graphe), PanelModeleGlb(PanelModeleGlb)
{
    OngletParam = this;
    GrapheParamTB = new QToolBar(PanelCentralParam);
    GrapheParamTB->setObjectName(QStringLiteral("GrapheParamTB"));
    ModeleGlbBtn = bouton(GrapheParamTB, QStringLiteral("Modéle"), QStringLiteral("Modéle"), true);
    ZoomArrGlbBtn = bouton(GrapheParamTB, QStringLiteral("Zoom arr."), QStringLiteral("Zoom arrière"));
    ZoomGlbBtn = bouton(GrapheParamTB, QStringLiteral("Loupe"), QStringLiteral("Définir la zone par cliquer glisser"));
    CoordonneesGlbBtn = bouton(GrapheParamTB, QStringLiteral("Coord."), QStringLiteral("Coordonnées"));
    ZoomAutoGlbBtn = bouton(GrapheParamTB, QStringLiteral("Auto"), QStringLiteral("Echelle automatique"));
    CurseurGlbBtn = bouton(GrapheParamTB, QStringLiteral("Outils gr."), QStringLiteral("Outils gr."));
    if (auto *l = qobject_cast<QBoxLayout *>(PanelCentralParam->layout()))
        l->insertWidget(0, GrapheParamTB);
    AjusteGlbBtn = new QPushButton(QStringLiteral("Ajuster"), PanelModeleGlb);
    AjusteGlbBtn->setObjectName(QStringLiteral("AjusteGlbBtn"));
    AjusteGlbBtn->setToolTip(QStringLiteral("Ajuster les paramètres du modèle"));
    if (auto *l = qobject_cast<QBoxLayout *>(PanelModeleGlb->layout()))
        l->insertWidget(1, AjusteGlbBtn);
    PanelModeleGlb->hide();
    GrapheParamTB->setEnabled(false);

    connect(ModeleGlbBtn, &QToolButton::clicked, this, Commande([this] { ModeleGlbBtnClick(); }));
    connect(ZoomArrGlbBtn, &QToolButton::clicked, this, Commande([this] { ZoomArrGlbBtnClick(); }));
    connect(ZoomGlbBtn, &QToolButton::clicked, this, Commande([this] { ZoomGlbBtnClick(); }));
    connect(CoordonneesGlbBtn, &QToolButton::clicked, this, Commande([this] { CoordonneesGlbBtnClick(); }));
    connect(ZoomAutoGlbBtn, &QToolButton::clicked, this, Commande([this] { ZoomAutoGlbBtnClick(); }));
    connect(AjusteGlbBtn, &QPushButton::clicked, this, Commande([this] { AjusteGlbBtnClick(); }));
    if (QTableWidget *g = graphe.paramGrid) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        // This row height also sizes the grid in AjustePanelModeleGlb.
        g->verticalHeader()->setDefaultSectionSize(22);
        // No cell opens an editor by itself: a click on column 3 opens the value's editor in
        // paramGlbGridCellButtonClick.
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(g, &QTableWidget::cellClicked, this,
                Commande([this](int l, int c) { paramGlbGridCellButtonClick(l, c); }));
        // The grid is filled with its signals blocked: a change is an entry of the user's.
        connect(g, &QTableWidget::cellChanged, this, Commande([this, g](int l, int c) {
            // Column 3 holds the parameter's value, and only its text is taken as an entry.
            if (c == 3 && g->item(l, c) != nullptr)
                paramGlbGridCellEditSetData(l, g->item(l, 3)->text());
        }));
    }
    graphe.OnAide = [](const QString &aide) {
        if (FMesurielMain != nullptr && FMesurielMain->Aide != nullptr)
            FMesurielMain->Aide->setText(aide);
    };
    graphe.OnRepaint = [this] { Repeint(); };
}

void TongletParam::Repeint()
{
    // Nothing is repainted while a file is being updated.
    if (FMesurielMain != nullptr && FMesurielMain->majFichierEnCours)
        return;
    // The graph needs at least three pages and at least two constants and parameters together: one
    // constant and one parameter gives 2 > 1 and passes.
    graphe.grapheOK = NbrePages >= 3 && NbreConst + NbreParam > 1;
    GrapheParamTB->setEnabled(graphe.grapheOK);
    if (graphe.paintBox != nullptr)
        graphe.paintBox->update();
}

void TongletParam::AffichePanelModeleGlb(bool visible)
{
    // The panel opens only on a drawable graph. A request to show it while grapheOK is false hides
    // it and unchecks the button instead.
    const bool v = visible && graphe.grapheOK;
    PanelModeleGlb->setVisible(v);
    graphe.modeleEnCours = v;
    ModeleGlbBtn->setChecked(v);
    if (v) {
        PanelModeleGlb->update();
        graphe.modele.verifGraphe = false;
        // The model text is compiled on opening only while no model is defined.
        if (!graphe.etatModele.contient(ModeleDefini)) {
            graphe.LanceCompileModele();
            graphe.majParametres();
        }
    } else if (graphe.etatModele.contient(ModeleDefini)) {
        // On closing with a defined model, up to six coordinates are set to draw points and a line
        // in model style.
        for (int i = 1; i <= graphe.NbreOrdonnee && i <= 6; ++i) {
            graphe.coordonnee[i].Trace.inclut(trLigne);
            graphe.coordonnee[i].Trace.inclut(trPoint);
            graphe.coordonnee[i].Ligne = LiModele;
        }
    }
}

void TongletParam::AjustePanelModeleGlb()
{
    if (FMesurielMain == nullptr || graphe.paramGrid == nullptr || graphe.MemoModele == nullptr)
        return;
    // H is the height left under the model tool bar, and W is the grid's wanted height. With 4
    // parameters, 22-pixel rows and a 30-pixel button, W = 88 + 30 + 16 = 134. With H = 400 and a
    // 250-pixel memo, 400 − 250 − 134 = 16 < 76 and 400 − 250 − 76 = 74 is not above 76, so W =
    // H/3 = 133.
    const int H = FMesurielMain->centralWidget()->height() - FMesurielMain->ModeleToolBar->height();
    int W = NbreParamGlb * graphe.paramGrid->verticalHeader()->defaultSectionSize() + AjusteGlbBtn->height() + 16;
    const int memo = graphe.MemoModele->height();
    if (H - memo - W < 76)
        W = H - memo - 76 > 76 ? H - memo - 76 : H / 3;
    // Never less than three rows, so that a panel laid out before it shows keeps its grid.
    graphe.paramGrid->setFixedHeight(std::max(W, 3 * graphe.paramGrid->verticalHeader()->defaultSectionSize() + 4));
}

// Runs only while the panel is open. It compiles the text if no model is defined, builds the model
// if not built, sets the parameter units once, checks intervals and parameters, then runs the
// model, fitting when ajuste is set. The update notice is sent even when compiling fails.
void TongletParam::LanceModeleGlb(bool ajuste)
{
    if (!graphe.modeleEnCours)
        return;
    if (!graphe.etatModele.contient(ModeleDefini)) {
        graphe.LanceCompileModele();
        AjustePanelModeleGlb();
        if (graphe.paramGrid != nullptr)
            graphe.paramGrid->setEnabled(true);
    }
    if (graphe.etatModele.contient(ModeleDefini)) {
        if (!graphe.etatModele.contient(ModeleConstruit))
            graphe.ConstruitModele();
        if (graphe.etatModele.contient(ModeleConstruit)) {
            if (!graphe.etatModele.contient(UniteParamDefinie)) {
                UniteParametresGlb();
                graphe.etatModele.inclut(UniteParamDefinie);
            }
            graphe.verifIntervalles();
            graphe.verifParametres();
            graphe.EffectueModele(ajuste);
            // With OmEchelle, world 0 is marked undefined so that the next paint rescales the
            // abscissa.
            if (graphe.OptionModele.contient(OmEchelle))
                graphe.monde[0].defini = false;
        }
    }
    // Only a fit marks the document as modified.
    if (ajuste)
        ModifFichier = true;
    WMMesMaj(TtypeMaj::ModeleAjuste);
    if (graphe.paramGrid != nullptr)
        graphe.paramGrid->setEnabled(true);
}

// Works in three passes. The first switch marks what changed for each code. The second clears the
// computed model and states for every code it does not name. The last writes the results back
// after a fit. NouvellesDonnees leaves at once, so it does none of this and does not repaint.
void TongletParam::MajGrapheParam(TtypeMaj code)
{
    using enum TtypeMaj;
    TgrapheParam &g = graphe;
    g.modif.inclut(gmXY);
    switch (code) {
    case ListeGrandeurs: g.etatModele = {}; break;
    // The set is replaced, not added to, so the gmXY marked above is dropped for these codes.
    case ValeursRecalculees: case ValeurEditee: case ValeursModifiees: case ParametresEdites: g.modif = {gmValeurs}; break;
    case NouvellesDonnees: return;
    case NouvellePage: case PageSupprimee: g.modif.inclut(gmPage); break;
    case DocumentFerme: {
        g.SetPenBrush(curSelect);
        g.modif = {gmXY};
        g.grapheOK = false;
        g.OptionGraphe = ReglagesGraphe.OptionGrapheDefaut;
        g.etatModele = {};
        g.modele.verifGraphe = true;
        // The graph is emptied and every coordinate loses its names, codes and trace, going back
        // to world 1.
        g.Reset();
        for (int i = 1; i <= 6; ++i) {
            TCoordonnee &c = g.coordonnee[i];
            c.nomX.clear();
            c.nomY.clear();
            c.codeX = c.codeY = grandeurInconnue;
            c.iMondeC = 1;
            c.Trace = {};
        }
        // The hint is written as comment lines: never compiled as a model.
        if (g.MemoModele != nullptr) {
            g.MemoModele->appendPlainText(constmes::TapezFonctionMemo);
            g.MemoModele->appendPlainText(constmes::ExempleFonctionMemo);
        }
        if (g.MemoResultat != nullptr)
            g.MemoResultat->clear();
        if (ModeleGlbBtn->isChecked())
            AffichePanelModeleGlb(false);
        break;
    }
    case UniteGrandeur: g.etatModele.exclut(UniteParamDefinie); break;
    case UniteParametre: g.MajResultat(); break;
    case NomGrandeur: g.MajNomGr(); break;
    case SelectionPages: case AvantChangePage: g.modif = {}; break;
    default: break;
    }
    // Changed values make the computed model stale; the default case below does the same for most
    // other codes.
    if (code == ValeursRecalculees || code == ValeurEditee || code == ValeursModifiees)
        g.modele.modeleCalcule = false;
    // PageSupprimee refreshes the grid and results only while the panel is open. ModeleAjuste
    // refreshes the grid again below.
    if ((code == ModeleAjuste || code == PageSupprimee) && g.modeleEnCours) {
        g.majParametres();
        g.MajResultat();
        g.modif.inclut(gmValeurModele);
    }
    switch (code) {
    // Only these four codes and ValeursGraphe keep the model state. ValeursGraphe refits only a
    // model that is built and linear.
    case ModeleAjuste: case PageCourante: case NouvellePage: case AvantChangePage: break;
    case ValeursGraphe:
        if (g.etatModele.contient(ModeleConstruit) && g.etatModele.contient(ModeleLineaire))
            LanceModeleGlb(true);
        break;
    default:
        g.modele.modeleCalcule = false;
        g.etatModele = {};
        break;
    }
    if (code == ModeleAjuste) {
        g.majParametres();
        g.modif.inclut(gmValeurModele);
        // The results are rewritten only if the model is still built, defined and computed.
        if (g.etatModele.contient(ModeleConstruit) && g.etatModele.contient(ModeleDefini) && g.modele.modeleCalcule)
            g.MajResultat();
    }
    // Repaints only when some change is marked.
    if (!g.modif.vide() && (FMesurielMain == nullptr || !FMesurielMain->majFichierEnCours))
        Repeint();
}

void TongletParam::ModeleGlbBtnClick()
{
    AffichePanelModeleGlb(ModeleGlbBtn->isChecked());
}

void TongletParam::ZoomGlbBtnClick()
{
    if (graphe.grapheOK)
        graphe.SetPenBrush(curZoomAv);
}

void TongletParam::ZoomArrGlbBtnClick()
{
    if (!graphe.grapheOK)
        return;
    graphe.AffecteZoomArriere();
    graphe.modif.inclut(gmEchelle);
    Repeint();
}

void TongletParam::ZoomAutoGlbBtnClick()
{
    graphe.CurMovePermis = false;
    if (!graphe.grapheOK)
        return;
    graphe.modif.inclut(gmEchelle);
    graphe.monde[0].defini = false;
    graphe.useDefaut = graphe.useDefautX = false;
    graphe.AutoTick = true;
    Repeint();
}

void TongletParam::CoordonneesGlbBtnClick()
{
    if (!graphe.grapheOK || !OuvreCoordonnees)
        return;
    const QString nomX = graphe.coordonnee[1].nomX;
    const QString nomY = graphe.coordonnee[1].nomY;
    bool modeleEnCours = graphe.modeleEnCours;
    // The dialog can switch the model off through modeleEnCours, passed by reference. The old
    // names are kept so that ApresCoordonnees can tell whether the first coordinate changed.
    if (OuvreCoordonnees(graphe, NbreModeleGlb > 0, modeleEnCours))
        ApresCoordonnees(modeleEnCours, nomX, nomY);
}

void TongletParam::ApresCoordonnees(bool dialogueModeleEnCours, const QString &nomX, const QString &nomY)
{
    graphe.SetPenBrush(curSelect);
    graphe.modif.inclut(gmXY);
    // Texts placed on the graph are dropped when the first coordinate's names changed, unless
    // useDefaut is set.
    if ((graphe.coordonnee[1].nomX != nomX || graphe.coordonnee[1].nomY != nomY) && !graphe.useDefaut)
        graphe.DessinTexts.clear();
    // If the model panel was open and the dialog turned the model off, the global models are
    // forgotten and the panel closes.
    if (ModeleGlbBtn->isChecked() && !dialogueModeleEnCours) {
        NbreModeleGlb = 0;
        graphe.etatModele = {};
        AffichePanelModeleGlb(false);
    }
    Repeint();
}

void TongletParam::paramGlbGridCellButtonClick(int ligne, int colonne)
{
    // One factor per grid column. Column 1 halves, 2 divides by 1.023, 4 multiplies by 1.023, 5
    // doubles and 6 changes the sign. Entries 0 and 3 are never used: column 0 is rejected below
    // and column 3 opens the editor. For example, 2.0 under column 4 becomes 2.046.
    static const double facteurs[7] = {0, 0.5, 1 / 1.023, 0, 1.023, 2, -1};
    QTableWidget *g = graphe.paramGrid;
    // Grid rows start at 0; parameter numbers start at 1.
    const int j = ligne + 1;
    if (g == nullptr || j < 1 || j > NbreParamGlb || colonne < 1 || colonne > 6)
        return;
    if (colonne == 3) {
        g->editItem(g->item(ligne, 3));
        return;
    }
    Tgrandeur &p = *ParametresGlb[j];
    p.valCourante *= facteurs[colonne];
    {
        // Blocked so that cellChanged does not take the new text as a user entry, which would read
        // it back and run the model a second time.
        const QSignalBlocker bloque(g);
        if (g->item(ligne, 3) != nullptr)
            g->item(ligne, 3)->setText(FormatChiffres(p.valCourante, 3));
    }
    // With automatic tracing, the grid is disabled and the model runs at once without a fit.
    const bool auto_ = traceAuto();
    g->setEnabled(!auto_);
    if (auto_)
        ServiceModelisation().LanceModele(false);
    graphe.modele.modeleCalcule = false;
    Repeint();
}

void TongletParam::paramGlbGridCellEditSetData(int ligne, const QString &texte)
{
    const int j = ligne + 1;
    if (j < 1 || j > NbreParamGlb)
        return;
    // A malformed number raises before the parameter changes; an empty entry changes nothing.
    if (!texte.trimmed().isEmpty())
        ParametresGlb[j]->valCourante = LitSaisie(texte);
    // Every entry, an empty one included, runs the model without a fit and marks the computed
    // model stale.
    ServiceModelisation().LanceModele(false);
    graphe.modele.modeleCalcule = false;
    Repeint();
}
