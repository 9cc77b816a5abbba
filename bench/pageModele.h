#pragma once
// One document with one page of the rows (t, y) and a model line compiled on it, for the
// fit benchmarks: the engine as the model panel builds it, without a graph to check.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "modelling/modeleNum.h"

#include <cstdlib>
#include <optional>
#include <span>

struct TpageModele
{
    TmodeleNum moteur;

    // sigmaY: the uncertainty of every y (t exact), none given when absent.
    TpageModele(std::span<const double> t, std::span<const double> y, const QString &modele,
                std::optional<double> sigmaY = std::nullopt)
    {
        DebutDocument();
        const CodeGrandeur ct = AjouteExperimentale("t", Variable);
        const CodeGrandeur cy = AjouteExperimentale("y", Variable);
        MajIndexGrandeurs();
        AjoutePage();
        Tpage &p = *pages[pageCourante];
        p.SetNmes(int(t.size()));
        for (std::size_t i = 0; i < t.size(); ++i) {
            (*p.ValeurVar[ct])[i] = t[i];
            (*p.ValeurVar[cy])[i] = y[i];
            if (sigmaY) {
                (*p.IncertVar[ct])[i] = 0;
                (*p.IncertVar[cy])[i] = *sigmaY;
            }
        }
        p.VerifIntervalles();
        moteur.verifGraphe = false;
        NbreModele = NbreFonctionSuperposee = NbreParam = 0;
        int pos = 0, lon = 0;
        if (!moteur.CompileModele({modele}, pos, lon))
            std::abort();
        moteur.ConstruitModele();
    }
    ~TpageModele()
    {
        moteur.LibereDerivees();
        FinDocument();
    }
    TpageModele(const TpageModele &) = delete;
    TpageModele &operator=(const TpageModele &) = delete;

    Tpage &page() const { return *pages[pageCourante]; }
};
