#pragma once
// The started program with the views' service, and a document built for the graph: quantities
// with units, pages filled row by row, the variables graph painted on a recording canvas of
// 800 × 600 pixels.
#include "vues_fixture.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphkerEnregistreur.h"
#include "numerics/qstringprint.h"
#include "views/grapheResidu.h"
#include "views/grapheVariabU.h"

#include <cmath>
#include <functional>

class GrapheVues : public VuesDemarrees
{
protected:
    void SetUp() override
    {
        VuesDemarrees::SetUp();
        fenetre->majFichierEnCours = false;
        fenetre->resize(1000, 760);
    }

    TgrapheVariab &graphe() { return *GrapheVariabVues(); }
    TgrapheResidu &residu() { return *GrapheResiduVues(); }

    static CodeGrandeur variable(const QString &nom, const QString &unite = {})
    {
        const CodeGrandeur c = AjouteExperimentale(nom, Variable);
        if (!unite.isEmpty())
            grandeurs[c]->setNomUnite(unite);
        return c;
    }
    // A page of n rows; column code holds f(i) at row i.
    static Tpage &page(int n)
    {
        NouvellePage();
        Tpage &p = *pages[NbrePages];
        p.SetNmes(n);
        return p;
    }
    static void remplit(Tpage &p, CodeGrandeur code, const std::function<double(int)> &f)
    {
        for (int i = 0; i < p.nmes(); ++i)
            (*p.ValeurVar[std::size_t(code)])[std::size_t(i)] = f(i);
    }
    void coordonnee(int k, const QString &x, const QString &y, int monde = 1)
    {
        graphe().coordonnee[k].nomX = x;
        graphe().coordonnee[k].nomY = y;
        graphe().coordonnee[k].iMondeC = monde;
    }
    // The variables graph painted; the canvas holds what was drawn.
    TcanvasEnregistreur peint()
    {
        TcanvasEnregistreur c;
        graphe().modif.inclut(gmXY);
        graphe().PaintBoxPaint(c, QSizeF(800, 600));
        return c;
    }
    // Builds the document's quantity lists after quantities were added.
    static void indexe() { MajIndexGrandeurs(); }
};
