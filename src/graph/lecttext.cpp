/*
 * The dialog of a text annotation copies LDessin's raw text, frame, colour and font size into its
 * controls each time it shows, and writes them back only on OK. Cancel leaves the annotation
 * untouched. While the text is typed, it is kept to LongueurMax characters.
 */
#include "lecttext.h"
#include "ui_lecttext.h"

#include "graphkerDessin.h"

#include "document/modele/pages.h"
#include "platform/aide.h"
#include "platform/boutonCouleur.h"
#include "numerics/protege.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

// The comma expression runs setupUi before Edit reads ui_->Edit. ui_ is declared before the widget
// pointers, so it is built first.
TLectureTexteDlg::TLectureTexteDlg(QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TLectureTexteDlg>()), Edit((ui_->setupUi(this), ui_->Edit)),
      PageGB(ui_->PageGB), Memo1(ui_->Memo1), CadreCB(ui_->CadreCB), SpinEditHauteur(ui_->SpinEditHauteur),
      CouleurCombo(ui_->CouleurCombo), OKBtn(ui_->OKBtn), CancelBtn(ui_->CancelBtn), HelpBtn(ui_->HelpBtn)
{
    connect(OKBtn, &QPushButton::clicked, this, Commande(this, &TLectureTexteDlg::OKBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueGraphes); }));
    connect(Edit, &QPlainTextEdit::textChanged, this, Commande(this, &TLectureTexteDlg::limiteTexte));
}

TLectureTexteDlg::~TLectureTexteDlg() = default;

void TLectureTexteDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TLectureTexteDlg::limiteTexte()
{
    const QString t = Edit->toPlainText();
    if (t.size() <= LongueurMax)
        return;
    // The blocker stops setPlainText from calling this slot again. The cursor is then put back at
    // the end, since replacing the text moves it.
    const QSignalBlocker bloque(Edit);
    Edit->setPlainText(t.left(LongueurMax));
    Edit->moveCursor(QTextCursor::End);
}

void TLectureTexteDlg::FormActivate()
{
    // The page group shows only when the document has more than one page. It is set even when no
    // annotation is attached.
    PageGB->setVisible(NbrePages > 1);
    if (!LDessin)
        return;
    Edit->setPlainText(LDessin->TexteBrut);
    Edit->moveCursor(QTextCursor::End);
    Edit->setFocus();
    CadreCB->setChecked(LDessin->avecCadre);
    CouleurCombo->setCouleur(LDessin->Color);
    const float t = LDessin->fontSize;
    // A non-finite size shows as 14. Any other size is clamped to 1–1000 and rounded, so 0.4 shows
    // as 1.
    SpinEditHauteur->setValue(std::isfinite(t) ? int(std::lround(std::clamp(t, 1.0f, 1000.0f))) : 14);
}

void TLectureTexteDlg::OKBtnClick()
{
    if (LDessin) {
        LDessin->Color = CouleurCombo->couleur();
        LDessin->TexteBrut = Edit->toPlainText();
        // Text is set equal to the raw text here.
        LDessin->Text = LDessin->TexteBrut;
        LDessin->avecCadre = CadreCB->isChecked();
        LDessin->fontSize = float(SpinEditHauteur->value());
    }
    accept();
}
