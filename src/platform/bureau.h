#pragma once
// Opening a web page or a document in the desktop's application for it. The start-up
// installs the Qt service; tests install a recorder (bureauScripte.h) so that nothing
// opens. Without a service nothing is opened and the calls answer false.
#include "numerics/garde.h"

#include <QString>

class TServiceBureau
{
public:
    virtual ~TServiceBureau() = default;
    // True when the desktop accepted the address or the file.
    virtual bool OuvreURL(const QString &url) = 0;
    virtual bool OuvreFichier(const QString &chemin) = 0;
};

// The desktop through QDesktopServices, never through a shell: the text reaches the
// desktop unchanged whatever quotes, $ or backquotes it holds.
class TServiceBureauQt final : public TServiceBureau
{
public:
    bool OuvreURL(const QString &url) override;
    bool OuvreFichier(const QString &chemin) override;
};

// The service in use (never null).
TServiceBureau &ServiceBureau();
// Installs a service (nullptr: none) and returns the one it replaces (nullptr: none).
TServiceBureau *InstalleServiceBureau(TServiceBureau *service);
using TgardeServiceBureau = Tgarde<InstalleServiceBureau>;
// Installs the Qt service for the rest of the run; returns the one it replaces.
TServiceBureau *InstalleBureauQt();

bool OuvreURL(const QString &url);
bool OuvreFichier(const QString &chemin);
