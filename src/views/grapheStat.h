#pragma once
// The statistics tab of the main window: the characteristics and distribution grids, the
// statistics graph and its pop-up menu, and the tab's part of the refresh. The controls
// are added around those the main window's form already holds (ListeNom, PaintBoxStat).
#include "files/latex.h"
#include "graph/graphker.h"
#include "numerics/servicesPrincipal.h"
#include "views/statConstruction.h"

#include <QObject>

#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// The statistics graph; the global below follows it.
class TgrapheStat : public TgrapheMes
{
public:
    explicit TgrapheStat(TPaintBox *paintBox);
    ~TgrapheStat() override;
};
inline TgrapheMes *GrapheStat = nullptr;

// The curves, the marks and the worlds of a rebuild into the graph (emptied first).
void TraceConstruction(TgrapheMes &graphe, const TconstructionStat &c);

// A grid of the tab as the exports and the printing read it, with its header row when it has one.
class TgrilleStat final : public TgrilleLatex
{
public:
    TgrilleStat(const QTableWidget &grille, bool entete) : grille_(grille), entete_(entete) {}
    int Lignes() const override;
    int Colonnes() const override;
    QString Cellule(int ligne, int colonne) const override;

private:
    const QTableWidget &grille_;
    bool entete_;
};

class TongletStat : public QObject
{
    Q_OBJECT
public:
    // Builds the controls in the main window's statistics panel.
    explicit TongletStat(QWidget *parent);
    ~TongletStat() override;

    // The grids from a rebuild; both closed to updates meanwhile.
    void RemplitGrilles(const TconstructionStat &c);
    // The grids' text: cells joined by TAB, rows by CR LF.
    static QString TexteGrille(const QTableWidget &grille);

    // --- handlers
    void PaintBoxStatPaint(Tcanvas &canvas);
    void ListeNomChange();
    void OptionsStatItemClick();
    void CopyGrapheStatItemClick();
    void CopyGridItemClick();
    void ImprimeStatItemClick();
    void SaveGrapheStatItemClick();
    void StatistiqueOpen();
    void MajStatistique(TtypeMaj code);
    void RemplitListeNom();

    QPlainTextEdit *MemoVocabulaire = nullptr;
    QGroupBox *PanelValeursStat = nullptr;
    QTableWidget *StatGrid = nullptr;
    QTableWidget *DistGrid = nullptr;
    std::unique_ptr<TgrilleStat> grilleStat, grilleDist; // StatGrid, DistGrid with its header
    QWidget *ZoneClipBoardStat = nullptr;
    QPushButton *OptionStatBtn = nullptr;
    QMenu *StatPopupMenu = nullptr;
    QAction *ImprimeStatItem = nullptr, *SaveGrapheStatItem = nullptr, *CopyGrapheStatItem = nullptr;
    QAction *CopyGridItem = nullptr, *OptionsStatItem = nullptr;

private:
    void disposeControles(QWidget *panel);
    void creeMenu();
};
// The tab's controls, made with the statistics graph.
inline TongletStat *OngletStat = nullptr;
