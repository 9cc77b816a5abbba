/*
 * Provides the default answers of the view, modelling and acquisition services, and the accessors
 * that pick the installed service or a fallback. For each kind, the accessor returns the installed
 * object when one is set, and otherwise a function-local static instance of the base class. Each
 * install function swaps the pointer with std::exchange and returns the previous one, so a Tgarde
 * can put it back afterwards. The installed object is not owned here: it has to outlive its
 * installation. The base graph makers build a plain TgrapheMes on the given paint box, and no
 * Fourier widget is made.
 */
#include "app/servicesVues.h"

#include "app/mesMain.h"
#include "graph/graphker.h"

#include <QWidget>

#include <utility>

namespace {
// Installed services; nullptr means the accessor answers with its base instance.
TserviceVues *serviceVues = nullptr;
TserviceModelisation *serviceModelisation = nullptr;
TserviceAcquisition *serviceAcquisition = nullptr;
} // namespace

std::unique_ptr<TgrapheMes> TserviceVues::CreeGrapheVariab(TPaintBox *paintBox)
{
    return std::make_unique<TgrapheMes>(paintBox);
}

std::unique_ptr<TgrapheMes> TserviceVues::CreeGrapheResidu(TPaintBox *paintBox)
{
    return std::make_unique<TgrapheMes>(paintBox);
}

std::unique_ptr<TgrapheMes> TserviceVues::CreeGrapheStat(TPaintBox *paintBox)
{
    return std::make_unique<TgrapheMes>(paintBox);
}

std::unique_ptr<TgrapheMes> TserviceVues::CreeGrapheValeur(TPaintBox *paintBox)
{
    return std::make_unique<TgrapheMes>(paintBox);
}

std::unique_ptr<QWidget> TserviceVues::CreeFGrapheFFT()
{
    return nullptr;
}

TserviceVues &ServiceVues()
{
    // Built on the first call and kept until program exit, so the returned reference stays valid
    // whether or not a service is ever installed.
    static TserviceVues base;
    return serviceVues ? *serviceVues : base;
}

TserviceVues *InstalleServiceVues(TserviceVues *service) { return std::exchange(serviceVues, service); }

std::unique_ptr<TgrapheMes> TserviceModelisation::CreeGrapheParam(TPaintBox *paintBox, QTableWidget *,
                                                                  QPlainTextEdit *, QPlainTextEdit *)
{
    return std::make_unique<TgrapheMes>(paintBox);
}

void TserviceModelisation::ChargeModeleDocument()
{
    // With no main window yet, loading a document changes nothing.
    if (FMesurielMain != nullptr)
        FMesurielMain->majFichierEnCours = false;
}

void TserviceModelisation::RazGrapheEtModele()
{
    if (GrapheVariab != nullptr) {
        GrapheVariab->Reset();
        // The grid and the other options of the closed document's graph go with it: the
        // next starts with the user's own.
        GrapheVariab->OptionGraphe = ReglagesGraphe.OptionGrapheDefaut;
    }
    // Set after the reset; ChargeModeleDocument clears it for the next document.
    if (FMesurielMain != nullptr)
        FMesurielMain->majFichierEnCours = true;
}

TserviceModelisation &ServiceModelisation()
{
    static TserviceModelisation base;
    return serviceModelisation ? *serviceModelisation : base;
}

TserviceModelisation *InstalleServiceModelisation(TserviceModelisation *service)
{
    return std::exchange(serviceModelisation, service);
}

TserviceAcquisition &ServiceAcquisition()
{
    static TserviceAcquisition base;
    return serviceAcquisition ? *serviceAcquisition : base;
}

TserviceAcquisition *InstalleServiceAcquisition(TserviceAcquisition *service)
{
    return std::exchange(serviceAcquisition, service);
}
