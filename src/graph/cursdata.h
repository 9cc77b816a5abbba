#pragma once
// The data cursor's dialog ("Curseur données"): full crosshair or short arms, colour and
// line style of the cursor.
#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TboutonCouleur;
class TgrapheMes;
namespace Ui {
class TReticuleDataDlg;
}

class TReticuleDataDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TReticuleDataDlg(QWidget *parent = nullptr);
    ~TReticuleDataDlg() override;

    // The controls from the graph's data cursor and the cursor settings.
    void FormShow();
    // The settings and the cursor from the controls: a visible cursor on the data, free of
    // any curve until the view places it; the dialog closes with OK.
    void OKBtnClick();
    TgrapheMes *Agraphe = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TReticuleDataDlg> ui_;

public:
    QCheckBox *const ReticuleCB;
    TboutonCouleur *const ReticuleColor;
    QComboBox *const LigneCombo;
    QCheckBox *const XCB;
    QCheckBox *const YCB;
    QPushButton *const OKBtn;
    QPushButton *const CancelBtn;
    QPushButton *const HelpBtn;
};
