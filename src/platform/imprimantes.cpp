#include "platform/imprimantes.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

namespace {

TserviceImprimantes service;
QString choisie;                 // the name chosen in the print dialog
QString nomActive;               // the name the printer object below was made for
std::unique_ptr<QPrinter> active;

QStringList nomsPlateforme() { return QPrinterInfo::availablePrinterNames(); }

std::unique_ptr<QPrinter> creePlateforme(const QString &nom)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(nom);
    if (info.isNull())
        return std::make_unique<QPrinter>(QPrinter::HighResolution);
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// The printer object goes before the application: a platform printer needs its plug-in.
void libere()
{
    active.reset();
    nomActive.clear();
}

} // namespace

TserviceImprimantes InstalleServiceImprimantes(TserviceImprimantes nouveau)
{
    libere();
    choisie.clear();
    return std::exchange(service, std::move(nouveau));
}

QStringList ListeImprimantes() { return service.noms ? service.noms() : nomsPlateforme(); }

QString NomImprimanteActive()
{
    const QStringList noms = ListeImprimantes();
    if (noms.contains(choisie))
        return choisie;
    if (const QString defaut = QPrinterInfo::defaultPrinterName(); noms.contains(defaut))
        return defaut;
    return noms.value(0);
}

void ChoisitImprimante(const QString &nom) { choisie = nom; }

QPrinter &ImprimanteActive()
{
    const QString nom = NomImprimanteActive();
    if (!active || nom != nomActive) {
        static const bool inscrite = (qAddPostRoutine(libere), true);
        (void)inscrite;
        active = service.cree ? service.cree(nom) : creePlateforme(nom);
        if (!active) // a service that gave nothing: a printer that prints nowhere
            active = std::make_unique<QPrinter>(QPrinter::HighResolution);
        nomActive = nom;
    }
    return *active;
}
