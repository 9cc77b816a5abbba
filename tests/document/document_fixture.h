#pragma once
// The start state a test needs: shared tree nodes, special quantities, the parameter
// quantities, the models and the spare page; pages are added by the test.
#include "document/formules/compile.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/affichenombre.h"
#include "numerics/qstringprint.h" // readable texts in failure messages
#include "commun/finDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/nan.h"

// Tree builders.
inline Pelement Op(char16_t op, Pelement g, Pelement d) { return CreeOperateur(QChar(op), g, d); }
inline Pelement Nb(double x) { return CreeNombre(x); }
inline Pelement Fn(CodeFonction f, Pelement a) { return CreeFonction(f, a); }

inline void DemarreDocument()
{
    CreeElementsPermanents();
    pages[0] = new Tpage;
    pages[0]->Numero = 0;
    SeparateurDecimal = u',';
}

inline Tpage &NouvellePageTest()
{
    ++NbrePages;
    pages[NbrePages] = new Tpage;
    pages[NbrePages]->Numero = NbrePages;
    pageCourante = NbrePages;
    return *pages[NbrePages];
}

// A user quantity of the given genre, experimental unless said otherwise.
inline CodeGrandeur NouvelleGrandeur(const QString &nom, TgenreGrandeur genre = Variable,
                                     TgenreCalcul calcul = g_experimentale)
{
    auto *g = new Tgrandeur;
    g->init(nom, QString(), QString(), genre);
    g->fonct.genreC = calcul;
    return AjouteGrandeur(g);
}

// Fills the first rows of a Variable's value column on a page and sets the row count.
inline void Remplit(Tpage &p, CodeGrandeur code, std::initializer_list<double> valeurs)
{
    if (p.nmes() < int(valeurs.size()))
        p.SetNmes(int(valeurs.size()));
    int i = 0;
    for (double v : valeurs)
        (*p.ValeurVar[code])[i++] = v;
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override { DemarreDocument(); }
};
