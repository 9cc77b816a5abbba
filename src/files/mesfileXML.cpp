#include "files/mesfileXML.h"

#include <QDateTime>

namespace {

ThorlogeXML horlogeInstallee;
TcouleursModele couleursInstallees;

double maintenant()
{
    const QDateTime t = QDateTime::currentDateTime();
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

ThorlogeXML InstalleHorlogeXML(ThorlogeXML horloge)
{
    return std::exchange(horlogeInstallee, std::move(horloge));
}

double DateDocumentXML() { return horlogeInstallee ? horlogeInstallee() : maintenant(); }

TcouleursModele InstalleCouleursModele(TcouleursModele couleurs)
{
    return std::exchange(couleursInstallees, std::move(couleurs));
}

const TcouleursModele &CouleursModele() { return couleursInstallees; }
