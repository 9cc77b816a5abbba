#pragma once
// The dialog of a text annotation: its raw text (macros kept), frame, font size and colour.
#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TboutonCouleur;
class TdessinText;
namespace Ui {
class TLectureTexteDlg;
}

class TLectureTexteDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TLectureTexteDlg(QWidget *parent = nullptr);
    ~TLectureTexteDlg() override;

    // The annotation's values into the dialog. Edit takes the raw text, so that the
    // macros survive a confirmation.
    void FormActivate();
    // The dialog's values into the annotation, and the dialog closed with OK.
    void OKBtnClick();

    TdessinText *LDessin = nullptr;
    static constexpr int LongueurMax = 255;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limiteTexte();
    std::unique_ptr<Ui::TLectureTexteDlg> ui_;

public:
    QPlainTextEdit *const Edit;
    QGroupBox *const PageGB;
    QPlainTextEdit *const Memo1;
    QCheckBox *const CadreCB;
    QSpinBox *const SpinEditHauteur;
    TboutonCouleur *const CouleurCombo;
    QPushButton *const OKBtn;
    QPushButton *const CancelBtn;
    QPushButton *const HelpBtn;
};

// The one dialog, created on first use and kept until the program ends.
inline TLectureTexteDlg *LectureTexteDlg = nullptr;
