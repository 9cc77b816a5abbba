#pragma once
// The LaTeX export dialog: the parts to write, ticked by the user, then the file name asked
// through the shared file-name dialog and the document written.
#include "files/latex.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <utility>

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

    // Shows each optional box only when its part exists; a hidden box is unticked. The
    // dialog then fits what it shows.
    void FormActivate();
    // Asks the file name ("Sauvegarde au format Latex", .tex), then writes the ticked parts;
    // an error is shown. The dialog closes once the file was asked for and written (or
    // failed); cancelling the name leaves it open and writes nothing. The ticks of the shown
    // boxes are kept for the next dialog.
    void PrintBtnClick();
    // The ticked parts.
    TchoixLatex Choix() const;
    // The file name chosen last.
    const QString &NomFichier() const { return nomFichier; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Each box with the field of choix it stands for, in the order of TchoixLatex.
    std::array<std::pair<QCheckBox *, bool *>, 6> cases(TchoixLatex &choix) const;
    void RetientChoix() const;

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

// The ticks a new dialog starts from: those of the last export of the run. A box hidden at
// an export keeps the tick it had before.
inline TchoixLatex ChoixLatexRetenus;
