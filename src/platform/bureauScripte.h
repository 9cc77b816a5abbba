#pragma once
// A desktop for tests: records what it is asked to open and opens nothing. It installs
// itself for its lifetime.
#include "platform/bureau.h"

#include <QStringList>

class TServiceBureauScripte final : public TServiceBureau
{
public:
    QStringList urls, fichiers;
    bool accepte = true; // the answer of every call

    TServiceBureauScripte() : garde_(this) {}
    TServiceBureauScripte(const TServiceBureauScripte &) = delete;
    TServiceBureauScripte &operator=(const TServiceBureauScripte &) = delete;

    bool OuvreURL(const QString &url) override
    {
        urls.append(url);
        return accepte;
    }
    bool OuvreFichier(const QString &chemin) override
    {
        fichiers.append(chemin);
        return accepte;
    }

private:
    TgardeServiceBureau garde_;
};
