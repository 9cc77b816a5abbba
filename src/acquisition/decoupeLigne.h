#pragma once
// The cutting of a line an Arduino board sends into its fields, shared by the line window and
// the oscilloscope's block assembler (which has no window): Qt Core only.
#include <QString>
#include <QStringList>

// The comma-separated fields of a line: commas and/or blanks separate, double quotes
// enclose; consecutive commas or a final comma give an empty field.
QStringList DecoupeLigne(const QString &ligne);
