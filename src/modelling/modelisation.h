#pragma once
// Modelling's service to the main window: the modelling panel of the Graphe tab (the model
// text compiled and fitted, the parameter grid, the results, the fit ranges, the options,
// Monte Carlo), the model value table and the curve properties window; the "Modèles"
// command, which opens the model choice dialog, and the drivers of the predefined shapes, which
// write a shape's lines into the model text, estimate its parameters from the current page
// and fit it; with the data changed, the shapes are estimated again. The variables graph is
// the fit engine's host: its first coordinate names the axes, its state says how far the
// modelling went.
#include "app/servicesVues.h"
#include "modelling/hoteModele.h"
#include "modelling/modeleNum.h"

#include <QPointer>

#include <array>
#include <random>

class QAction;
class QMenu;
class TChoixModeleDlg;
class TetatModeleNum;
class Tpage;
class QTableWidgetItem;

class TserviceModeles : public TserviceModelisation
{
public:
    // --- the refresh
    void LanceModele(bool ajuste) override;
    void RecalculModeleMagnum() override;
    bool IsModeleMagnum() const override { return modeleMagnum; }
    // A closed document: the fit's derivative trees go with it.
    void RazGrapheEtModele() override;
    void GardeAjustement(const std::function<void()> &recalcul) override;
    // --- the panel's "Modèles" command
    void ModeleGrBtnClick() override;
    // The graph's entry, for a model of a fit-range rectangle: the dialog opened on its
    // typed-model sheet, without the add and replace pair.
    void ChoixModeleGraphe() override;

    // Compiles the model text into the document's models (and builds them when defined);
    // on error the faulty text is selected in the model memo.
    void LanceCompileModele();
    // The same, without asking whether the graph should show the models: a compilation the
    // user's fit did not ask for (the panel shown, a fit kept through the expressions'
    // compilation), which may run while another tab is in front.
    void CompileSansQuestion();
    // The shape chosen in the dialog added in slot NbreModele: lines, estimate, fit.
    void ModeleMagnum(bool changeDebut);
    // The estimate of slot s into the current page's parameters, and the models computed
    // with them (no fit).
    void AppliqueParametresMagnum(int s);
    // What the dialog's OK asks of its caller: a typed model launched, or a shape added.
    void ApresChoixModele();

    bool modeleMagnum = false;
    TmodeleNum moteur;

    // --- the modelling panel (panelModele.cpp, resultatsModele.cpp)
    // The grid's cells and buttons, the pop-up menu's items and the "Bornes" menu.
    void CreePanelModele() override;
    void ChargeModeleDocument() override;
    void MajResultat() override;
    void RemplitParamGrid() override;
    void AjustePanelModele() override;
    void ModeleItemClick() override;
    void ModeleBtnClick() override;
    void IncertItemClick() override;
    void IntersectionItemClick() override;
    void BornesBtnClick() override;
    void SetModeleMagnum(bool magnum) override { modeleMagnum = magnum; }
    // Shows or hides the panel (only on a valid graph).
    void AffichePanelModele(bool visible);
    // Page p's result lines in LaTeX form, for the export.
    void MajResultatLatex(int p);
    void AjusteBtnClick();
    void FermerItemClick();
    void OptionsModeleClick();
    void ApresOptionsModele();
    void PopupMenuModelePopup();
    // Prepares the items of the "Bornes" menu.
    void BornesMenuPopup();
    // The fit range of model tag (1..4) drawn with the mouse.
    void Inter1Click(int tag);
    void RazBornesClick();
    void RaZModeleClick();
    void PrintModeleClick();
    void MemoModeleChange();
    // A step button of the grid (column 1, 2, 4, 5 or 6) on parameter ligne + 1.
    void ParamGridCellButtonClick(int ligne, int colonne);
    // A value typed in the grid for parameter ligne + 1; a text that is no number raises
    // and changes nothing.
    void ParamGridCellEditSetData(int ligne, const QString &texte);
    // Redraws the current page's data within their uncertainties and fits each draw.
    void MonteCarloItemClick();
    bool MonteCarloActif = false;
    std::mt19937_64 aleaMonteCarlo{5489u};
    // The items of the pop-up menu and of the "Bornes" menu.
    QPointer<QMenu> BornesMenu;
    QPointer<QAction> FermerItem, PrintModele, RaZModele, OptionsModele, intersectionTer, ModeleIncertItem,
        MonteCarloItem, RazBornes, IntersectionItem;
    std::array<QPointer<QAction>, NbreIntervalles + 1> Inter{};
    // --- the model value table (curModeleU.cpp) and the curve properties (PropCourbe.cpp)
    void CurModeleItemClick() override;
    void AjouteValeurCurseurModele(double x, double y) override;
    void ProprieteCourbeClick() override;
    void MajProprieteCourbe() override;
    // The marked points of the current page listed in the model value table, made on first use.
    void RemplitTableauEquivalence();
    int iPropCourbe = 0; // the curve the properties window shows

private:
    // Compiled, built, parameter units known: false when the text holds no model.
    bool prepareModele();
    bool remplitGrille_ = false; // the grid is being filled: its edits are not entries
    // The models' residual statistics, which the residuals graph and hint read: the current
    // page's, none when its models are not computed (resultatsModele.cpp).
    static void ResidusDeLaPage(const Tpage &p);
    TChoixModeleDlg &creeChoix();
    // Shown modally, centred; on OK the choice applied. False when cancelled.
    bool montreChoix(TChoixModeleDlg &dlg);

    // --- the parameters graph, its tab and the parameter animation (modelisationGlb.cpp)
public:
    std::unique_ptr<TgrapheMes> CreeGrapheParam(TPaintBox *paintBox, QTableWidget *paramGlbGrid,
                                                QPlainTextEdit *MemoModeleGlb, QPlainTextEdit *MemoResultatGlb) override;
    void MajGrapheParam(TtypeMaj code) override;
    void AjustePanelModeleGlb() override;
    void CreeGroupesAnimation(QWidget *PanelAnimation) override;
    void AnimationBtnClick() override;
    void verifAnimation() override;
    void SetStyleAnimation() override;
    bool ParamAnimationDlg(bool &echelleAuto) override;
};

// The fit engine's host over the main window's variables graph.
class THoteGrapheVariab final : public THoteModele
{
public:
    TetatsModele EtatModele() const override;
    void SetEtatModele(TetatsModele etat) override;
    void ModeleModifie() override;
    TcoordonneeModele Coordonnee(int i) const override;
    void ImposeCoordonnees(const std::vector<TcoordonneeModele> &coordonnees) override;
    CodeGrandeur AbscisseMonde() const override;
    bool Extrapole() const override;
    void PassageEnRadian(bool force) override;
};

// What the variables graph reads of the fit engine of the service (its hook).
TetatModeleNum &EtatModeleMoteur();

// The modelling service and the graph host for the rest of the run. The program block
// calls it after the start-up and before the main window is made.
void InstalleModelisation();
TserviceModeles &ServiceModeles();
// The parameter grid's cell of parameter j: its value as its result line writes it, the power
// of ten of its unit's prefix kept for the number typed in it.
void EcritValeurParam(QTableWidgetItem &item, const Tpage &page, int j);
// Frees what the fit keeps of the document; the program block calls it before the
// document's end.
void FinModelisation();
