/*
 * Centres a form over the first top-level main window that is not itself; otherwise it stays.
 */
#include "platform/fiche.h"

#include <QApplication>
#include <QMainWindow>

void CentreFiche(QWidget *fiche)
{
    if (!fiche)
        return;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == fiche || !qobject_cast<const QMainWindow *>(w))
            continue;
        // A window 800 wide at x 100 and a form 400 wide give x 300.
        fiche->move(w->x() + (w->width() - fiche->width()) / 2, w->y() + (w->height() - fiche->height()) / 2);
        return;
    }
}
