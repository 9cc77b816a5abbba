/*
 * Keeps the installed XML clock and model colours in two file-level variables. Each installer
 * swaps its argument in, and each reader returns the installed value.
 */
#include "files/mesfileXML.h"

#include "numerics/saisienombre.h"

#include <QDateTime>

namespace {

ThorlogeXML horlogeInstallee;
TcouleursModele couleursInstallees;

} // namespace

ThorlogeXML InstalleHorlogeXML(ThorlogeXML horloge)
{
    // std::exchange hands back the previous clock, so a guard can put it back.
    return std::exchange(horlogeInstallee, std::move(horloge));
}

double DateDocumentXML() { return horlogeInstallee ? horlogeInstallee() : JoursDepuis1899(QDateTime::currentDateTime()); }

TcouleursModele InstalleCouleursModele(TcouleursModele couleurs)
{
    return std::exchange(couleursInstallees, std::move(couleurs));
}

const TcouleursModele &CouleursModele() { return couleursInstallees; }
