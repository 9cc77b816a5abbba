/*
 * Opens the acquisition service's image windows by kind: a shared helper makes each window once,
 * keeps it in its global pointer and centres it, then MontreFenetreImage shows it and brings it to
 * the front. Any other kind shows nothing.
 */
#include "acquisition/fenetresImage.h"

#include "acquisition/bitmapForm.h"
#include "acquisition/chronoBitmap.h"
#include "acquisition/optiqueBitmap.h"
#include "app/mesMain.h"
#include "platform/fiche.h"

namespace {

// Makes the window only while its global is null, so later calls return the same one; the
// reference lets the helper set the global itself.
template <class Fenetre>
Fenetre *cree(Fenetre *&globale)
{
    if (globale == nullptr) {
        globale = new Fenetre(FMesurielMain); // kept, freed with the main window
        CentreFiche(globale);
    }
    return globale;
}

} // namespace

bool EstFenetreImage(TfenetreAcquisition fenetre)
{
    return fenetre == TfenetreAcquisition::Courbes || fenetre == TfenetreAcquisition::Chronophotographie ||
           fenetre == TfenetreAcquisition::Interferences;
}

void MontreFenetreImage(TfenetreAcquisition fenetre)
{
    QWidget *w = nullptr;
    switch (fenetre) {
    case TfenetreAcquisition::Courbes: w = cree(BitmapForm); break;
    case TfenetreAcquisition::Chronophotographie: w = cree(ChronoBitmapForm); break;
    case TfenetreAcquisition::Interferences: w = cree(OptiqueBitmapForm); break;
    default: return;
    }
    // The profile window keeps its own size; the others take the screen for the picture.
    if (fenetre == TfenetreAcquisition::Interferences)
        w->show();
    else
        w->showMaximized();
    w->raise();
    w->activateWindow();
}
