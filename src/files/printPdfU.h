#pragma once
// The PDF report: the ticked parts of the document assembled in an editor where the user can
// still change them, then saved as a PDF file. The ticks are kept in the preferences file.
#include "files/impressionDocument.h"

#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QPushButton;
class QTextEdit;
class QToolBar;
class QWidget;
namespace Ui {
class TPrintPdfForm;
}

class TPrintPdfForm : public QDialog
{
    Q_OBJECT
public:
    // contexte: the graphs, grids and model state the report reaches. Reads the ticks.
    explicit TPrintPdfForm(TcontexteLatex contexte, QWidget *parent = nullptr);
    // Writes the ticks back.
    ~TPrintPdfForm() override;

    // The five boxes from the section "PDF" of the preferences file (ticked by default).
    void FormCreate();
    // The five boxes into that section, and the file written.
    void FormDestroy();
    // The optional boxes shown when their part exists; "PDF" hidden until a report is built.
    void FormShow();
    // A changed choice of parts: the report must be built again before it is saved.
    void GrandeursCBChange();
    // Builds the report in the editor and offers "PDF". A report the user changed in the
    // editor is replaced only when he answers Yes to the question.
    void TestBtnClick();
    // Asks the file name (".pdf"), writes the editor's report there and closes the window;
    // cancelling the name, or a file that cannot be written (its message shown), keeps it open.
    void PdfBtnClick();
    // The parts ticked among those offered.
    TchoixLatex Choix() const;
    // The file written last.
    const QString &NomFichier() const { return nomFichier; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void creeBarres();
    void majFormat();

    std::unique_ptr<Ui::TPrintPdfForm> ui_;
    TcontexteLatex contexte_;
    QString nomFichier;

public:
    QTextEdit *const Editor;
    QPushButton *const PdfBtn;
    QWidget *const Panel1;
    QCheckBox *const GrandeursCB;
    QCheckBox *const ModeleVariabCB;
    QCheckBox *const GrapheVariabCB;
    QCheckBox *const GrapheFourierCB;
    QPushButton *const TestBtn;
    QWidget *const DockPanel1;
    QToolBar *const FormatToolBar1;
    QToolBar *const EditToolBar1;
    QCheckBox *const GrapheStatCB;
};
