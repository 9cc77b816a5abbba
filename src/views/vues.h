#pragma once
// The graph views' service: the main window asks it for the variables, residuals and
// statistics graphs, the Fourier window and the dialogs that belong to them.
#include "app/servicesVues.h"

#include <QWidget>

class TgrapheResidu;
class TgrapheVariab;

class TserviceVuesGraphes : public TserviceVues
{
public:
    // --- the variables graph, the residuals graph and the Graphe tab (grapheVariabU.cpp,
    // grapheResidu.cpp)
    std::unique_ptr<TgrapheMes> CreeGrapheVariab(TPaintBox *paintBox) override;
    std::unique_ptr<TgrapheMes> CreeGrapheResidu(TPaintBox *paintBox) override;
    bool ModeleEnCours() const override;
    void SetCoordonneeResidu(double mini, double maxi) override;
    // The keys of the graph tab go to the variables graph (grapheVariabClavier.cpp).
    bool ToucheGraphe(QKeyEvent *event) override;
    // --- the statistics tab (vuesStat.cpp)
    std::unique_ptr<TgrapheMes> CreeGrapheStat(TPaintBox *paintBox) override;
    void MajStatistique(TtypeMaj code) override;
    void OuvreStatistique() override;
    QString NomStat() const override;
    void ListeNomChange() override;
    void FermeStatOptDlg() override;
    void CreeDialoguesPermanents() override;
    // --- the values tab's graph and the coordinates dialog (vuesValeurs.cpp)
    std::unique_ptr<TgrapheMes> CreeGrapheValeur(TPaintBox *paintBox) override;
    // --- the Fourier window (vuesFourier.cpp)
    std::unique_ptr<QWidget> CreeFGrapheFFT() override;
    void MajFourier(TtypeMaj typeMaj) override;
    void ResetTempsFourier() override;
    bool OptionsFiltreDisponibles() const override;
    bool OptionsFiltre() override;
    void CompleteContexte(TcontexteLatex &contexte) override;
};

// Each view's share of what the exports reach: the variables graph's print, the statistics
// graph and grids, the Fourier graph.
void CompleteContexteVariab(TcontexteLatex &contexte);
void CompleteContexteStat(TcontexteLatex &contexte);
void CompleteContexteFourier(TcontexteLatex &contexte);

// The variables and residuals graphs the service made for the main window; none before
// it made them and after they went.
TgrapheVariab *GrapheVariabVues();
TgrapheResidu *GrapheResiduVues();

// The coordinates dialog, made once, and the variables graph's "Coord." opening it.
void CreeDialogueCoordonnees();

// A text table's suggestion becomes the variables graph's coordinates.
struct TsuggestionCoordonnees;
void AppliqueSuggestion(const TsuggestionCoordonnees &s);

// Installs the views' service for the rest of the run. The program block calls it after the
// start-up and before the main window is made, which asks the service for its graphs.
void InstalleVues();
// The handler of the statistics settings of the document files ("STATISTIQUE"), and its
// installation.
struct TsectionReglages;
TsectionReglages SectionReglagesStat();
void InstalleReglagesStat();
