#pragma once
// The main window and the application object. The window holds the page bar, the five
// tabs (values, graph, Fourier, statistics, parameters graph), the menus and the help
// line; it builds the default document at start, brings every view up to date after a
// change (WMMesMaj), asks to save before a document is replaced, and keeps the four
// graphs of the run. Its components are those of mesMain.ui, under their own names.
#include "app/protege.h"
#include "numerics/dialogue.h"
#include "numerics/servicesPrincipal.h"
#include "ui_mesMain.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>

class QLabel;
class QMenu;
class TFValeurs;
class TgrapheMes;

// The application object keeps the program alive when an exception escapes an event
// handler: the error is shown and the event loop goes on.
class TApplicationMesuriel : public QApplication
{
public:
    TApplicationMesuriel(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

class TFMesurielMain : public QMainWindow, public Ui::TFMesurielMain
{
    Q_OBJECT
public:
    explicit TFMesurielMain(QWidget *parent = nullptr);
    ~TFMesurielMain() override;

    // --- start-up and the default document
    // The first activation: the dialogs kept for the whole run, the print items, the
    // start-up timer. Runs once; showing the window calls it.
    void FormActivate();
    // The start-up tick: the default document, unless one was handed over meanwhile.
    void TimerDemarrageTimer();
    // The default simulation document: "t" in "s" from 0 to 1 on one page.
    void FileNewSimulationItemClick();
    // Asks to switch the document's angle unit; the button shows the unit in use.
    void TrigoBtnClick();
    void WindowTabChange();
    void FileExitItemClick();
    void OptionsItemClick();
    void AfficheHint(const QString &texte);
    // After OK in the preferences: digits of the quantities, derivatives, graph options.
    void AppliqueOptions();
    // The states of the Edit and Pages menus, when they open.
    void EditionItemClick();
    void PagesItemClick();

    // --- the refresh (reached through WMMesMaj of numerics/servicesPrincipal.h)
    void WMMesMaj(TtypeMaj typeMaj);
    void MajBarrePage();
    void UpdateMenuItems();

    // --- the document
    // Before a command replaces the document: asks to save a modified one and closes it.
    // False when the user cancelled, or chose to save and the save failed.
    bool VerifSauve();
    void FermeDocument();

    // --- recent files: read at creation, shown in the File menu, written at closing
    void InitMRU();
    void LitMRU();
    void MajMenuMRU();
    void EcritMRU() const;

    // --- fields
    QLabel *Aide = nullptr; // the help line of the status bar
    QTimer *TimerDemarrage = nullptr;
    QTimer *TimerAnimation = nullptr;
    QTimer *TimerLoupe = nullptr;
    QMenu *CurseurMenu = nullptr;
    QAction *SelectItem = nullptr;
    QMenu *AxesMenu = nullptr;
    QAction *PrintGraphItem = nullptr;
    QMenu *PopupMenuModele = nullptr;
    QAction *ResidusItem = nullptr;
    TdemandeFichier OpenDialog; // what the open dialog asks: caption, folder, file kinds
    QStringList MruList;        // recent files, newest first
    std::array<QAction *, 8> MRUitem{};
    bool majFichierEnCours = true;
    bool InitiationAfaire = false;
    bool FHandleDragDirectly = false;
    bool premiereFois = true;
    bool appelExterieur = false;
    bool MonteCarloActif = false;
    int NbreGrandeursSauvees = 0;
    TgrapheMes *GrapheResidu = nullptr;
    TgrapheMes *GrapheStat = nullptr;
    QWidget *FGrapheFFT = nullptr;         // the Fourier window, when there is one

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void FormCreate();
    void creeMenusGraphe();
    void connecteCommandes();
    void FormResize();
    // The per-code part of WMMesMaj.
    void MajParType(TtypeMaj typeMaj);
    void ResiduVisible(bool visible);
    // The parameters graph's tab, shown from three pages and two constants or parameters;
    // true when shown.
    bool MajOngletGrapheParam();
    void remplitListeNom();
    // Saving a document comes with the document commands; until then nothing is saved.
    bool EnregistreDocument();

    std::unique_ptr<TFValeurs> valeurs_;
    std::unique_ptr<TgrapheMes> grapheVariab_, grapheResidu_, grapheStat_, grapheParam_;
    std::unique_ptr<QWidget> fourier_;
};

// The main window; it exists for the whole run.
inline TFMesurielMain *FMesurielMain = nullptr;
// The variables graph on the graph tab and the parameters graph, owned by the main window.
inline TgrapheMes *GrapheVariab = nullptr;
inline TgrapheMes *GrapheParam = nullptr;

// Moves every child widget of form into panel, in order; the form stays empty and hidden.
void TransfereControles(QWidget *form, QWidget *panel);
