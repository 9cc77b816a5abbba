#pragma once
// The LaTeX export dialog: the parts to write, ticked by the user, then the file name asked
// through the shared file-name dialog and the document written.
#include "files/latex.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QPushButton;
class QWidget;
namespace Ui {
class TLatexDlg;
}

class TLatexDlg : public QDialog
{
    Q_OBJECT
public:
    // contexte: the graphs, grids and model state the export reaches.
    explicit TLatexDlg(TcontexteLatex contexte, QWidget *parent = nullptr);
    ~TLatexDlg() override;

    // Shows each optional box only when its part exists; a hidden box is unticked.
    void FormActivate();
    // Asks the file name ("Sauvegarde au format Latex", .tex), then writes the ticked parts;
    // an error is shown. The dialog closes once the file was asked for and written (or
    // failed); cancelling the name leaves it open and writes nothing.
    void PrintBtnClick();
    // The ticked parts.
    TchoixLatex Choix() const;
    // The file name chosen last.
    const QString &NomFichier() const { return nomFichier; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TLatexDlg> ui_;
    TcontexteLatex contexte_;
    QString nomFichier;

public:
    QWidget *const PanelOption;
    QPushButton *const PrintBtn;
    QPushButton *const CancelBtn;
    QPushButton *const HelpBtn;
    QWidget *const Panel1;
    QCheckBox *const GrandeursCB;
    QCheckBox *const ModeleVariabCB;
    QCheckBox *const GrapheVariabCB;
    QCheckBox *const GrapheFourierCB;
    QCheckBox *const GrapheStatCB;
    QCheckBox *const GridParamCB;
};

// The dialog while it exists (created by the command that needs it, freed after use).
inline TLatexDlg *LatexDlg = nullptr;
