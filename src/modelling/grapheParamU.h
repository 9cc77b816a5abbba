#pragma once
// The parameters graph of the "Graphe param." tab: one point per page, its coordinates
// being page constants, global constants or fitted parameters of the page models, with the
// curves of the global model over them; and the tab's controls around it (the model panel's
// "Ajuster" button and parameter grid, the tool bar). The fit itself is TmodeleGlb's.
#include "graph/graphker.h"
#include "modelling/modeleGlb.h"
#include "numerics/servicesPrincipal.h"

#include <QObject>
#include <QToolBar>

#include <functional>

class QDomElement;
class QPlainTextEdit;
class QTableWidget;
class QToolBar;
class QToolButton;
class QPushButton;

// The fit's host over the parameters graph: its model state and its first coordinate.
class THoteGrapheParam final : public THoteModele
{
public:
    explicit THoteGrapheParam(TgrapheMes &graphe) : graphe_(graphe) {}
    TetatsModele EtatModele() const override;
    void SetEtatModele(TetatsModele etat) override;
    void ModeleModifie() override;
    TcoordonneeModele Coordonnee(int i) const override;
    void ImposeCoordonnees(const std::vector<TcoordonneeModele> &coordonnees) override;
    CodeGrandeur AbscisseMonde() const override;
    bool Extrapole() const override;
    void PassageEnRadian(bool) override {}

private:
    TgrapheMes &graphe_;
};

class TgrapheParam : public TgrapheMes
{
public:
    TgrapheParam(TPaintBox *paintBox, QTableWidget *paramGlbGrid, QPlainTextEdit *MemoModeleGlb,
                 QPlainTextEdit *MemoResultatGlb);
    ~TgrapheParam() override;

    // --- the global model (the fit is modele's)
    // Cleans the text (blank lines at the start, all but one at the end), compiles it and
    // builds the models when some are defined; on error selects the faulty text.
    void LanceCompileModele();
    bool CompileModele(int &PosErreur, int &LongErreur);
    void ConstruitModele() { modele.ConstruitModele(); }
    void verifIntervalles() { modele.verifIntervalles(); }
    void verifParametres() { modele.verifParametres(); }
    void EffectueModele(bool Ajuste) { modele.EffectueModele(Ajuste); }
    // The parameter grid: name, value with 3 digits and the step buttons.
    void majParametres();
    // After a fit, each global parameter with its uncertainty and unit; empty otherwise.
    void MajResultat();

    // --- the graph
    // Coordinates with allowed quantities packed to the front, the default ones when none.
    void VerifCoordonnees();
    void CoordonneesDefaut();
    void Reconstruit();
    void PaintBoxPaint(Tcanvas &surface, QSizeF taille);
    void TabuleModeles();
    void SetPenBrush(Tcurseur outil);
    void PaintBoxMouseDown(const TsourisGraphe &e);
    void PaintBoxMouseMove(const TsourisGraphe &e);
    void PaintBoxMouseUp(const TsourisGraphe &e);
    void EcritConfigXML(QDomElement &noeud) const;
    void LitConfigXML(const QDomElement &noeud);

    THoteGrapheParam hote{*this};
    TmodeleGlb modele{hote};
    double min = 0, max = 0; // abscissa range of the model curves
    bool CurMovePermis = false;
    QPointF Origin;
    QPlainTextEdit *MemoModele = nullptr;
    QPlainTextEdit *MemoResultat = nullptr;
    QTableWidget *paramGrid = nullptr;
    // The hint of a mouse move, for the main window's help line.
    std::function<void(const QString &)> OnAide;

private:
    void ajouteCourbes(int i);
    void litNoeud(const QDomElement &e, int &courant);
};

// The typed accessor of the main window's GrapheParam.
TgrapheParam *GrapheParamGlb();

// The tab's controls added around those of the main window's form, and their handlers.
class TongletParam : public QObject
{
    Q_OBJECT
public:
    TongletParam(TgrapheParam &graphe, QWidget *PanelModeleGlb, QWidget *PanelCentralParam);

    void AffichePanelModeleGlb(bool visible);
    void AjustePanelModeleGlb();
    void LanceModeleGlb(bool ajuste);
    void MajGrapheParam(TtypeMaj code);
    // --- handlers
    void ModeleGlbBtnClick();
    void AjusteGlbBtnClick() { LanceModeleGlb(true); }
    void ZoomAutoGlbBtnClick();
    void ZoomGlbBtnClick();
    void ZoomArrGlbBtnClick();
    void CoordonneesGlbBtnClick();
    // What the coordinates dialog's OK does to this tab; dialogueModeleEnCours is the
    // dialog's modeleEnCours, nomX and nomY coordinate 1's names before it opened.
    void ApresCoordonnees(bool dialogueModeleEnCours, const QString &nomX, const QString &nomY);
    void paramGlbGridCellButtonClick(int ligne, int colonne);
    void paramGlbGridCellEditSetData(int ligne, const QString &texte);
    void Repeint();

    TgrapheParam &graphe;
    QToolBar *GrapheParamTB = nullptr;
    QToolButton *ModeleGlbBtn = nullptr, *ZoomArrGlbBtn = nullptr, *ZoomGlbBtn = nullptr;
    QToolButton *CoordonneesGlbBtn = nullptr, *ZoomAutoGlbBtn = nullptr, *CurseurGlbBtn = nullptr;
    QPushButton *AjusteGlbBtn = nullptr;
    QWidget *PanelModeleGlb = nullptr;
    // Opens the coordinates dialog on this graph (constants and parameters offered); true on
    // OK, with the dialog's modeleEnCours. The coordinates dialog of the views, installed
    // with the tab.
    std::function<bool(TgrapheMes &, bool modelePermis, bool &modeleEnCours)> OuvreCoordonnees;
};
inline TongletParam *OngletParam = nullptr;
