#pragma once
// The dialog of a line annotation: stroke colour, thickness and dash, arrow heads, label.
#include <QDialog>

#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TboutonCouleur;
class TdessinLine;
namespace Ui {
class TOptionLigneDlg;
}

class TOptionLigneDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOptionLigneDlg(QWidget *parent = nullptr);
    ~TOptionLigneDlg() override;

    // The line's values into the dialog.
    void FormShow();
    // The dialog's values into the line, and the dialog closed with OK.
    void OKBtnClick();

    TdessinLine *LDessin = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TOptionLigneDlg> ui_;

public:
    TboutonCouleur *const CouleurCombo;
    QSpinBox *const SpinEditWidth;
    QComboBox *const LigneCombo;
    QRadioButton *const SansRB;
    QRadioButton *const Fleche1RB;
    QRadioButton *const DoubleFlecheRB;
    QRadioButton *const Fleche2RB;
    QListWidget *const OptionsRG;
    QPushButton *const OKBtn;
    QPushButton *const CancelBtn;
};

// The one dialog, created on first use and kept until the program ends.
inline TOptionLigneDlg *OptionLigneDlg = nullptr;
