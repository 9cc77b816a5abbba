/*
 * Reads and edits a text document line by line, each line being one block, and makes every change
 * through a text cursor. An empty document counts as no lines unless one empty line was added,
 * which ligneVide_ records. A connection to the document's change signal clears that flag on any
 * later edit, and the destructor removes the connection. Insere falls back on Ajoute at the end of
 * the document.
 */
#include "app/memoTexte.h"

#include "numerics/protege.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TlignesDocument::TlignesDocument(QTextDocument &document) : document_(document)
{
    // Ajoute sets the flag after its own insertion, so the change that insertion causes does not
    // clear it.
    suivi_ = QObject::connect(&document_, &QTextDocument::contentsChanged, Commande([this] { ligneVide_ = false; }));
}

TlignesDocument::~TlignesDocument() { QObject::disconnect(suivi_); }

int TlignesDocument::Nombre() const
{
    // An empty document still has one block, which blockCount would count as a line.
    if (document_.isEmpty())
        return ligneVide_ ? 1 : 0;
    return document_.blockCount();
}

// The text of the block as stored (the document's plain text would turn no-break spaces
// into spaces).
QString TlignesDocument::Ligne(int i) const { return document_.findBlockByNumber(i).text(); }

void TlignesDocument::Remplace(int i, const QString &ligne)
{
    const QTextBlock bloc = document_.findBlockByNumber(i);
    if (!bloc.isValid())
        return;
    QTextCursor curseur(bloc);
    // The selection stops before the block's separator, so only the line's text is replaced.
    curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    curseur.insertText(ligne);
}

void TlignesDocument::Insere(int i, const QString &ligne)
{
    // At the end, or the first line of an empty document.
    if (const int n = Nombre(); n == 0 || i >= n) {
        Ajoute(ligne);
        return;
    }
    QTextCursor curseur(document_.findBlockByNumber(i));
    curseur.insertText(ligne);
    // The old line i, now after the new block, becomes line i+1.
    curseur.insertBlock();
    ligneVide_ = false;
}

void TlignesDocument::Supprime(int i)
{
    const int n = Nombre();
    if (i < 0 || i >= n)
        return;
    ligneVide_ = false;
    QTextCursor curseur(&document_);
    if (n == 1) {
        curseur.select(QTextCursor::Document);
    } else if (i < n - 1) {
        curseur.setPosition(document_.findBlockByNumber(i).position());
        curseur.setPosition(document_.findBlockByNumber(i + 1).position(), QTextCursor::KeepAnchor);
    } else {
        const QTextBlock bloc = document_.findBlockByNumber(i);
        // With lines "a" and "b", block b starts at 2 with length 2 (its separator counted), so
        // the selection runs from 1 to 3 and removes the separator before it.
        curseur.setPosition(bloc.position() - 1);
        curseur.setPosition(bloc.position() + bloc.length() - 1, QTextCursor::KeepAnchor);
    }
    curseur.removeSelectedText();
}

QStringList TlignesDocument::Lignes() const
{
    QStringList lignes;
    const int n = Nombre();
    lignes.reserve(n);
    for (int i = 0; i < n; ++i)
        lignes.append(Ligne(i));
    return lignes;
}

void TlignesDocument::Ajoute(const QString &ligne)
{
    QTextCursor curseur(&document_);
    curseur.movePosition(QTextCursor::End);
    if (Nombre() == 0) {
        curseur.insertText(ligne);
        ligneVide_ = ligne.isEmpty();
        return;
    }
    curseur.insertBlock();
    curseur.insertText(ligne);
}

void TlignesDocument::Vide()
{
    document_.clear();
    ligneVide_ = false;
}

