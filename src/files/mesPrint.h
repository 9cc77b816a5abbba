#pragma once
// The print dialog: the printer (a list when the platform has several), the header line and
// the parts of the document to print as one job.
#include "files/impressionDocument.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
namespace Ui {
class TPrintDlg;
}

class TPrintDlg : public QDialog
{
    Q_OBJECT
public:
    // contexte: the graphs, grids and model state the print reaches.
    explicit TPrintDlg(TcontexteLatex contexte, QWidget *parent = nullptr);
    ~TPrintDlg() override;

    // The printers (shown when there are several, the active one selected) and the optional
    // parts that exist.
    void FormActivate();
    // The printer at that index of the list becomes the active one.
    void PrintCBChange(int index);
    // The page setup of the active printer.
    void PrinterBtnClick();
    // Prints the ticked parts on the active printer and closes the dialog. Without a printer
    // (a message says so and points to the PDF export), or when the job cannot start, nothing
    // is printed and ImprimanteOK is cleared.
    void PrintBtnClick();
    // The parts ticked among those offered.
    TchoixLatex Choix() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TPrintDlg> ui_;
    TcontexteLatex contexte_;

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
    QGroupBox *const GroupBox2;
    QLineEdit *const EnteteEdit;
    QComboBox *const PrintCB;
    QGroupBox *const ImprimanteGB;
    QPushButton *const PrinterBtn;
    QCheckBox *const GridParamCB;
};
