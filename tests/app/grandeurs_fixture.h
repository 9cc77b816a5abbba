#pragma once
// The started program with a small document of its own in place of the simulation: typed
// quantities, quantities computed from a formula as the memo would make them, pages of
// values, and a spy on the refresh that still lets the main window refresh.
#include "programme_fixture.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/servicesPrincipal.h"

#include <QDialog>

#include <initializer_list>
#include <vector>

// A Variable computed from formule, as the memo makes it: compiled, added and computed on
// every page.
inline CodeGrandeur GrandeurCalculee(const QString &nom, const QString &formule)
{
    auto *g = new Tgrandeur;
    g->init(nom, QString(), formule, Variable);
    int position = 0, longueur = 0;
    EXPECT_TRUE(g->CompileG(position, longueur, 0)) << MessageErreurCompile.toStdString();
    g->fonct.SetDependF();
    const CodeGrandeur c = AjouteGrandeur(g);
    g->indexG = c;
    if (!g->UniteDonnee)
        g->SetUnite();
    RecalculToutesPages();
    return c;
}

class DocumentGrandeurs : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        demarre();
        fenetre->FermeDocument(); // an empty document
        ModeAcquisition = AcqClavier;
        ModifFichier = false;
        garde = std::make_unique<TgardeMajGenerale>([this](TtypeMaj c) {
            codes.push_back(c);
            if (garde && garde->precedent())
                garde->precedent()(c);
        });
    }
    void TearDown() override
    {
        garde.reset();
        FenetreDemarree::TearDown();
    }

    static CodeGrandeur experimentale(const QString &nom, const QString &unite = {},
                                      TgenreGrandeur genre = Variable)
    {
        const CodeGrandeur c = AjouteExperimentale(nom, genre);
        EXPECT_NE(c, grandeurInconnue);
        grandeurs[c]->setNomUnite(unite);
        grandeurs[c]->indexG = c;
        return c;
    }
    // A Variable computed from formule, compiled, added and computed on every page.
    static CodeGrandeur calculee(const QString &nom, const QString &formule) { return GrandeurCalculee(nom, formule); }
    // A new current page whose columns take the values given, in code order.
    static void page(std::initializer_list<std::vector<double>> colonnes)
    {
        NouvellePage();
        Tpage &p = *pages[pageCourante];
        p.SetNmes(int(colonnes.begin()->size()));
        CodeGrandeur c = 0;
        for (const std::vector<double> &colonne : colonnes) {
            for (std::size_t r = 0; r < colonne.size(); ++r)
                (*p.ValeurVar[c])[r] = colonne[r];
            ++c;
        }
        p.affecteVariableP(false);
    }
    static std::vector<double> colonne(int p, CodeGrandeur c)
    {
        const TVecteur &v = *pages[p]->ValeurVar[c];
        return std::vector<double>(v.begin(), v.begin() + pages[p]->nmes());
    }
    // The messages shown and the questions asked, in order.
    std::vector<QString> messages() const
    {
        std::vector<QString> m;
        for (const auto &vu : dialogues->vus)
            m.push_back(vu.message);
        return m;
    }
    // OK through the dialog's own close: true when it closed with OK.
    static bool ok(QDialog &d)
    {
        d.setResult(QDialog::Rejected);
        d.accept();
        return d.result() == QDialog::Accepted;
    }

    std::vector<TtypeMaj> codes;
    std::unique_ptr<TgardeMajGenerale> garde;
};
