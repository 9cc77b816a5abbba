#pragma once
// The start-up of the program: what runs before its main window, in order. main() calls
// it once the application object exists; the GUI test fixture calls the same routine with
// a temporary HOME.
#include "numerics/servicesPrincipal.h"

class TmemoValeurs;

// 1. the folders and file names, from HOME and the documents folder (ConstruitChemins);
// 2. the empty document (DebutDocument);
// 3. the dialog service: message boxes and file dialogs;
// 4. the desktop service;
// 5. the messages queued while a graph paints, shown in the error box after the paint;
// 6. the velocity and acceleration columns of curves, from the document;
// 7. the model colours of the graph options, for the XML variant of the document;
// 8. the values memo of the files (the values window puts its own in place while it exists);
// 9. the refresh broadcast, which reaches the main window once it exists;
// 10. the Greek letters of the edits that ask for them (app/grec.h);
// 11. the openers of the quantity dialogs: creation, modification and choice;
// 12. the interface in French, Qt's own texts and the default locale (app/langue.h).
// The clock that dates XML documents keeps its default, the current local time.
void Demarrage();

// The memo the files read and write until the values window installs its own.
TmemoValeurs &MemoProgramme();
// The refresh installed by the start-up: the main window's WMMesMaj, nothing before the
// main window exists.
void MajGenerale(TtypeMaj typeMaj);
