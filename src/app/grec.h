#pragma once
// Greek letters typed from the keyboard. A widget whose dynamic property "grec" is true,
// and every widget inside it (the editor of a grid, the line of a spin box), gets the Greek
// letter of a letter key pressed with Alt (the physical Control key on macOS): Shift gives
// the capital. The letter goes in at the caret through the widget's own editing, so undo
// keeps it, and the key does nothing else. Ctrl+letter is left to the menu shortcuts.
//     edit->setProperty("grec", true);
#include <QChar>

class QKeyEvent;
class QWidget;

// Indexed from A; V and Y stay Latin.
inline constexpr char16_t GrecMajuscule[] = u"ΑΒΧΔΕΦΓΗΙΨΚΛΜΝΟΠΘΡΣΤΥVΩΞYΖ";
inline constexpr char16_t GrecMinuscule[] = u"αβχδεφγηιψκλμνοπθρστυvωξyζ";

// The Greek letter of a key event, read from its own modifiers (never from the system's
// keyboard state); null for A, for a key that is not a letter, and without the Greek
// modifier or with Ctrl (Command on macOS) held.
QChar LettreGrecque(const QKeyEvent &event);
// The widget asks for Greek letters: it, or a widget around it in its window, has "grec" true.
bool DemandeGrec(const QWidget *widget);
// The key filter: for a Greek key on a widget that asks for Greek letters, inserts the letter
// and answers true (the key is used); otherwise false and nothing happens.
bool VerifGrec(QWidget *sender, QKeyEvent *event);
// Puts the filter on the application, once; the start-up calls it.
void InstalleFiltreGrec();
