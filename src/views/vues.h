#pragma once
// The graph views' service: the main window asks it for the variables, residuals and
// statistics graphs, the Fourier window and the dialogs that belong to them.
#include "app/servicesVues.h"

#include <QWidget>

class TserviceVuesGraphes : public TserviceVues
{
public:
    // --- the statistics tab (vuesStat.cpp)
    std::unique_ptr<TgrapheMes> CreeGrapheStat(TPaintBox *paintBox) override;
    void MajStatistique(TtypeMaj code) override;
    void OuvreStatistique() override;
    QString NomStat() const override;
    void ListeNomChange() override;
    void FermeStatOptDlg() override;
    void CreeDialoguesPermanents() override;
    void CompleteContexte(TcontexteLatex &contexte) override;
};

// Installs the views' service for the rest of the run. The program block calls it after the
// start-up and before the main window is made, which asks the service for its graphs.
void InstalleVues();
// The handler of the statistics settings of the document files ("STATISTIQUE"), and its
// installation.
struct TsectionReglages;
TsectionReglages SectionReglagesStat();
void InstalleReglagesStat();
