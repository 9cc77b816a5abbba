#pragma once
// The joined lists of the XML variant: the memo and model lines (joined with CR) and the
// rows of a Variable on a page (joined with a blank) held in the text of one element.
// An item that holds a blank, a control character, a double quote or the delimiter is
// written between double quotes, its own quotes doubled.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

inline constexpr QChar DelimiteurLignes = u'\r';
inline constexpr QChar DelimiteurValeurs = u' ';

// The items joined by the delimiter. With videsGardes an empty item is written "" so that
// it reads back (a missing value, an empty text); otherwise it leaves a mere gap, which
// the reader skips. A list of one empty item is always "".
QString JointListe(const QStringList &items, QChar delimiteur, bool videsGardes);

// Reads a joined list. Blanks and control characters before an item and between items
// are skipped; a quoted item runs to its closing quote (a doubled quote is one quote, an
// unterminated one runs to the end) and is kept even when empty; any other item runs up
// to the first blank, control character or delimiter.
QStringList SepareListe(QStringView texte, QChar delimiteur);
// The same reading, handing each item to f without building the list; the view is valid
// during the call only.
void PourChaqueItem(QStringView texte, QChar delimiteur, const std::function<void(QStringView)> &f);
