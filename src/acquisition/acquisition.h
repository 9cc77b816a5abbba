#pragma once
// The acquisition windows' service: which windows the program has, and showing them.
#include "app/servicesVues.h"

#include <QWidget>

class TserviceAcquisitionFenetres : public TserviceAcquisition
{
public:
    bool Disponible(TfenetreAcquisition fenetre) const override;
    // Made on first use, centred on the main window, shown without being modal.
    void Montre(TfenetreAcquisition fenetre) override;
};

// Installs the acquisition service for the rest of the run, before the main window is made.
void InstalleAcquisition();
