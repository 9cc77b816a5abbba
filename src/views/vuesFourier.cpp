// The Fourier part of the views' service: the window, its refresh, the filter options, its
// graph in the exports and its settings in the document files.
#include "views/graphfft.h"
#include "views/optionsFiltrageU.h"
#include "views/vues.h"

#include "app/mesMain.h"
#include "files/latex.h"
#include "files/reglagesfichier.h"
#include "platform/fiche.h"

std::unique_ptr<QWidget> TserviceVuesGraphes::CreeFGrapheFFT() { return std::make_unique<TFGrapheFFT>(); }

void TserviceVuesGraphes::MajFourier(TtypeMaj typeMaj)
{
    if (FGrapheFFT != nullptr)
        FGrapheFFT->WMMesMaj(typeMaj);
}

void TserviceVuesGraphes::ResetTempsFourier()
{
    if (FGrapheFFT != nullptr)
        FGrapheFFT->ResetTemps();
}

bool TserviceVuesGraphes::OptionsFiltreDisponibles() const { return true; }

bool TserviceVuesGraphes::OptionsFiltre()
{
    TOptionsFiltreDlg dlg(FMesurielMain);
    CentreFiche(&dlg);
    return dlg.exec() == QDialog::Accepted;
}

void CompleteContexteFourier(TcontexteLatex &contexte)
{
    if (FGrapheFFT == nullptr)
        return;
    contexte.grapheFourier = [](const QString &nom, QChar) {
        if (FGrapheFFT != nullptr)
            FGrapheFFT->GrapheFrequence->VersLatex(nom, u'F');
    };
    contexte.imprimeFourier = [](float &bas) {
        if (FGrapheFFT != nullptr)
            FGrapheFFT->ImprimerGraphe(bas);
    };
    contexte.imageFourier = [](int largeur) {
        return FGrapheFFT != nullptr ? FGrapheFFT->GrapheFrequence->ImageRapport(largeur) : QImage();
    };
}

TsectionReglages SectionFourier()
{
    TsectionReglages s;
    s.existe = [] { return FGrapheFFT != nullptr; };
    s.ecrit = [] {
        if (FGrapheFFT != nullptr)
            FGrapheFFT->ecritConfig();
    };
    s.lit = [] {
        if (FGrapheFFT != nullptr)
            FGrapheFFT->litConfig();
    };
    s.ecritXML = [](QDomElement &e) {
        if (FGrapheFFT != nullptr)
            FGrapheFFT->ecritConfigXML(e);
    };
    s.litXML = [](const QDomElement &e) {
        if (FGrapheFFT != nullptr)
            FGrapheFFT->litConfigXML(e);
    };
    return s;
}
