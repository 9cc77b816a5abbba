#pragma once
// The commands of the "Graphe" tab of the main window: the paint of the variables graph and
// of the residuals graph, the mouse and pinch forwarding, the tool bar, the tool menu and
// the axes menu, saving, copying and printing the graph. Made on the main window's
// widgets by the views' service when the window asks for its graphs.
#include "numerics/garde.h"

#include <QObject>
#include <QPointF>

#include <functional>

class QAction;
class QActionGroup;
class QEvent;
class QMenu;
class Tcanvas;
class TFMesurielMain;
class TgrapheResidu;
class TgrapheVariab;
class TmenuVecteurs;
struct TsourisGraphe;

// The coordinates dialog: shown on the graph, told whether models exist; true on OK, with
// modeleEnCours the state of its model entry. Installed by what builds the dialog; none:
// the button does nothing.
using TdialogueCoordonnees = std::function<bool(TgrapheVariab &graphe, bool modeles, bool &modeleEnCours)>;
TdialogueCoordonnees InstalleDialogueCoordonnees(TdialogueCoordonnees dialogue);
using TgardeDialogueCoordonnees = Tgarde<InstalleDialogueCoordonnees>;

class TongletGraphe : public QObject
{
public:
    TongletGraphe(TFMesurielMain &fenetre, TgrapheVariab &graphe);
    // The paint boxes and the graph no longer call it.
    ~TongletGraphe() override;

    // The residuals graph made after this tab.
    void SetGrapheResidu(TgrapheResidu *residu);

    // --- painting
    void PaintBox1Paint(Tcanvas &surface);
    void PaintBoxResiduPaint(Tcanvas &surface);
    // The states that follow a paint: "Vecteurs", "Incertitudes", the tool bar.
    void MajApresPeinture();
    // --- mouse
    void PaintBox1MouseDown(const TsourisGraphe &e);
    void PaintBox1Click();
    // --- tool bar
    void CurseurBtnClick();
    void CoordonneesBtnClick();
    // The OK side of the coordinates dialog: nomsChanges when coordinate 1's names changed.
    void CoordonneesOK(bool nomsChanges, bool modeleEnCours);
    void ZoomAutoBtnClick();
    void ZoomBtnClick();
    void ZoomArrBtnClick();
    // --- menus
    void CurseurMenuPopup(bool parBouton);
    void AxesMenuPopup();
    void SelectItemClick(QAction *item);
    void CurOrigineItemClick();
    void RazTgItemClick();
    void SaveGraphItemClick();
    void CopyGraphItem();
    void PrintGraphItemClick();
    // "Avec résidus": the residuals show under the graph while the modelling panel is shown.
    void MontreResidus(bool coche);

    TgrapheVariab &Graphe() const { return graphe_; }

    // Menu items the tab adds to the main window's menus.
    QAction *TexteItem = nullptr, *LigneItem = nullptr, *GommeItem = nullptr, *ReticuleItem = nullptr,
            *ReticuleDataItem = nullptr, *ReticuleModeleItem = nullptr, *EquivalenceItem = nullptr,
            *CurModeleItem = nullptr, *addModeleItem = nullptr, *CurOrigineItem = nullptr;
    QAction *CoordonneesItem = nullptr, *ModeleItem = nullptr, *IncertItem = nullptr, *ProprieteCourbe = nullptr,
            *SaveGraphItem = nullptr, *CopierGrapheItem = nullptr, *IntersectionBis = nullptr,
            *RazTgItem = nullptr, *CurModeleBis = nullptr;
    QActionGroup *GroupeOutils = nullptr;
    TmenuVecteurs *Vecteurs = nullptr; // the "Vecteurs" button's menu
    QPointF derniereSouris; // where the mouse last was over the graph

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void creeMenus();
    void connecte();
    void repeint();
    TFMesurielMain &f_;
    TgrapheVariab &graphe_;
    TgrapheResidu *residu_ = nullptr;
    // The abscissa range the residuals were last painted on, and the curve area across.
    double residuMini_ = 0, residuMaxi_ = 0;
    double residuGauche_ = 0, residuDroite_ = 0;
    // The residuals are shown under the graph, whose abscissa they share.
    bool residusSousLeGraphe() const;
};
