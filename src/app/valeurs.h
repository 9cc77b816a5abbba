#pragma once
// The values window: the value grids of the current page and of the parameters, the
// expressions memo and the simulation fields. The form is never shown: the main window
// moves its controls into its Grandeurs tab. It is the memo the document files read and
// write, from its creation to its end.
//
// The grids store nothing: their models ask the cells of cellulesValeurs.h, and an entry is
// written at once into the current page. The expressions memo is the source of every
// computed quantity: compiling it (CompileExpressions) rebuilds them all.
#include "app/cellulesValeurs.h"
#include "app/memoTexte.h"
#include "files/latex.h"
#include "files/memovaleurs.h"
#include "numerics/servicesPrincipal.h"
#include "ui_valeurs.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QMenu;
class QPrinter;
class TgrapheMes;
class QToolButton;
class QTreeWidgetItem;

class TFValeurs : public QWidget, public Ui::TFValeurs
{
    Q_OBJECT
public:
    explicit TFValeurs(QWidget *parent = nullptr);
    ~TFValeurs() override;

    // --- what other windows call
    // The variables grid of the current page and the parameters grid, drawn again with
    // their permitted columns and display scaling.
    void TraceGridVariab();
    void TraceGridParam();
    // The small graph of the Tableau sheet, after a refresh with this code.
    void MajGraphe(TtypeMaj typeMaj);
    // Compiles the expressions memo and recomputes the document.
    void Recalculer();
    // Switches a document in degrees to radians: without force, asks once in the run;
    // with force, says so once and switches.
    void PassageEnRadian(bool force);
    // The document's angle unit becomes degrees (or radians): every page is recomputed and
    // the views refreshed. Nothing when the document is already in that unit.
    void ChangeAngle(bool degre);
    // "Mise à jour": acts for MajBtn, RazItem or no sender: the simulation regenerated when
    // its settings changed, else the memo compiled when it changed.
    void MajBtnClick(QObject *Sender = nullptr);
    // Compiles every line of the memo (F2, Enter twice, sheet changes, dialogs).
    void CompileExpressions();
    // Inserts text at the memo's caret, which moves right by offset.
    void InsereTexte(const QString &texte, int offset);
    // The memo as the document was read or last saved; one that differs from it is a change
    // of the document, compiled or not.
    void NoteMemoEnregistre();
    bool MemoDiffere() const;

    // --- grids
    // A value typed and not yet entered is entered, as Enter would (before the document
    // is saved or closed).
    void TermineSaisies();
    void GridVariabFixedCellClick(int c);
    void DelSelectItemClick();
    void RazBtnClick();
    void CopierTableauItemClick();
    // The text "Copier tableau" puts on the clipboard.
    QString TexteTableau() const;
    void TriBtnClick();
    void PhaseItemClick();
    void DeleteBtnClick();
    // Quantity creation; parametre: from the parameters' Ajouter button.
    void AddBtnClick(bool parametre = false);
    void IncertVarBtnClick();
    void IncertParamBtnClick();
    void DeltaBtnClick();
    void FeuilletsChange();
    void RadDegTabBtnClick();
    // Printing: the expressions, then the grids, on the active printer; Imprime prints on
    // the printer given.
    void ImprimeBtnClick();
    void Imprime(QPrinter &printer);
    // The parameters grid as the document's print and LaTeX export write it: every cell in
    // the grid's own coordinates, with the display scaling of the moment.
    const TgrilleLatex &GrilleParamTexte() const { return grilleParamTexte_; }

    // --- expressions sheet
    void CompileItemClick();
    void FonctionBtnClick(QTreeWidgetItem *item);
    void FonctionBtnMouseMove(QTreeWidgetItem *item);
    void ListGrandeursChange(const QString &texte);
    // Button (c, r) of the 5 x 5 Greek grid; majuscule: Shift was down.
    void GrecGridCellButtonClick(int c, int r, bool majuscule);
    QToolButton *BoutonGrec(int c, int r) const;
    void RemplitListeGrandeurs();

    // --- control variable of a simulation
    // Reads Mini and Maxi into the document; false when one does not read. Sender:
    // NombreXSB, MiniXEdit, MaxiXedit or none.
    bool VerifMinMax(QObject *Sender);
    // Every page regenerated with the control variable's settings.
    void RecalculSimulation();
    // The control variable's fields show the open simulation: its name, unit, bounds, row
    // count and fill, with nothing left to regenerate.
    void AfficheSimulation();

    // --- fields
    TsetColonnes ColPermiseParam;
    TsetColonnes ColPermiseVariab;
    int derniereColvariab = 0;
    bool ErreurCompile = false;
    QHash<QString, QString> aideFonction;
    bool premierCR = false;
    bool MajSimulation = false;
    bool prevenirPi = true;
    QMenu *PopupMenuGrid = nullptr;
    QMenu *PopupMenuExpr = nullptr;
    TmodeleGrille *ModeleVariab = nullptr;
    TmodeleGrille *ModeleParam = nullptr;
    // The graph of the Tableau sheet, made by the views' service on PaintBox1 (SetGrapheValeur).
    std::unique_ptr<TgrapheMes> grapheValeur;
    void SetGrapheValeur(std::unique_ptr<TgrapheMes> graphe);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    // The memo as the files see it: the lines of Memo and the state of LogBox.
    class TmemoFenetre final : public TmemoValeurs
    {
    public:
        explicit TmemoFenetre(TFValeurs &f) : f_(f) {}
        QStringList Lignes() const override;
        void Vide() override;
        void Ajoute(const QString &ligne) override;
        bool LogBox() const override;
        void SetLogBox(bool coche) override;

    private:
        TFValeurs &f_;
    };

    void FormCreate();
    void creeMenus();
    void creeAides();
    void connecteCommandes();
    void connecteSimulation();
    bool incertitudes() const { return incertitudes_; }
    // The Variable of the variables grid's focused column (empty when none).
    QString nomVariabCourante() const;
    void majTexteIncertitude();
    void majBoutonsAngle();
    void apresEdition(TtypeMaj typeMaj);
    // The memo's key filter: Enter twice compiles, F2 compiles.
    bool MemoKeyDown(QKeyEvent *touche);
    void MemoChange();
    // Control-variable fields: Enter checks, other keys go through the number filter.
    bool ToucheSimulation(QObject *edit, QKeyEvent *touche);
    void SortieSimulation(QObject *edit);
    void nomXeditExit();
    void UniteXeditExit();
    // The focus goes back to a field that refused its text, once the focus change that
    // left it is over; a second refusal meanwhile does not fight for it.
    void GardeFocus(QWidget *champ);
    void ecritBorne(QLineEdit *edit, double valeur);
    // VerifMinMax, a refused bound said.
    bool verifieBornes(QObject *edit);
    // The compilation's end: a line failed at that position of the text, with that length.
    void erreurCompilation(int position, int longueur, int aide);
    // Every line compiled: the caret, the missing parameters and the refresh.
    void compilationReussie(bool avaitFocus);

    class TgrilleParamTexte final : public TgrilleLatex
    {
    public:
        explicit TgrilleParamTexte(const bool &incertitudes) : incertitudes_(incertitudes) {}
        int Lignes() const override;
        int Colonnes() const override;
        QString Cellule(int ligne, int colonne) const override;
        int LigneUnites() const override { return 1; }

    private:
        const bool &incertitudes_;
    };

    bool incertitudes_ = false;
    TgrilleParamTexte grilleParamTexte_{incertitudes_};
    bool focusEnRetour_ = false;
    bool compilationEnCours_ = false;
    std::unique_ptr<TlignesDocument> lignes_;
    QStringList memoEnregistre_;
    TmemoFenetre memo_{*this};
    std::unique_ptr<TgardeMemoValeurs> gardeMemo_;
};

// The values window, made by the main window and kept for the whole run.
inline TFValeurs *FValeurs = nullptr;
