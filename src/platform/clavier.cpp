/*
 * Reads the system's modifier keys, keeping only Shift, Control, Alt and Meta.
 */
#include "platform/clavier.h"

#include <QGuiApplication>

TShiftState EtatTouches()
{
    return QGuiApplication::queryKeyboardModifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool ToucheShift() { return EtatTouches().testFlag(Qt::ShiftModifier); }
