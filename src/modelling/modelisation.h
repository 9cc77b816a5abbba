#pragma once
// Modelling's service to the main window: the "Modèles" command of the modelling panel,
// which opens the model choice dialog, and the drivers of the predefined shapes, which
// write a shape's lines into the model text, estimate its parameters from the current page
// and fit it; with the data changed, the shapes are estimated again. The variables graph is
// the fit engine's host: its first coordinate names the axes, its state says how far the
// modelling went.
#include "app/servicesVues.h"
#include "modelling/hoteModele.h"
#include "modelling/modeleNum.h"

class TChoixModeleDlg;

class TserviceModeles : public TserviceModelisation
{
public:
    // --- the refresh
    void LanceModele(bool ajuste) override;
    void RecalculModeleMagnum() override;
    bool IsModeleMagnum() const override { return modeleMagnum; }
    // A closed document: the fit's derivative trees go with it.
    void RazGrapheEtModele() override;
    // --- the panel's "Modèles" command
    void ModeleGrBtnClick() override;
    // The graph's entry, for a model of a fit-range rectangle: the dialog opened on its
    // typed-model sheet, without the add and replace pair.
    void ChoixModeleGraphe() override;

    // Compiles the model text into the document's models (and builds them when defined);
    // on error the faulty text is selected in the model memo.
    void LanceCompileModele();
    // The shape chosen in the dialog added in slot NbreModele: lines, estimate, fit.
    void ModeleMagnum(bool changeDebut);
    // The estimate of slot s into the current page's parameters, and the models computed
    // with them (no fit).
    void AppliqueParametresMagnum(int s);
    // What the dialog's OK asks of its caller: a typed model launched, or a shape added.
    void ApresChoixModele();

    bool modeleMagnum = false;
    TmodeleNum moteur;

private:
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

// The modelling service and the graph host for the rest of the run. The program block
// calls it after the start-up and before the main window is made.
void InstalleModelisation();
TserviceModeles &ServiceModeles();
// Frees what the fit keeps of the document; the program block calls it before the
// document's end.
void FinModelisation();
