#pragma once
// The main window and the application object. The window holds the page bar, the five
// tabs (values, graph, Fourier, statistics, parameters graph), the menus and the help
// line; it builds the default document at start, brings every view up to date after a
// change (WMMesMaj), asks to save before a document is replaced, and keeps the four
// graphs of the run. Its components are those of mesMain.ui, under their own names.
#include "numerics/dialogue.h"
#include "numerics/servicesPrincipal.h"
#include "ui_mesMain.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QTimer;
class TFValeurs;
enum class TfenetreAcquisition; // app/servicesVues.h
class TgrapheMes;
struct TcontexteLatex;
class QSessionManager;

// What the main window needs of the desktop session that ends: leave to ask the user (asked
// for once, and answered at once when the session allows no question), the end of the
// question, and the veto.
class TfinSession
{
public:
    virtual ~TfinSession() = default;
    virtual bool PermetInteraction() = 0;
    virtual void Libere() = 0;
    virtual void Annule() = 0;
};

// The application object keeps the program alive when an exception escapes an event
// handler: the error is shown and the event loop goes on.
class TApplicationMesuriel : public QApplication
{
public:
    TApplicationMesuriel(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Documents the desktop hands over before the main window exists; the program block
    // passes them on with the command line's.
    QStringList FichiersRecus;

protected:
    // A document handed over by the desktop (QEvent::FileOpen) goes to the main window.
    bool event(QEvent *event) override;
};

// The files named on the command line (arguments after the program's name), as absolute
// paths.
QStringList FichiersLigneCommande(const QStringList &arguments);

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
    // The help line shows a hint of the moment (a tool's, a control's), or, with none, the
    // document's own line: "Sélectionner…" while no document is open, nothing otherwise.
    void MontreAide(const QString &aide);
    // After OK in the preferences: digits of the quantities, derivatives, graph options.
    void AppliqueOptions();

    // --- the refresh (reached through WMMesMaj of numerics/servicesPrincipal.h)
    void WMMesMaj(TtypeMaj typeMaj);
    void MajBarrePage();
    void UpdateMenuItems();

    // --- the document (mesMainDocument.cpp)
    // Before a command replaces the document: asks to save a modified one and closes it.
    // False when the user cancelled, or chose to save and nothing was written.
    bool VerifSauve();
    void FermeDocument();
    // A new document starts from the preferences, read again from their file, and the
    // variables graph from their default options (the grid): the graph, made before the
    // preferences were first read, would otherwise keep those it was made with. A file's
    // own graph settings, read after, replace them.
    void PreferencesNouveauDocument();
    // The desktop session ends: a modified document is saved if the user asks; Cancel, or a
    // save that wrote nothing, stops the end. The document stays open either way (the
    // session may still be stopped by another program); without leave to ask, nothing is
    // asked.
    void FinSessionBureau(TfinSession &session);
    // Reads a file of any kind into the closed document (its callers close it); a file that
    // is missing or that its reader refuses gives the default simulation document.
    void OuvreFichier(const QString &nom);
    // The common end of every open, of the clipboard document and of the recovery.
    void FinOuvertureFichier(bool LectureOK);
    void FileOpenItemClick();
    // True when the document was written (Save As when it has no name yet).
    bool FileSaveItemClick();
    bool FileSaveAsItemClick();
    void SaveCSVItemClick();
    // The LaTeX export, print and PDF report dialogs, centred and modal.
    void LatexMenuClick();
    void FilePrintItemClick();
    void PrintPdfItemClick();
    void fileCloseItemClick();
    // Merges the chosen files into the open document, and marks it modified even when the
    // choice was cancelled.
    void FileAddItemClick();
    void FusionneFichier(const QString &nom);
    void FileNewClavierItemClick();
    void FileNewClipItemClick();
    // Reads the recovery copy of the document's file again; the data then have no name.
    void RecupItemClick();
    void FiltreItemClick();
    // File > Nouveau acquisition items (the document is saved if asked and closed first),
    // and the new page of a document they made (nouvellePage: the document stays open and
    // the window's transfer appends its page).
    void OuvreAcquisition(TfenetreAcquisition fenetre, bool nouvellePage = false);
    // Cut, Copy, Paste and Delete of the Edit menu act on the text control with the focus.
    void EditeTexte(QAction *item);

    // --- files from the desktop: the command line, QEvent::FileOpen, drops
    // One file handed over; the start-up tick then builds no default document.
    void OuvreFichierExterieur(const QString &nom);
    // The save question once, then each file in order in place of the open document.
    void OuvreFichiersExterieurs(const QStringList &noms);

    // --- recent files: read at creation, shown in the File menu, written at closing
    void InitMRU();
    void LitMRU();
    void MajMenuMRU();
    void EcritMRU() const;
    // Puts the file first; an entry of the same name without folder goes.
    void AjouteMRU(const QString &nom);
    void SupprimeMRU(const QString &nom);
    void MruItemClick(int i);

    // --- pages and the Edit menu (mesMainPages.cpp)
    void PageSuivClick();
    void PagePrecClick();
    void MajPageCourante();
    // A new page as the document's source makes one.
    void PageAddClick();
    void PageDelClick();
    void PageSelectItemClick();
    void CommentaireEditChange();
    void UndoItemClick();
    void CollerPageItemClick();
    // The states of the Edit and Pages menus: when they open and at every refresh, so that
    // their shortcuts follow.
    void EditionItemClick();
    void PagesItemClick();

    // --- Help menu and language (mesMainAide.cpp)
    void AideItemClick();
    void TOCitemClick();
    void ListeMesItemClick();
    void WebItemClick();
    void ExemplesItemClick();
    void AboutItemClick();
    void EnglishActionExecute();
    void FrenchActionExecute();
    // The captions of the menus and tabs in the current language.
    void TraduitMenus();

    // --- fields
    QLabel *Aide = nullptr; // the help line of the status bar
    QString AideDocument;   // what it shows without a hint
    QTimer *TimerDemarrage = nullptr;
    QTimer *TimerLoupe = nullptr; // 100 ms, never started: nothing is done on its tick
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
    int NbreGrandeursSauvees = 0; // quantities of the document when it was last opened
    TgrapheMes *GrapheStat() const { return grapheStat_.get(); } // the statistics tab's graph

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void FormCreate();
    void creeMenusGraphe();
    void connecteCommandes();
    void connecteDocument();
    void connectePages();
    void connecteAide();
    template <class F>
    void relie(QAction *item, F f);
    void FormResize();
    // The per-code part of WMMesMaj.
    void MajParType(TtypeMaj typeMaj);
    // Its steps: what the code alone asks (false when nothing else is to be done), then what
    // every code does to the model.
    bool MajSelonLeType(TtypeMaj typeMaj, bool modeleEnCours);
    void MajModeleAjuste();
    void ModifPage();
    void MajPageCourante(bool modeleEnCours);
    void MajNouvellePage(bool modeleEnCours);
    void EtendIntervallesALaPage();
    void MajModeleApres(TtypeMaj typeMaj, bool modeleEnCours, bool ajusteAvant);
    void ResiduVisible(bool visible);
    // The parameters graph's tab, shown from three pages and two constants or parameters;
    // true when shown.
    bool MajOngletGrapheParam();
    void remplitListeNom();
    // The keyboard-entry dialog, created if needed, centred and shown modally; true when it
    // closed with OK.
    bool SaisieClavier();
    // The shared file-name dialog for a save: true with the chosen name.
    bool DemandeNom(const QString &extension, const QString &titre, QString &nom);
    // The save question of a modified document: true when it may be dropped (No, or Yes and
    // the file was written); no question, true.
    bool DemandeSauvegarde();
    // The document changed since it was read or saved: its mark, or its expressions memo.
    bool documentModifie();
    void MajMenusFichier();
    // The menu items that open an acquisition window, with the window each opens.
    std::array<std::pair<QAction *, TfenetreAcquisition>, 6> itemsAcquisition() const;
    // What the LaTeX export, the print and the PDF report reach: the graphs, the model state.
    TcontexteLatex ContexteExport() const;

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
