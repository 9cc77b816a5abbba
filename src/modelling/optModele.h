#pragma once
// "Options de modélisation": the fit's use of the uncertainties, the fitted initial value of
// a differential model, the Monte Carlo draws, the model display options of a graph and the
// model colours. The colours change at once, the other settings on OK.
#include "graph/graphkerDefs.h"
#include "ui_optModele.h"

#include <QDialog>

#include <array>

class TboutonCouleur;
class TgrapheMes;

class TOptionModeleDlg : public QDialog, public Ui::TOptionModeleDlg
{
    Q_OBJECT
public:
    explicit TOptionModeleDlg(QWidget *parent = nullptr);

    // The controls show the settings (the opener calls it once DlgGraphique is set).
    void FormShow();
    // The settings take the controls' values.
    void OKBtnClick();
    // The colour of the box of that tag (1..4 models, -1..-4 superpositions) stored at once.
    void ColorBox1Change(int tag, TAlphaColor couleur);

    TgrapheMes *DlgGraphique = nullptr;
    // The colour boxes, in the order of their tags 1..4 then -1..-4.
    std::array<TboutonCouleur *, 8> ColorBox{};
    static int TagBoite(int i) { return i < 4 ? i + 1 : -(i - 3); }
};
