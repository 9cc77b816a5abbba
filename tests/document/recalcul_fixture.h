#pragma once
// A document started as the program starts it, and quantities defined by trees built the
// way the compiler builds them, for the tests of the recalculation and of the lifecycle.
#include "document/formules/compile.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

// A computed quantity: its tree, genre, way of computation and dependencies.
inline CodeGrandeur Calculee(const QString &nom, TgenreGrandeur genre, TgenreCalcul calcul,
                             Pelement arbre, std::initializer_list<CodeGrandeur> depend = {})
{
    auto *g = new Tgrandeur;
    g->init(nom, QString(), QString(), genre);
    g->fonct.genreC = calcul;
    g->fonct.calcul = arbre;
    for (CodeGrandeur c : depend)
        g->fonct.depend.set(c);
    const CodeGrandeur code = AjouteGrandeur(g);
    g->indexG = code;
    return code;
}

inline Pelement Q(CodeGrandeur c)
{
    return CreeGrandeur(grandeurs[c]);
}
inline Pelement N(double x)
{
    return CreeNombre(x);
}
// A column-wide node.
inline Pelement Glb(CodeFonctionGlb code, CodeGrandeur x, CodeGrandeur y = grandeurInconnue,
                    Pelement G = nullptr, Pelement D = nullptr, Pelement F = nullptr)
{
    return CreeFonctionGlb(code, G, D, F, x == grandeurInconnue ? nullptr : grandeurs[x],
                           y == grandeurInconnue ? nullptr : grandeurs[y]);
}

inline const TVecteur &Col(int page, CodeGrandeur c)
{
    return *pages[page]->ValeurVar[c];
}
inline const TVecteur &Inc(int page, CodeGrandeur c)
{
    return *pages[page]->IncertVar[c];
}

// Fills a column from a function of the row.
template <class F>
void RemplitAvec(Tpage &p, CodeGrandeur c, int n, F f)
{
    if (p.nmes() < n)
        p.SetNmes(n);
    for (int r = 0; r < n; ++r)
        (*p.ValeurVar[c])[r] = f(r);
}

class Recalcul : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebutDocument();
        SeparateurDecimal = u',';
    }
    void TearDown() override { FinDocument(); }
};
