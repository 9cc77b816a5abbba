// Deletions of quantities, pages and rows, and their undo.
#include "document/modele/sauvegarde.h"
#include "document_fixture.h"
#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"

namespace {

class Suppressions : public DocumentTest
{
protected:
    // n pages; Variable t = 0..4 and y = 10·page + row on each, with uncertainties;
    // Constante k = page number, uncertainty page/10.
    void PagesDeMesures(int n)
    {
        t = NouvelleGrandeur("t");
        y = NouvelleGrandeur("y");
        k = NouvelleGrandeur("k", Constante);
        for (int numero = 1; numero <= n; ++numero) {
            Tpage &p = NouvellePageTest();
            Remplit(p, t, {0, 1, 2, 3, 4});
            for (int i = 0; i < 5; ++i) {
                (*p.ValeurVar[y])[i] = 10 * numero + i;
                (*p.IncertVar[y])[i] = 0.5 * numero;
            }
            p.ValeurConst[k] = numero;
            p.IncertConst[k] = numero / 10.0;
        }
        pageCourante = 1;
    }
    static std::vector<double> Colonne(const Tpage &p, CodeGrandeur code, bool incert = false)
    {
        const TVecteur &c = incert ? *p.IncertVar[code] : *p.ValeurVar[code];
        return {c.begin(), c.begin() + p.nmes()};
    }
    static Tundo Annule()
    {
        Tundo genre{};
        EXPECT_TRUE(AnnuleSuppression(genre));
        return genre;
    }
    CodeGrandeur t = grandeurInconnue, y = grandeurInconnue, k = grandeurInconnue;
};

TEST_F(Suppressions, TheOnlyPageIsEmptiedWithoutRecord)
{
    PagesDeMesures(1);
    pages[1]->CommentaireP = "essai";
    SupprimePage(1, true);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(pages[1]->nmes(), 0);
    EXPECT_TRUE(pages[1]->CommentaireP.isEmpty());
    EXPECT_TRUE(PileSauvegarde.empty());
    SupprimePage(0, true); // out of range: nothing
    SupprimePage(2, true);
    EXPECT_EQ(NbrePages, 1);
}

TEST_F(Suppressions, DeletingTheCurrentLastPageMakesPage1Current)
{
    PagesDeMesures(3);
    Tpage *premiere = pages[1];
    Tpage *deuxieme = pages[2];
    pageCourante = 3;
    SupprimePage(3, false);
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 1);
    EXPECT_TRUE(PileSauvegarde.empty());
    EXPECT_EQ(grandeurs[y]->valeur, premiere->ValeurVar[y]); // the quantities read page 1
    EXPECT_EQ(grandeurs[k]->valCourante, 1);

    SupprimePage(1, true); // later pages move down and are renumbered
    EXPECT_EQ(pages[1], deuxieme);
    EXPECT_EQ(deuxieme->Numero, 1);
    ASSERT_EQ(PileSauvegarde.size(), 1u);
    EXPECT_EQ(PileSauvegarde.back()->PageSauvee, premiere);

    EXPECT_EQ(Annule(), UsupprPage); // back as the last page, and current
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[2], premiere);
    EXPECT_EQ(premiere->Numero, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(Colonne(*premiere, y), (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(PileSauvegarde.empty());
}

TEST_F(Suppressions, UndoingAVariableOrAConstantRestoresEveryPage)
{
    PagesDeMesures(3);
    NouvelleGrandeur("n", Constante, g_texte);
    for (const auto &[nom, genre] : {std::pair{"y", UsupprVariab}, std::pair{"k", UsupprConst}}) {
        const CodeGrandeur code = IndexNom(nom);
        SupprimeGrandeur(code);
        EXPECT_EQ(NbreGrandeurs, 3);
        EXPECT_EQ(grandeurs[code]->nom, genre == UsupprVariab ? "k" : "n"); // later codes moved down
        ASSERT_EQ(PileSauvegarde.size(), 1u);
        EXPECT_EQ(PileSauvegarde.back()->undo, genre);
        EXPECT_EQ(Annule(), genre);
        const CodeGrandeur c = IndexNom(nom);
        EXPECT_EQ(c, NbreGrandeurs - 1); // back at the end of the table
        for (int numero = 1; numero <= 3; ++numero) {
            const Tpage &p = *pages[numero];
            if (genre == UsupprVariab) {
                EXPECT_EQ(Colonne(p, c), (std::vector<double>{10.0 * numero, 10.0 * numero + 1,
                                                              10.0 * numero + 2, 10.0 * numero + 3,
                                                              10.0 * numero + 4}));
                EXPECT_EQ(Colonne(p, c, true), std::vector<double>(5, 0.5 * numero));
            } else {
                EXPECT_EQ(p.ValeurConst[c], numero);
                EXPECT_DOUBLE_EQ(p.IncertConst[c], numero / 10.0);
            }
        }
    }
    y = IndexNom("y");
    k = IndexNom("k");
    EXPECT_EQ(grandeurs[k]->valCourante, 1); // read from the current page
    EXPECT_EQ(grandeurs[y]->valeur, pages[1]->ValeurVar[y]);
}

TEST_F(Suppressions, UndoingTextQuantities)
{
    PagesDeMesures(2);
    const CodeGrandeur nv = NouvelleGrandeur("nv", Variable, g_texte);
    const CodeGrandeur nc = NouvelleGrandeur("nc", Constante, g_texte);
    ASSERT_EQ(nc, nv + 1);
    for (int numero = 1; numero <= 2; ++numero) {
        for (int i = 0; i < 5; ++i)
            pages[numero]->setTexteVar(nv, i, QStringLiteral("p%1r%2").arg(numero).arg(i));
        pages[numero]->TexteConst[nc] = QStringLiteral("page %1").arg(numero);
    }
    SupprimeGrandeur(nv);
    SupprimeGrandeur(IndexNom("nc")); // nc moved down to nv's code
    ASSERT_EQ(PileSauvegarde.size(), 2u);
    EXPECT_EQ(Annule(), UsupprConstTexte);
    EXPECT_EQ(Annule(), UsupprVariabTexte);
    const CodeGrandeur v = IndexNom("nv");
    const CodeGrandeur c = IndexNom("nc");
    EXPECT_EQ(pages[2]->getTexteVar(v, 3), QStringLiteral("p2r3"));
    EXPECT_EQ(pages[1]->getTexteVar(v, 0), QStringLiteral("p1r0"));
    EXPECT_EQ(pages[2]->TexteConst[c], QStringLiteral("page 2"));
}

TEST_F(Suppressions, AComputedQuantityLeavesNoRecord)
{
    PagesDeMesures(1);
    SupprimeGrandeur(k);
    const CodeGrandeur f = NouvelleGrandeur("f", Variable, g_fonction);
    SupprimeGrandeur(f);
    EXPECT_EQ(IndexNom("f"), grandeurInconnue);
    ASSERT_EQ(PileSauvegarde.size(), 1u);
    EXPECT_EQ(Annule(), UsupprConst); // undo reaches the previous record
    SupprimeGrandeur(100);            // nothing beyond the table
    SupprimeGrandeur(NbreGrandeurs);
    EXPECT_EQ(NbreGrandeurs, 3);
    // An experimental quantity deleted without a record (one a file read made itself).
    SupprimeGrandeur(IndexNom("y"), false);
    EXPECT_EQ(IndexNom("y"), grandeurInconnue);
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_TRUE(PileSauvegarde.empty());
}

TEST_F(Suppressions, RowsComeBackInPlaceAfterSorting)
{
    PagesDeMesures(1);
    const CodeGrandeur nv = NouvelleGrandeur("nv", Variable, g_texte);
    Tpage &p = *pages[1];
    Remplit(p, t, {0, 1, 2, 3, 4, 5, 6, 7});
    for (int i = 0; i < 8; ++i) {
        (*p.ValeurVar[y])[i] = 10 + i;
        (*p.IncertVar[y])[i] = i / 100.0;
        p.setTexteVar(nv, i, QString(QChar(u'a' + i)));
    }
    for (const bool triDonnees : {false, true}) {
        TriDonnees = triDonnees;
        p.SupprimeLignes(3, 5);
        EXPECT_EQ(Colonne(p, y), (std::vector<double>{10, 11, 12, 16, 17}));
        EXPECT_EQ(Annule(), uSupprPoint);
        EXPECT_EQ(p.nmes(), 8);
        if (triDonnees) { // sorting switched off: the rows stay at the end
            EXPECT_EQ(Colonne(p, t), (std::vector<double>{0, 1, 2, 6, 7, 3, 4, 5}));
            EXPECT_EQ(p.getTexteVar(nv, 5), QStringLiteral("d"));
            continue;
        }
        EXPECT_EQ(Colonne(p, t), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(Colonne(p, y), (std::vector<double>{10, 11, 12, 13, 14, 15, 16, 17}));
        EXPECT_DOUBLE_EQ((*p.IncertVar[y])[4], 0.04);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(p.getTexteVar(nv, i), QString(QChar(u'a' + i))); // texts come back too
    }
    TriDonnees = false;
}

// Records find their page by identity: a page restored at the end, or pages moved by a
// deletion, still get back what came from them.
TEST_F(Suppressions, RecordsFollowTheirPageWhenPagesMove)
{
    PagesDeMesures(3);
    Tpage *deuxieme = pages[2];
    Tpage *premiere = pages[1];
    SupprimeGrandeur(y);            // values of every page saved
    deuxieme->SupprimeLignes(0, 1); // rows of page 2
    SupprimePage(1, true);          // page 2 becomes page 1
    EXPECT_EQ(Annule(), UsupprPage); // the old page 1 comes back as page 3
    EXPECT_EQ(pages[3], premiere);
    EXPECT_EQ(Annule(), uSupprPoint);
    EXPECT_EQ(deuxieme->nmes(), 5);
    EXPECT_EQ(premiere->nmes(), 5);
    EXPECT_EQ(Annule(), UsupprVariab);
    const CodeGrandeur v = IndexNom("y");
    EXPECT_EQ(Colonne(*premiere, v), (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_EQ(Colonne(*deuxieme, v), (std::vector<double>{20, 21, 22, 23, 24}));
    EXPECT_EQ(Colonne(*pages[2], v), (std::vector<double>{30, 31, 32, 33, 34}));

    deuxieme->SupprimeLignes(4, 4);
    SupprimePage(1, false); // the page is gone for good: its rows cannot come back
    EXPECT_EQ(Annule(), uSupprPoint);
    EXPECT_TRUE(PileSauvegarde.empty());
}

// While a page is held, quantities may be added or deleted without undo: it comes back
// fitted to the table of the moment, each column under its own name.
TEST_F(Suppressions, ARestoredPageFollowsTheTable)
{
    PagesDeMesures(2);
    const CodeGrandeur f = NouvelleGrandeur("f", Variable, g_fonction);
    const CodeGrandeur w = NouvelleGrandeur("w");
    Remplit(*pages[2], w, {7, 7, 7, 7, 7});
    SupprimePage(2, true);
    SupprimeGrandeur(f);                        // no record; w moves down
    const CodeGrandeur z = NouvelleGrandeur("z"); // only page 1 knows it
    const CodeGrandeur c = NouvelleGrandeur("c", Constante);
    EXPECT_EQ(Annule(), UsupprPage);
    Tpage &p = *pages[2];
    EXPECT_EQ(Colonne(p, IndexNom("w")), std::vector<double>(5, 7));
    EXPECT_EQ(Colonne(p, y), (std::vector<double>{20, 21, 22, 23, 24}));
    EXPECT_EQ(p.ValeurConst[k], 2);
    ASSERT_TRUE(p.ValeurVar[z]);
    EXPECT_TRUE(std::isnan((*p.ValeurVar[z])[0]));
    EXPECT_TRUE(std::isnan(p.ValeurConst[c]));
    EXPECT_FALSE(p.ValeurVar[NbreGrandeurs]); // nothing left beyond the table
}

TEST_F(Suppressions, A33rdPageIsRefusedAndTheRecordKept)
{
    TServiceDialogueScripte dialogues;
    PagesDeMesures(MaxPages);
    Tpage *page = pages[5];
    SupprimePage(5, true);
    NouvellePageTest(); // 32 pages again
    Tundo genre{};
    EXPECT_FALSE(AnnuleSuppression(genre));
    EXPECT_EQ(genre, UsupprPage);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erRestaurePage);
    ASSERT_EQ(PileSauvegarde.size(), 1u);
    EXPECT_EQ(PileSauvegarde.back()->PageSauvee, page);
    SupprimePage(1, false);
    EXPECT_EQ(Annule(), UsupprPage); // now there is room
    EXPECT_EQ(pages[MaxPages], page);
    EXPECT_FALSE(AnnuleSuppression(genre)); // empty stack
}

TEST_F(Suppressions, RowCountOfARecord)
{
    Tsauvegarde S;
    S.NbreGrandeursSauvees = 40; // every slot grows, not only 32 of them
    S.SetNombre(1500);
    EXPECT_EQ(S.nbre(), 1500);
    EXPECT_EQ(S.NbreMax, 2048);
    EXPECT_EQ(S.ValeurVect[40].size(), 2050u);
    S.SetNombre(NmesMaxAbsolu + 1);
    EXPECT_EQ(S.nbre(), 1500);
    EXPECT_EQ(S.NbreMax, 2048);
    S.GrandeurSauvee = new Tgrandeur; // freed with the record
}

// Restored rows and restored Variables are computed again: d = 2·y on the rows that came
// back, on every page.
TEST_F(Suppressions, WhatComesBackIsComputedAgain)
{
    PagesDeMesures(2);
    auto *g = new Tgrandeur;
    g->init("d", QString(), QString(), Variable);
    g->fonct.genreC = g_fonction;
    g->fonct.calcul = CreeOperateur(u'*', CreeNombre(2), CreeGrandeur(grandeurs[y]));
    g->fonct.depend.set(y);
    const CodeGrandeur d = AjouteGrandeur(g);
    for (int numero = 1; numero <= 2; ++numero)
        pages[numero]->RecalculP();
    Tpage &p = *pages[1];
    p.SupprimeLignes(1, 2);
    EXPECT_EQ(Annule(), uSupprPoint);
    EXPECT_EQ(Colonne(p, d), (std::vector<double>{20, 22, 24, 26, 28}));
    EXPECT_EQ(grandeurs[y]->valeur, p.ValeurVar[y]); // the current page is loaded back

    SupprimeGrandeur(y);
    for (int numero = 1; numero <= 2; ++numero)
        std::fill(pages[numero]->ValeurVar[IndexNom("d")]->begin(),
                  pages[numero]->ValeurVar[IndexNom("d")]->end(), NaN);
    EXPECT_EQ(Annule(), UsupprVariab);
    EXPECT_EQ(Colonne(*pages[2], IndexNom("d")), (std::vector<double>{40, 42, 44, 46, 48}));
}

TEST_F(Suppressions, DeletingAQuantityKeepsItsPageDataInTheRecord)
{
    Tpage *p = &NouvellePageTest();
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur k = NouvelleGrandeur("k", Constante);
    const CodeGrandeur n = NouvelleGrandeur("n", Constante, g_texte);
    Remplit(*p, t, {1, 2});
    p->ValeurConst[k] = 3;
    p->IncertConst[k] = 0.3;
    p->TexteConst[n] = "texte";
    Tsauvegarde S;
    S.undo = UsupprConst;
    S.SauvePage(*p, k);
    p->SupprimeGrandeurP(k);
    EXPECT_EQ(S.ValeurUnique[1], 3);
    EXPECT_EQ(S.IncertUnique[1], 0.3);
    EXPECT_EQ(p->TexteConst[k], QStringLiteral("texte")); // later codes moved down
    Tsauvegarde T;
    T.undo = UsupprVariab;
    T.SauvePage(*p, t);
    p->SupprimeGrandeurP(t);
    EXPECT_EQ(T.ValeurVect[1], (TVecteur{1, 2}));
    EXPECT_FALSE(p->ValeurVar[0]);
}

} // namespace
