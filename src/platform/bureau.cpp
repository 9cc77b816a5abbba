#include "platform/bureau.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class TServiceSansBureau final : public TServiceBureau
{
public:
    bool OuvreURL(const QString &) override { return false; }
    bool OuvreFichier(const QString &) override { return false; }
};

TServiceSansBureau sansBureau;
TServiceBureau *serviceCourant = &sansBureau;

} // namespace

bool TServiceBureauQt::OuvreURL(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool TServiceBureauQt::OuvreFichier(const QString &chemin)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

TServiceBureau &ServiceBureau() { return *serviceCourant; }

TServiceBureau *InstalleServiceBureau(TServiceBureau *service)
{
    TServiceBureau *ancien = serviceCourant == &sansBureau ? nullptr : serviceCourant;
    serviceCourant = service ? service : &sansBureau;
    return ancien;
}

TServiceBureau *InstalleBureauQt()
{
    // Static, so the service outlives every caller for the rest of the run.
    static TServiceBureauQt service;
    return InstalleServiceBureau(&service);
}

bool OuvreURL(const QString &url) { return ServiceBureau().OuvreURL(url); }

bool OuvreFichier(const QString &chemin) { return ServiceBureau().OuvreFichier(chemin); }
