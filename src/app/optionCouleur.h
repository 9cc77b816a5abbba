#pragma once
// The default colours of the graphs: colour, pen style and marker of each page and of each
// of the six ordinates, the colours of the models and superposed functions, the grid, the
// data cursor, the pen width and how superposed pages are told apart. It edits the graph
// options (ReglagesGraphe) directly: what is chosen on the Pages, Modéles and Courbes tabs
// is stored at once, the rest at OK; the preferences file gets them when the preferences
// are written. Opened for no graph by the preferences, or for the graph whose ordinates
// follow the edited defaults.
#include "numerics/mesutil.h"
#include "ui_optionCouleur.h"

#include <QDialog>

class TgrapheMes;

class TOptionCouleurDlg : public QDialog, public Ui::TOptionCouleurDlg
{
    Q_OBJECT
public:
    explicit TOptionCouleurDlg(QWidget *parent = nullptr);

    // Every control takes its option; the Pages and Courbes tabs show PageSE and CourbeSE.
    void FormActivate();
    // The grid, cursor, width and page-marking controls into the options, the ordinate
    // defaults into the graph; the dialog closes with OK.
    void OKBtnClick();
    // Every page entry takes the colour, style and marker of ordinate (entry mod 6) + 1.
    void ResetBtnClick();
    void PageSEChange();
    void CourbeSEClick();
    void CouleurComboPageColorSelected(TAlphaColor couleur);
    void LigneComboChange(int index);
    void PointComboChange(int index);
    void CouleurComboCourbeColorSelected(TAlphaColor couleur);
    void LigneComboBisClick(int index);
    void PointComboBisClick(int index);
    // Model colour tag (1..4) or superposed function (-1..-4).
    void ColorModeleChange(int tag, TAlphaColor couleur);

    TgrapheMes *Graphe = nullptr; // the graph whose ordinates follow, or none
    bool Modification = false;    // an ordinate default was edited

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Entry of the page tables edited: page 13 is drawn with entry 0.
    int entreePage() const;
    // The ordinate edited, 1..6.
    int courbe() const;
    // Ordinate n of the graph, when there is one, takes the defaults of n.
    void courbeVersGraphe(int n) const;
    // The defaults of the ordinate shown were edited: the graph's ordinate follows.
    void courbeEditee();
    TboutonCouleur *choixModele(int tag) const;
};
