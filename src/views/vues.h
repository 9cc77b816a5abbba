#pragma once
// The graph views' service: the main window asks it for the variables, residuals and
// statistics graphs, the Fourier window and the dialogs that belong to them.
#include "app/servicesVues.h"

#include <QWidget>

class TserviceVuesGraphes : public TserviceVues
{
public:
    // --- the Fourier window (vuesFourier.cpp)
    std::unique_ptr<QWidget> CreeFGrapheFFT() override;
    void MajFourier(TtypeMaj typeMaj) override;
    void ResetTempsFourier() override;
    bool OptionsFiltreDisponibles() const override;
    bool OptionsFiltre() override;
    void CompleteContexte(TcontexteLatex &contexte) override;
};

// Installs the views' service for the rest of the run. The program block calls it after the
// start-up and before the main window is made, which asks the service for its graphs.
void InstalleVues();
