#pragma once
// What the main window asks of the libraries built on it: the graph views (variables,
// residuals, statistics and Fourier views, the coordinates dialog, the filter options),
// modelling (model panel, fits, parameter animation, the parameters graph) and acquisition
// (its windows). Each library derives its service from the classes below and installs it at
// start-up; until then the base classes answer: plain graphs on the paint boxes, no Fourier
// window, no dialog, nothing to fit, no acquisition window, and for a new document or a
// closed one only the main window's own flag (majFichierEnCours) and the reset of the graph.
#include "numerics/garde.h"
#include "numerics/servicesPrincipal.h"

#include <QString>

#include <functional>
#include <memory>

struct TcontexteLatex;
class QKeyEvent;
class QPlainTextEdit;
class QTableWidget;
class QWidget;
class TPaintBox;
class TgrapheMes;
struct TcontexteLatex;

class TserviceVues
{
public:
    virtual ~TserviceVues() = default;

    // --- made by the main window's creation, owned by it
    virtual std::unique_ptr<TgrapheMes> CreeGrapheVariab(TPaintBox *paintBox);
    virtual std::unique_ptr<TgrapheMes> CreeGrapheResidu(TPaintBox *paintBox);
    virtual std::unique_ptr<TgrapheMes> CreeGrapheStat(TPaintBox *paintBox);
    // --- made with the values window, owned by it: the graph of its Tableau sheet
    virtual std::unique_ptr<TgrapheMes> CreeGrapheValeur(TPaintBox *paintBox);
    // The Fourier window, whose controls move into the Fourier tab; none by default.
    virtual std::unique_ptr<QWidget> CreeFGrapheFFT();
    // The statistics options and coordinates dialogs, made at the first activation.
    virtual void CreeDialoguesPermanents() {}

    // --- the refresh and the tabs
    // The modelling panel is open (the coordinates dialog's modeleEnCours).
    virtual bool ModeleEnCours() const { return false; }
    // The residuals graph takes the abscissa range of the variables graph.
    virtual void SetCoordonneeResidu(double /*mini*/, double /*maxi*/) {}
    virtual void MajStatistique(TtypeMaj) {}
    // The Fourier window's own refresh, and the reset of its time panel.
    virtual void MajFourier(TtypeMaj) {}
    virtual void ResetTempsFourier() {}
    // The statistics options dialog, made when the statistics tab is first shown.
    virtual void OuvreStatistique() {}
    // The quantity the statistics show (empty: none yet).
    virtual QString NomStat() const { return {}; }
    // The statistics tab's quantity list changed.
    virtual void ListeNomChange() {}
    virtual void FermeStatOptDlg() {}
    // A key pressed on the graph tab; true when the graph used it.
    virtual bool ToucheGraphe(QKeyEvent *) { return false; }
    // The filter options dialog: whether the program has one (its item is enabled), and
    // showing it modally, true when it closed with OK.
    virtual bool OptionsFiltreDisponibles() const { return false; }
    virtual bool OptionsFiltre() { return false; }
    // Completes what the LaTeX export, the print and the PDF report reach of the views
    // (called last by the main window's export context).
    virtual void CompleteContexte(TcontexteLatex &) {}
};

// The service in use (never null): the installed one, else the base class.
TserviceVues &ServiceVues();
// Installs a service (nullptr: the base class) and returns the one it replaces.
TserviceVues *InstalleServiceVues(TserviceVues *service);
using TgardeServiceVues = Tgarde<InstalleServiceVues>;

class TserviceModelisation
{
public:
    virtual ~TserviceModelisation() = default;

    // --- made by the main window's creation, owned by it
    virtual std::unique_ptr<TgrapheMes> CreeGrapheParam(TPaintBox *paintBox, QTableWidget *paramGlbGrid,
                                                        QPlainTextEdit *MemoModeleGlb, QPlainTextEdit *MemoResultatGlb);
    // The modelling panel's grid, buttons and menus, connected to their commands.
    virtual void CreePanelModele() {}
    // The six animation groups, in the animation panel.
    virtual void CreeGroupesAnimation(QWidget * /*PanelAnimation*/) {}

    // --- the refresh
    // A new document: loads its model text and graph settings, then clears
    // majFichierEnCours (which is all the base class does).
    virtual void ChargeModeleDocument();
    // A closed document: empties the graph and the model and sets majFichierEnCours (the
    // base class resets the variables graph and sets the flag).
    virtual void RazGrapheEtModele();
    virtual void MajResultat() {}
    virtual void RemplitParamGrid() {}
    // Fits the models again (ajuste), or only draws them.
    virtual void LanceModele(bool /*ajuste*/) {}
    // The values window's expressions compiled again by recalcul, which rebuilds the
    // quantities and so drops the fits: those whose data it left as they were are kept,
    // drawn and shown again (the base class only runs recalcul).
    virtual void GardeAjustement(const std::function<void()> &recalcul) { recalcul(); }
    virtual void RecalculModeleMagnum() {}
    // The models are predefined shapes.
    virtual bool IsModeleMagnum() const { return false; }
    virtual void MajGrapheParam(TtypeMaj) {}
    // Layout of the modelling and global-model panels after a resize.
    virtual void AjustePanelModele() {}
    virtual void AjustePanelModeleGlb() {}

    // --- the graph tab's commands of the modelling panel (nothing until installed)
    // "Modélisation" (F9), "Incertitudes" and "Tracé des intersections" of the axes menu.
    virtual void ModeleItemClick() {}
    virtual void IncertItemClick() {}
    virtual void IntersectionItemClick() {}
    // The tool bar's "Modélisation", "Modèles", "Bornes" and "Animation".
    virtual void ModeleBtnClick() {}
    virtual void ModeleGrBtnClick() {}
    virtual void BornesBtnClick() {}
    virtual void AnimationBtnClick() {}
    // The curve properties window: shown on curve iPropCourbe, and brought up to date after
    // a paint of the variables graph when it is shown.
    virtual void ProprieteCourbeClick() {}
    virtual void MajProprieteCourbe() {}
    // The model value table, opened through the variables graph.
    virtual void CurModeleItemClick() {}
    // The default coordinates of a new document leave the predefined models.
    virtual void SetModeleMagnum(bool) {}
    // The fit-range rectangle of a new model: the model choice dialog on its typed-model
    // sheet; what it chose is applied before it returns.
    virtual void ChoixModeleGraphe() {}
    // The space bar on the model crosshair: the marked values as a new row of the model
    // value table, when that window is shown.
    virtual void AjouteValeurCurseurModele(double /*x*/, double /*y*/) {}
    // After the graph settings are read with the animation button pressed: the ranges
    // validated, then the sliders restyled.
    virtual void verifAnimation() {}
    virtual void SetStyleAnimation() {}
    // The dialog of the animated parameters, modal; true when closed by OK (the records,
    // and echelleAuto for the automatic scale, then changed).
    virtual bool ParamAnimationDlg(bool & /*echelleAuto*/) { return false; }
};

TserviceModelisation &ServiceModelisation();
TserviceModelisation *InstalleServiceModelisation(TserviceModelisation *service);
using TgardeServiceModelisation = Tgarde<InstalleServiceModelisation>;

// The acquisition windows, which build their documents themselves (File > Nouveau, and the
// new page of a document they made).
enum class TfenetreAcquisition { Chronophotographie, Courbes, Interferences, Video, Arduino, OscilloArduino };

class TserviceAcquisition
{
public:
    virtual ~TserviceAcquisition() = default;
    // The window exists in the program: its item is enabled.
    virtual bool Disponible(TfenetreAcquisition) const { return false; }
    // Creates the window on first use, centres it on the main window and shows it without
    // making it modal.
    virtual void Montre(TfenetreAcquisition) {}
};

TserviceAcquisition &ServiceAcquisition();
TserviceAcquisition *InstalleServiceAcquisition(TserviceAcquisition *service);
using TgardeServiceAcquisition = Tgarde<InstalleServiceAcquisition>;
