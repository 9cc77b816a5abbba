#pragma once
// The texts of the English table that a window still shows in French once the interface is
// in English: every kind of caption a window has (its title, buttons, labels, group boxes,
// tabs, actions and menus, the headers of its grids and their cells that take no entry, the
// items of its lists and combo boxes of the interface's own texts), in the window and every
// control it shows.
#include "app/langue.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// "class name: text" for each such text of fenetre.
inline QStringList TextesFrancais(QWidget *fenetre)
{
    const QHash<QString, QString> &table = Lang1(TLanguagePstCirc::en);
    QStringList restes;
    const auto verifie = [&](const QObject *o, const QString &texte) {
        if (table.contains(texte))
            restes.append(QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName() + QStringLiteral(": ") + texte);
    };
    QList<QWidget *> controles = fenetre->findChildren<QWidget *>();
    controles.prepend(fenetre);
    for (QWidget *w : std::as_const(controles)) {
        if (w != fenetre && !w->isVisibleTo(fenetre) && qobject_cast<QMenu *>(w) == nullptr)
            continue;
        if (w->isWindow() && qobject_cast<QMenu *>(w) == nullptr)
            verifie(w, w->windowTitle());
        if (const auto *b = qobject_cast<QAbstractButton *>(w))
            verifie(w, b->text());
        else if (const auto *l = qobject_cast<QLabel *>(w))
            verifie(w, l->text());
        else if (const auto *g = qobject_cast<QGroupBox *>(w))
            verifie(w, g->title());
        else if (const auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                verifie(w, t->tabText(i));
        } else if (const auto *c = qobject_cast<QComboBox *>(w); c != nullptr && c->property("elementsTraduits").toBool()) {
            for (int i = 0; i < c->count(); ++i)
                verifie(w, c->itemText(i));
        } else if (const auto *l = qobject_cast<QListWidget *>(w); l != nullptr && l->property("elementsTraduits").toBool()) {
            for (int i = 0; i < l->count(); ++i)
                verifie(w, l->item(i)->text());
        } else if (const auto *v = qobject_cast<QAbstractItemView *>(w); v != nullptr && v->model() != nullptr) {
            const QAbstractItemModel &m = *v->model();
            for (int i = 0; i < m.columnCount(); ++i)
                verifie(w, m.headerData(i, Qt::Horizontal).toString());
            for (int i = 0; i < m.rowCount(); ++i)
                verifie(w, m.headerData(i, Qt::Vertical).toString());
            // The cells that take no entry: labels of the grid's own.
            for (int l = 0; l < m.rowCount(); ++l)
                for (int c = 0; c < m.columnCount(); ++c)
                    if (const QModelIndex i = m.index(l, c); !(m.flags(i) & Qt::ItemIsEditable))
                        verifie(w, m.data(i).toString());
        }
        for (const QAction *a : w->actions())
            verifie(a, a->text());
    }
    return restes;
}
