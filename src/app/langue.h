#pragma once
// The language of the interface for this run: French, in which every text is written, or
// English. In English, every widget, action, tab and window title equal to an entry of the
// English table shows its translation, and so does every item of a list, and every header
// and cell that takes no entry of a grid, whose form gives it the property
// "elementsTraduits" (texts of the interface's own, not names the user gave), in the windows
// open at the switch and in the windows shown later; back in French, the texts it changed
// come back. Every start is in French.
#include "numerics/mesutil.h"

#include <QHash>
#include <QString>

// The translation store: for English, French text → English text; French maps nothing.
const QHash<QString, QString> &Lang1(TLanguagePstCirc langue);
// Shows the texts of the windows in the language and records it in ReglagesProgramme
// (LanguePstCirc). Texts that are not in the table keep their language.
void ChoisitLangue(TLanguagePstCirc langue);
// A message that names a control by its caption in double quotes ("ajuster"), in the
// language given: in English, a caption of the English table (whatever its case) becomes
// the control's English caption ("Fit"). Other texts are left as they are.
QString NommeControles(const QString &texte, TLanguagePstCirc langue);
// The same in the language of the run.
QString NommeControles(const QString &texte);
// Qt's own texts (the buttons of question boxes, the file dialogs) in the language:
// Qt's French translations for French, with the few texts they lack, its built-in English
// for English. False when the French translations are not installed (the texts then stay
// English).
bool ChargeTraductionsQt(TLanguagePstCirc langue);
// The interface in French whatever the system's language: the default locale (dates, sizes
// in the file dialogs, the short date format) is French, that of the system when it is
// French already, and Qt's own texts are French. The decimal separator of the values keeps
// its own setting.
void InterfaceFrancaise();
