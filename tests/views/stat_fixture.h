#pragma once
// The started program with the statistics tab: a document of one page built from given
// columns, the rebuild run on its own, and the tab shown at a fixed size.
#include "vues_fixture.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/reglagesfichier.h"
#include "numerics/affichenombre.h"
#include "views/grapheStat.h"
#include "views/optStat.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

class Statistique : public VuesDemarrees
{
protected:
    using Tcolonnes = std::vector<std::pair<QString, TVecteur>>;

    void SetUp() override
    {
        VuesDemarrees::SetUp();
        demarre();
        SeparateurDecimal = u',';
        ASSERT_NE(StatOptDlg, nullptr); // made at the first activation
        ASSERT_NE(OngletStat, nullptr);
    }

    // A new document: one page holding the columns, experimental Variables in this order.
    static void document(const Tcolonnes &colonnes, const QString &unite = {})
    {
        if (GrapheStat != nullptr) // as the refresh after a new document does
            GrapheStat->modif.inclut(gmXY);
        ResetDocument();
        ModeAcquisition = AcqClavier; // typed data: no simulation rewrites the first column
        std::vector<CodeGrandeur> codes;
        for (const auto &[nom, valeurs] : colonnes) {
            codes.push_back(AjouteExperimentale(nom, Variable));
            grandeurs[codes.back()]->setNomUnite(unite);
        }
        MajIndexGrandeurs();
        AjoutePage();
        Tpage &p = *pages[pageCourante];
        p.SetNmes(int(colonnes.front().second.size()));
        for (std::size_t k = 0; k < colonnes.size(); ++k)
            for (std::size_t i = 0; i < colonnes[k].second.size(); ++i)
                (*p.ValeurVar[codes[k]])[i] = colonnes[k].second[i];
    }
    // The analysed quantity and its counts chosen, the class mode set on the page.
    static void choisit(const QString &x, const QString &n, TClasseStat mode)
    {
        StatOptDlg->NomStat = x;
        StatOptDlg->NomEffectif = n;
        StatPage = PageCourante()->Stat.get();
        StatPage->ClasseStat = mode;
    }
    static const TconstructionStat &reconstruit()
    {
        StatOptDlg->SetCoordonnee();
        return StatOptDlg->construction;
    }
    static const TcourbeStat *courbe(const QString &role)
    {
        for (const TcourbeStat &c : StatOptDlg->construction.courbes)
            if (c.role == role)
                return &c;
        return nullptr;
    }
    // The statistics tab shown at a fixed size, painted.
    void montreOnglet()
    {
        fenetre->resize(1000, 620);
        fenetre->WindowTab->setCurrentWidget(fenetre->StatTab);
        OngletStat->RemplitListeNom(); // as the refresh after new data does
        QCoreApplication::processEvents();
        fenetre->PaintBoxStat->repaint();
        QCoreApplication::processEvents();
    }

    TgardeSectionReglages section{CleStatistique, SectionReglagesStat()};
};
