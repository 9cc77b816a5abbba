#pragma once
// The choice of a new model: a predefined shape picked from its thumbnail, or a typed line,
// which replaces the document's models or is added to them (at most four, all of one
// type). The dialog only records the choice and compiles a typed line; its caller builds,
// fits and shows the model. Its logic runs in plain methods, so that it can be driven
// without exec().
#include "modelling/modeleGr.h"
#include "ui_choixmodele.h"

#include <QDialog>
#include <QImage>

class QToolButton;

class TChoixModeleDlg : public QDialog, public Ui::TChoixModeleDlg
{
    Q_OBJECT
public:
    explicit TChoixModeleDlg(QWidget *parent = nullptr);
    ~TChoixModeleDlg() override;

    // --- the logic of the events
    // Buttons, options and the typed line prepared for the document's models.
    void FormActivate();
    // The add button offered only for a model of the same type as the others.
    void PageControlChange();
    // Add, replace: the choice recorded; false when a typed line was refused (the dialog
    // then stays open with the fault selected).
    bool AjouteBtnClick();
    bool NouveauBtnClick();
    // A shape button pressed, or double-clicked (which replaces and closes with OK).
    void ChoisitForme(int tag);
    void DoubleClicForme(int tag);
    // The shape buttons, each tagged with the ordinal of its kind (property "tag").
    QList<QToolButton *> BoutonsFormes() const;
    // The thumbnail of kind tag as its button shows it.
    static QImage Vignette(int tag);

    TgenreModeleGr ModeleChoisi = mgAffine;
    bool EffaceModele = true;
    bool AppelMagnum = false;
    // Set by the caller when the document held four models as the command started: no
    // fifth model can be added.
    bool ModelesComplets = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    bool ongletManuel() const;
    void prepareManuel();
    // The typed line compiled into model `numero`; the fault shown and selected on error.
    bool compileManuel(int numero);
    // On a shape sheet: the kind of its pressed button, else of its first one.
    void formeDeLOnglet();
    void accepteSi(bool ok);
};

// Created on first use, kept until the end of the run.
inline TChoixModeleDlg *ChoixModeleDlg = nullptr;
