#pragma once
// The "Vecteurs" button's menu of the Graphe tab: velocity and acceleration vectors on the
// trajectory, and their options for the first two coordinates.
#include <QObject>

class QAction;
class QMenu;
class TFMesurielMain;
class TgrapheVariab;

class TmenuVecteurs : public QObject
{
public:
    TmenuVecteurs(TFMesurielMain &fenetre, TgrapheVariab &graphe);

    // The option items name the coordinates when the graph shows two trajectories.
    void VecteursMenuPopup();
    // "Vitesse", "Accélération", "Vitesse et accélération", "Pas de vecteurs".
    void VitesseItemClick(QAction *item);
    // The options dialog on coordinate tag (1 or 2); true when closed by OK.
    bool OptionsVecteursMenuClick(int tag);

    QMenu *VecteursMenu = nullptr;
    QAction *VitesseItem = nullptr, *AccelerItem = nullptr, *VitesseAccItem = nullptr, *NoVecteursItem = nullptr;
    QAction *OptionsVecteursMenu = nullptr, *OptionsVecteursBis = nullptr;

private:
    TFMesurielMain &f_;
    TgrapheVariab &graphe_;
};
