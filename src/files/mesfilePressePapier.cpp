// The clipboard as a text table: a new document, or a page appended to the open one. The
// program copies its tables as TAB-separated text with CR LF between rows, the form read
// here first.
#include "files/mesfile.h"
#include "files/mesfileTableur.h"

#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"

#include <QClipboard>
#include <QGuiApplication>

QString TextePressePapier()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return {};
    return QGuiApplication::clipboard()->text();
}

namespace {

// A refused paste names the clipboard, not a file.
bool refus()
{
    if (ErreurFichier == constmes::erFormatFichier)
        ErreurFichier = constmes::erFormatPressePapier;
    return false;
}

} // namespace

bool TFichierMesuriel::LitPressePapier()
{
    if (!LitTexteTableur(*this, TextePressePapier(), false))
        return refus();
    NomFichierDonnees.clear();
    ModeAcquisition = AcqClipBoard;
    ModifFichier = true;
    return true;
}

bool TFichierMesuriel::AjoutePressePapier()
{
    if (NbrePages == 0)
        return LitPressePapier();
    return LitTexteTableur(*this, TextePressePapier(), true) || refus();
}
