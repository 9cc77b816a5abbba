#pragma once
// "Aide" of a dialog as the user clicks it: the dialog shown modally as the program opens it,
// something typed, "Aide" clicked; the help must be asked of the desktop at the dialog's
// topic, and the dialog must stay open with what was typed.
#include "numerics/mesutil.h"
#include "platform/bureauScripte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

// The address at which the desktop is asked to open the help at a topic.
inline QString AdresseAide(const QString &rubrique)
{
    return QUrl::fromLocalFile(FichierAideHtml).toString(QUrl::FullyEncoded) + u'#' + rubrique;
}

struct TclicAide
{
    bool ouvert = false;      // a dialog of the type asked for was shown
    bool resteOuvert = false; // still shown after "Aide"
    QStringList urls;         // what the desktop was asked to open
};

// ouvre shows the dialog modally (exec, or the program's own action); once it is shown,
// saisit types into it, the button named bouton is clicked, then fin reads the dialog and
// closes it (by OK, say); a dialog fin left open is cancelled.
template <class D>
TclicAide ClicAide(const std::function<void()> &ouvre, const QString &bouton, const std::function<void(D &)> &saisit,
                   const std::function<void(D &)> &fin)
{
    TServiceBureauScripte bureau;
    TclicAide r;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (d == nullptr) {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        r.ouvert = true;
        saisit(*d);
        if (auto *b = d->template findChild<QAbstractButton *>(bouton); b != nullptr && b->isVisible())
            b->click();
        r.resteOuvert = d->isVisible();
        if (r.resteOuvert)
            fin(*d);
        if (d->isVisible())
            d->reject();
    });
    ouvre();
    r.urls = bureau.urls;
    return r;
}
