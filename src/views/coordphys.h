#pragma once
// "Coordonnées du graphe": what a graph plots (the abscissa and up to six ordinates, their
// axes, lines and markers), its general options, how superposed pages are told apart and
// the velocity and acceleration vectors of a trajectory. It edits a snapshot of the graph
// named in Agraphe, written back on OK. One instance, made at the main window's first
// activation, serves the variables graph, the values tab's graph and the parameters graph.
#include "graph/graphkerTransfert.h"
#include "numerics/garde.h"
#include "numerics/mesutil.h"
#include "ui_coordphys.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class Tgrandeur;
class TgrapheMes;

class TFcoordonneesPhys : public QDialog, public Ui::TFcoordonneesPhys
{
    Q_OBJECT
public:
    explicit TFcoordonneesPhys(QWidget *parent = nullptr);
    ~TFcoordonneesPhys() override;

    // The snapshot of Agraphe into the controls (the form's showing).
    void init();
    // The controls into Agraphe (the OK button, before the dialog closes).
    void apply();
    // Shows the dialog modally over the main window; true on OK.
    bool Montre();

    // --- steps and handlers
    void AfficheCoordonnee();
    void MajCoordonnee();
    void MajOnglets();
    void AffichePageActive();
    void MemeXCBClick();
    void PolaireCBClick();
    void ListeXChange();
    void ListeYChange();
    void AddBtnClick();
    void DeleteBtnClick();
    void FinModeleBtnClick();
    void PagePrecBtnClick();
    void PageSuivBtnClick();
    void PagesBtnClick();
    void OptionsVitesseBtnClick();
    void GraduationXChange();
    void GraduationYChange();
    void MondeCBChange();
    void ZeroXCBChange();
    void ZeroYCBChange();
    void MinidBEditChange();
    void montrePlancher(int m);
    void LigneCBChange();
    void LigneRGChange();
    void LigneComboChange();
    void PointCBChange();
    void PointComboChange();
    void CouleurComboColorSelected(TAlphaColor couleur);
    void ZoomAutoBtnClick();
    // Missing velocity and acceleration quantities of coordinate i written into the memo.
    void CreeVecteurs(int i);

    TstrListe ListeVar;
    int CourbeCourante = 1;
    bool activation = false;
    int pageActive = 1;
    std::unique_ptr<TtransfertGraphe> Transfert;
    // The modelling panel of Agraphe is open (read from the graph when shown, and written
    // back to it by "Sans modélisation").
    bool modeleEnCours = false;
    bool modelePermis = false;
    TgrapheMes *Agraphe = nullptr;
    bool ListeConst = false;
    QButtonGroup *ReperePageGroupe = nullptr;

private:
    // World addressed by the Y-axis controls for the current coordinate.
    int mondeCourant() const;
    bool polaire() const { return PolaireCB->isChecked(); }
    bool separees() const { return AnalyseurCB->isChecked(); }
    void majOrthonorme();
    void majPointCB();
    // The quantities offered by the abscissa and ordinate lists: the variables, then the
    // constants marked "Cte:"; for a parameters graph (ListeConst) the constants and the
    // parameters, then the global constants marked "Cte:". A separator stands between the two
    // groups when the document has constants.
    void remplitListes();
    // Each coordinate's names looked up in the lists: a missing one gives coordinate 1 the first
    // entries, another one the first abscissa while every abscissa before it was the first's,
    // else leaves the coordinate unused. True when every abscissa was the first's or none.
    bool completeNoms();
    // The axis controls for coordinate c: the stacked and polar choices, the abscissa, then
    // the world and axis of its ordinate.
    void afficheAxes(int c);
    // The line kind of coordinate c: "Modèle" only where the graph allows it, a spline only on
    // a page short enough; an open modelling imposes the model line and the markers.
    void afficheLigne(int c);
    void selectionneOnglet(int index);
    // The quantity named by a list entry (its "Cte:" prefix dropped), or null.
    Tgrandeur *grandeurListe(int index) const;
    void connecte();
    int nmesCourant() const;
};

// The one dialog, owned by the main window; none before its first activation.
inline TFcoordonneesPhys *FcoordonneesPhys = nullptr;
// Makes it when it is not there yet.
TFcoordonneesPhys &CreeFcoordonneesPhys();
// Shows the dialog on graphe: constants and parameters in its lists with listeConst, the
// "Modèle" line kind with modelePermis; true on OK, the graph then written.
bool EditeCoordonnees(TgrapheMes &graphe, bool listeConst, bool modelePermis);

// The vector options dialog, on the abscissa and ordinate quantities; true on OK. What
// builds it installs it; none: the "Options" button is hidden.
using TdialogueOptionsVitesse = std::function<bool(Tgrandeur *grandeurX, Tgrandeur *grandeurY)>;
TdialogueOptionsVitesse InstalleDialogueOptionsVitesse(TdialogueOptionsVitesse dialogue);
using TgardeDialogueOptionsVitesse = Tgarde<InstalleDialogueOptionsVitesse>;
