/*
 * Implements the desktop routines with Qt: a dialog service on QMessageBox, pixel drawing, opening
 * with the desktop, keyboard modifiers and dialog centring. The service is one function-local
 * static that is installed once, so it outlives every caller for the rest of the run. Each of its
 * methods goes through montre. montre shows a modal box titled with the application display name
 * and parented to the active window. It then returns the standard button clicked, and each method
 * turns that into its own answer.
 */
#include "files/mesutilGui.h"

#include "numerics/dialogue.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

class TServiceDialogueQt final : public TServiceDialogue
{
public:
    bool Question(const QString &message, int aide) override
    {
        QMessageBox::StandardButtons boutons = QMessageBox::Yes | QMessageBox::No;
        if (aide > 0)
            boutons |= QMessageBox::Help;
        // Any other button, or a closed box, gives false.
        return montre(QMessageBox::Question, message, boutons, QMessageBox::Yes) == QMessageBox::Yes;
    }

    TreponseDialogue QuestionAnnuler(const QString &message) override
    {
        switch (montre(QMessageBox::Question, message, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                       QMessageBox::Yes)) {
        case QMessageBox::Yes: return TreponseDialogue::Oui;
        case QMessageBox::No: return TreponseDialogue::Non;
        // Cancel and a box closed without a button both count as Annuler.
        default: return TreponseDialogue::Annuler;
        }
    }

    void Erreur(const QString &message, int aide) override
    {
        QMessageBox::StandardButtons boutons = QMessageBox::Ok;
        if (aide != 0)
            boutons |= QMessageBox::Help;
        montre(QMessageBox::Critical, message, boutons, QMessageBox::Ok);
    }

    void Information(const QString &message) override
    {
        montre(QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
    }

private:
    // Modal: returns once the user answered; closing the box gives NoButton (or Cancel).
    static QMessageBox::StandardButton montre(QMessageBox::Icon icone, const QString &message,
                                              QMessageBox::StandardButtons boutons,
                                              QMessageBox::StandardButton defaut)
    {
        QMessageBox boite(icone, QApplication::applicationDisplayName(), message, boutons,
                          QApplication::activeWindow());
        boite.setDefaultButton(defaut);
        boite.exec();
        return boite.standardButton(boite.clickedButton());
    }
};

} // namespace

void InstalleDialoguesQt()
{
    static TServiceDialogueQt service;
    InstalleServiceDialogue(&service);
}

void DessinePixel(QImage &bitmap, int x, int y, TAlphaColor couleur)
{
    if (bitmap.valid(x, y))
        bitmap.setPixelColor(x, y, QColor::fromRgba(couleur));
}

bool OuvreURL(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool OuvreFichier(const QString &chemin)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

TShiftState EtatTouches()
{
    // Keeps only Shift, Control, Alt and Meta, dropping the keypad flag and any other modifier
    // bit.
    return QGuiApplication::queryKeyboardModifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool ToucheShift() { return EtatTouches().testFlag(Qt::ShiftModifier); }

void CentreFiche(QWidget *fiche)
{
    if (!fiche)
        return;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        // Skips the form itself and every top-level widget that is not a QMainWindow; with no main
        // window found, the form stays where it is.
        if (w == fiche || !qobject_cast<const QMainWindow *>(w))
            continue;
        // Integer centring: a window at x=100 of width 800 and a form of width 400 give x = 100 +
        // 200 = 300. A form wider than the window gets a negative offset.
        fiche->move(w->x() + (w->width() - fiche->width()) / 2, w->y() + (w->height() - fiche->height()) / 2);
        return;
    }
}
