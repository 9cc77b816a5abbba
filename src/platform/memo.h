#pragma once
// The program's multi-line text fields: the expressions, the models, the comments, the text
// annotations. Qt's text control (6.4) reads the first format of pasted data without checking
// there is one, so a paste from a clipboard that offers no format (nothing copied since the
// desktop started, or the program that copied has quit) ended the program. Every paste path of a
// text field (the "Coller" items, Ctrl+V, Shift+Insert, the middle button, a drop) goes through
// insertFromMimeData; these classes turn an empty offer away there, once for all the windows.
// Every multi-line text field of the program is one of them (the .ui files promote to them).
#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

// True when source exists and offers at least one format: only then may Qt insert from it.
bool DonneesCollables(const QMimeData *source);

class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The same guard for the rich-text editor (the PDF report).
class TMemoRiche : public QTextEdit
{
    Q_OBJECT
public:
    explicit TMemoRiche(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
