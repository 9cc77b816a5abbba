// The Fourier part of the views' service: the window, its refresh, the filter options, its
// graph in the exports and its settings in the document files.
#include "views/graphfft.h"
#include "views/optionsFiltrageU.h"
#include "views/vues.h"

#include "app/mesMain.h"
#include "files/latex.h"
#include "files/reglagesfichier.h"
#include "graph/graphkerPaintBox.h"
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

// The spectrum is computed when its tab paints: an export or a print made before the tab was
// ever shown paints it first, off screen.
void CompleteContexteFourier(TcontexteLatex &contexte)
{
    if (FGrapheFFT == nullptr)
        return;
    auto spectre = []() -> TgrapheMes * {
        if (FGrapheFFT == nullptr)
            return nullptr;
        FGrapheFFT->PaintBoxFrequence->PeintHorsEcran();
        return FGrapheFFT != nullptr ? FGrapheFFT->GrapheFrequence.get() : nullptr;
    };
    contexte.grapheFourier = [spectre](const QString &nom, QChar) {
        if (TgrapheMes *g = spectre())
            g->VersLatex(nom, u'F');
    };
    contexte.imprimeFourier = [spectre](float &bas) {
        if (spectre() != nullptr)
            FGrapheFFT->ImprimerGraphe(bas);
    };
    contexte.imageFourier = [spectre](int largeur) {
        TgrapheMes *g = spectre();
        return g != nullptr ? g->ImageRapport(largeur) : QImage();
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
    s.renomme = [](const QString &ancien, const QString &nouveau) {
        if (FGrapheFFT == nullptr)
            return;
        for (QString &y : FGrapheFFT->ListeY)
            if (y == ancien)
                y = nouveau;
        FGrapheFFT->GrapheFrequence->RenommeCoordonnees(ancien, nouveau);
        FGrapheFFT->GrapheTemps->RenommeCoordonnees(ancien, nouveau);
    };
    return s;
}
