#pragma once
// Quantities with units for the tests of the unit inference: t (s), x (m), v (m/s), V (m³),
// U (V) and n (no unit), and the comparison of a unit with a written one.
#include "document/formules/compileUnite.h"
#include "document_fixture.h"

#include <gtest/gtest.h>

// u is the unit written as texte (same power of ten, exponents and kind).
inline testing::AssertionResult Vaut(const Tunite &u, const char *texte)
{
    Tunite attendu;
    attendu.setNomUnite(texte);
    if (u.Correct && u.puissance == attendu.puissance && u.Dimension == attendu.Dimension
        && u.sansDim == attendu.sansDim)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "unit " << u.nomUnite().toStdString() << " is not " << texte;
}

class Unites : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        const std::pair<const char *, const char *> definitions[] = {
            {"t", "s"}, {"x", "m"}, {"v", "m/s"}, {"V", "m³"}, {"U", "V"}, {"n", ""}};
        for (auto [nom, unite] : definitions)
            grandeurs[NouvelleGrandeur(nom)]->setNomUnite(unite);
    }
    void TearDown() override { AngleEnDegre = false; }
    Pelement G(const char *nom) { return CreeGrandeur(grandeurs[IndexNom(nom)]); }
    // The unit of the tree, which is freed.
    TuniteCalc Unite(Pelement arbre)
    {
        TuniteCalc u;
        u.CalcUnite(arbre);
        LibereArbre(arbre);
        return u;
    }
    QString Texte(Pelement arbre)
    {
        TuniteCalc u = Unite(arbre);
        return u.Correct ? u.NomAff(0) : QStringLiteral("erreur");
    }
};
