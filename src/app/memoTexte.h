#pragma once
// The lines of a plain-text editor's document, read and changed through text cursors, so
// that the editor's undo keeps working. A line is a block of the document; a position in
// the text counts one separator per line.
#include "app/expressions.h"

#include <QMetaObject>
#include <QStringList>

class QTextDocument;

class TlignesDocument final : public TlignesMemo
{
public:
    explicit TlignesDocument(QTextDocument &document);
    ~TlignesDocument() override;
    TlignesDocument(const TlignesDocument &) = delete;
    TlignesDocument &operator=(const TlignesDocument &) = delete;

    int Nombre() const override;
    QString Ligne(int i) const override;
    void Remplace(int i, const QString &ligne) override;
    void Insere(int i, const QString &ligne) override;
    void Supprime(int i) override;

    // Every line as written (an empty document has none).
    QStringList Lignes() const;
    // A line added at the end; the first one of an empty document fills its only block.
    void Ajoute(const QString &ligne);
    void Vide();

private:
    QTextDocument &document_;
    // The document holds one empty line that was added (an empty document has one empty
    // block too, but no line); any other change of the text forgets it.
    bool ligneVide_ = false;
    QMetaObject::Connection suivi_;
};
