/*
 * Guards pasting and dropping in both text controls: each override asks DonneesCollables first and
 * only then defers to its Qt base, refusing format-less data.
 */
#include "platform/memo.h"

#include <QMimeData>

bool DonneesCollables(const QMimeData *source)
{
    // The null check comes first, so formats() is called only on an existing source.
    return source != nullptr && !source->formats().isEmpty();
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent) {}

bool TMemo::canInsertFromMimeData(const QMimeData *source) const
{
    return DonneesCollables(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    if (DonneesCollables(source))
        QPlainTextEdit::insertFromMimeData(source);
}

TMemoRiche::TMemoRiche(QWidget *parent) : QTextEdit(parent) {}

bool TMemoRiche::canInsertFromMimeData(const QMimeData *source) const
{
    return DonneesCollables(source) && QTextEdit::canInsertFromMimeData(source);
}

void TMemoRiche::insertFromMimeData(const QMimeData *source)
{
    if (DonneesCollables(source))
        QTextEdit::insertFromMimeData(source);
}
