#pragma once
// The platform's printers: their names in the platform's order, and the active printer that
// print jobs go to, kept from one use of the print dialog to the next. The list and the
// making of a printer are a service that tests replace (a build machine has no printer).
#include "numerics/garde.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

struct TserviceImprimantes
{
    // The names of the printers (QPrinterInfo::availablePrinterNames()).
    std::function<QStringList()> noms;
    // The printer of that name, ready for a job.
    std::function<std::unique_ptr<QPrinter>(const QString &nom)> cree;
};
// Installs a service (members left empty: the platform's) and returns the one it replaces.
// The active printer is forgotten: it came from the former service.
TserviceImprimantes InstalleServiceImprimantes(TserviceImprimantes service);
using TgardeServiceImprimantes = Tgarde<InstalleServiceImprimantes>;

QStringList ListeImprimantes();
// The printer chosen last when it still exists, else the platform's default printer, else the
// first one of the list; empty when there is no printer.
QString NomImprimanteActive();
// The printer of that name becomes the active one.
void ChoisitImprimante(const QString &nom);
// The active printer, made when first asked for and kept while it stays the active one (its
// page setup with it). Without any printer, a printer object that cannot print.
QPrinter &ImprimanteActive();
