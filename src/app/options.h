#pragma once
// The preferences: the general sections of the preferences file and the dialog that edits
// part of them. The file is read when the dialog is made (first activation of the main
// window) and again before every new document, so that what a document's file changed
// goes back to the user's values; OK writes the keys the dialog edits, the end of the
// program writes the colours, styles, graph and Fourier keys. Every key sets or comes from
// the options of its owner (ReglagesCalcul, ReglagesAjustement, ReglagesFichiers,
// ReglagesGraphe, ReglagesProgramme, the Fourier object and the document's Fourier
// settings).
#include "ui_options.h"

#include <QDialog>

class TOptionsDlg : public QDialog, public Ui::TOptionsDlg
{
    Q_OBJECT
public:
    // Reads the preferences (LitConfig).
    explicit TOptionsDlg(QWidget *parent = nullptr);
    // Writes the keys of the end (EcritConfigFin).
    ~TOptionsDlg() override;

    // Reads every general key into the options, in the order of the file's table; a
    // missing file gives the defaults. The document takes the preferred angle unit.
    static void LitConfig();
    // The keys the dialog edits; false when the file could not be written.
    static bool EcritConfig();
    // The colours, styles, graph and Fourier keys, written at the end of the program.
    static bool EcritConfigFin();

    // Each control takes its option's value; nothing changed yet.
    void FormActivate();
    // The controls into the options, then EcritConfig; the dialog closes with OK.
    void OKBtnClick();
    // The default colours dialog; the graph settings count as changed when it closes.
    void OptionsBtnClick();

    bool modifDerivee = false; // the derivative settings changed at OK
    bool modifGraphe = false;  // the graph settings changed

protected:
    void showEvent(QShowEvent *event) override;
};

// The preferences dialog, made at the first activation and kept for the whole run.
inline TOptionsDlg *OptionsDlg = nullptr;
