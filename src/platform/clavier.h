#pragma once
// The modifier keys read from the system. Offscreen they are always empty: code that has
// an event takes the modifiers from the event instead.
#include <qnamespace.h>

using TShiftState = Qt::KeyboardModifiers;
TShiftState EtatTouches();
bool ToucheShift();
