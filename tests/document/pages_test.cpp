// Pages: capacity and rows, deletions with their undo record, sorting, loading into the
// quantities, two-variable statistics, parameter texts, Fourier window and fit intervals.
#include "document/formules/affichage.h"
#include "document/formules/evalue.h"
#include "document/modele/sauvegarde.h"
#include "document_fixture.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"
#include "numerics/statcalc.h"

#include <random>

namespace {

class Pages : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        p = &NouvellePageTest();
    }
    std::vector<double> Colonne(CodeGrandeur code, const PVecteur &v = {}) const
    {
        const PVecteur &c = v ? v : p->ValeurVar[code];
        return {c->begin(), c->begin() + p->nmes()};
    }
    Tpage *p = nullptr;
};

bool EstNaN(double x) { return std::isnan(x); }

TEST_F(Pages, CapacityGrowsInPowersOfTwoAndNewRowsReadNaN)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    NouvelleGrandeur("k", Constante);
    (*p->ValeurVar[t])[1024] = 5; // the extra entry of the first capacity
    EXPECT_EQ(p->SetNmes(1025), 1025);
    EXPECT_EQ(p->NmesMax, 2048);
    EXPECT_EQ(p->ValeurVar[t]->size(), 2049u);
    EXPECT_EQ(p->IncertVar[t]->size(), 2049u);
    EXPECT_EQ(p->FPointActif.size(), 2049u);
    EXPECT_EQ(p->Theorique(1).size(), 2049u);
    EXPECT_TRUE(p->changeAdresse);
    EXPECT_TRUE(std::all_of(p->ValeurVar[t]->begin() + 1025, p->ValeurVar[t]->end(), EstNaN));
    EXPECT_TRUE(std::all_of(p->FPointActif.begin(), p->FPointActif.end(), [](bool b) { return b; }));
    EXPECT_EQ(grandeurs[t]->valeur, p->ValeurVar[t]); // readers keep their column

    EXPECT_EQ(p->SetNmes(200000), 131072);
    EXPECT_EQ(p->nmes(), 131072);
    EXPECT_EQ(p->NmesMax, 131072);
    EXPECT_EQ(p->ValeurVar[t]->size(), 131073u);

    EXPECT_EQ(p->SetNmes(0), 0);
    EXPECT_EQ(p->NmesMax, 131072); // setting 0 rows keeps capacity and columns
    EXPECT_EQ(p->ValeurVar[t]->size(), 131073u);
}

// A Variable's uncertainty column takes memory only from its first write: until then it
// reads NaN everywhere, grows with the page, and the quantity loaded from the page shares it,
// so that a write through either is seen by the other.
TEST_F(Pages, UncertaintyColumnTakesMemoryFromItsFirstWrite)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    p->SetNmes(3000);
    const ColonneIncert &u = p->IncertVar[t];
    ASSERT_TRUE(u);
    EXPECT_FALSE(u.enMemoire());
    EXPECT_EQ(u.taille(), 4097u);
    EXPECT_TRUE(std::isnan(u.valeur(5)));
    EXPECT_TRUE(std::ranges::all_of(u.lignes(), EstNaN));
    EXPECT_FALSE(p->isIncertitudeDefinie(t));
    p->affecteVariableP(false);
    affecteLigne(5);
    EXPECT_TRUE(std::isnan(grandeurs[t]->IncertCourante));
    p->SetNmes(2); // rows cut: still nothing in memory
    EXPECT_FALSE(u.enMemoire());

    (*grandeurs[t]->ValIncert)[1] = 0.5; // written through the quantity
    ASSERT_TRUE(u.enMemoire());
    EXPECT_EQ(u->size(), 4097u);
    EXPECT_EQ(u.valeur(1), 0.5);
    EXPECT_TRUE(std::isnan(u.valeur(0)));
    p->SetNmes(5000);
    EXPECT_EQ(u->size(), 8193u);
    EXPECT_EQ(grandeurs[t]->ValIncert.valeur(1), 0.5);
    EXPECT_TRUE(std::isnan(grandeurs[t]->ValIncert.valeur(8000)));
}

// A page without models holds no model column: the first use makes it, NaN, as long as the
// other columns, and it grows with them.
TEST_F(Pages, ModelColumnsAreMadeByTheirFirstUse)
{
    EXPECT_FALSE(p->ValeurTheorique[2]);
    EXPECT_EQ(p->Theorique(2).size(), std::size_t(p->NmesMax + 1));
    EXPECT_TRUE(std::all_of(p->Theorique(2).begin(), p->Theorique(2).end(), EstNaN));
    p->Theorique(2)[3] = 1.5;
    p->SetNmes(5000);
    EXPECT_EQ(p->Theorique(2).size(), 8193u);
    EXPECT_EQ(p->Theorique(2)[3], 1.5);
    EXPECT_FALSE(p->ValeurTheorique[1]);
}

TEST_F(Pages, RowsDroppedByTheCountReadNaNWhenTheyComeBack)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    Remplit(*p, t, {1, 2, 3, 4});
    p->SetNmes(2);
    p->SetNmes(4);
    EXPECT_TRUE(std::isnan((*p->ValeurVar[t])[2]));
    EXPECT_TRUE(std::isnan((*p->ValeurVar[t])[3]));
    EXPECT_EQ((*p->ValeurVar[t])[1], 2);
}

TEST_F(Pages, SmoothedAndFourierColumns)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    p->GenereLisseP(t);
    EXPECT_NE(p->ValeurLisse[t], p->ValeurVar[t]);
    EXPECT_EQ(p->ValeurLisse[t]->size(), 1025u);
    p->NewFourierP(t);
    EXPECT_EQ(grandeurs[t]->valeurA, p->FFTampl[t]);
    p->SetNmes(2000); // growth drops the own smoothed column
    EXPECT_EQ(p->ValeurLisse[t], p->ValeurVar[t]);
    EXPECT_EQ(p->FFTreel[t]->size(), 2049u);
    p->LibereFourierP(t);
    EXPECT_FALSE(p->FFTreel[t] || p->FFTimag[t] || p->FFTampl[t] || p->FenetreFourier[t]);
}

TEST_F(Pages, TextsOfRows)
{
    const CodeGrandeur n = NouvelleGrandeur("n", Variable, g_texte);
    EXPECT_EQ(p->getTexteVar(n, 0), QString());
    p->setTexteVar(n, 3, "d");
    EXPECT_EQ(p->FTexteVar[n]->size(), 4);
    EXPECT_EQ(p->getTexteVar(n, 3), QStringLiteral("d"));
    EXPECT_EQ(p->getTexteVar(n, 2), QString());
    EXPECT_EQ(p->getTexteVar(n, 9), QString());
}

TEST_F(Pages, SpareRowsStandForPages)
{
    NouvellePageTest().Active = false; // page 2
    EXPECT_TRUE(pages[0]->getPointActif(0));
    EXPECT_FALSE(pages[0]->getPointActif(1));
    EXPECT_TRUE(pages[0]->getPointActif(2)); // beyond the last page
    p->SetNmes(3);
    p->setPointActif(1, false);
    EXPECT_FALSE(p->getPointActif(1));
    EXPECT_TRUE(p->getPointActif(2));
}

TEST_F(Pages, DeletingRowsIsOnePassWithAnUndoRecord)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur y = NouvelleGrandeur("y");
    const CodeGrandeur n = NouvelleGrandeur("n", Variable, g_texte);
    Remplit(*p, t, {0, 1, 2, 3, 4, 5, 6, 7});
    Remplit(*p, y, {10, 11, 12, 13, 14, 15, 16, 17});
    for (int i = 0; i < 8; ++i) {
        (*p->IncertVar[t])[i] = 0.1 * i;
        p->setTexteVar(n, i, QString(QChar(u'a' + i)));
    }
    p->setPointActif(6, false);
    // S = SOMME(y), a column-wide quantity, not yet computed.
    auto *somme = new Tgrandeur;
    somme->init("S", QString(), QString(), ConstanteGlb);
    somme->fonct.genreC = g_fonction;
    somme->fonct.calcul = CreeFonctionGlb(CodeFonctionGlb::Somme, CreeGrandeur(grandeurs[y]),
                                          nullptr, nullptr, nullptr, nullptr);
    const CodeGrandeur s = AjouteGrandeur(somme);
    p->SupprimeLignes(5, 2);
    EXPECT_EQ(p->nmes(), 4);
    EXPECT_EQ(grandeurs[s]->valCourante, 54); // the column-wide quantities are computed again
    EXPECT_EQ(Colonne(t), (std::vector<double>{0, 1, 6, 7}));
    EXPECT_EQ(Colonne(y), (std::vector<double>{10, 11, 16, 17}));
    EXPECT_DOUBLE_EQ((*p->IncertVar[t])[2], 0.6);
    EXPECT_EQ(p->getTexteVar(n, 2), QStringLiteral("g"));
    EXPECT_EQ(p->FTexteVar[n]->size(), 8); // the list keeps its length
    EXPECT_FALSE(p->getPointActif(2));     // the mark went with its row
    for (int i = 4; i < 8; ++i) {
        EXPECT_TRUE(std::isnan((*p->ValeurVar[t])[i]));
        EXPECT_TRUE(std::isnan((*p->IncertVar[t])[i]));
    }

    ASSERT_EQ(PileSauvegarde.size(), 1u);
    const Tsauvegarde &S = *PileSauvegarde.back();
    EXPECT_EQ(S.undo, uSupprPoint);
    EXPECT_EQ(S.nbre(), 4);
    EXPECT_EQ(S.NumeroPage, 1);
    EXPECT_EQ(S.NbreGrandeursSauvees, 3); // the text Variable too
    EXPECT_EQ(S.SauveTexte[3], (QStringList{"c", "d", "e", "f"}));
    EXPECT_EQ(S.nomData[1], QStringLiteral("t"));
    EXPECT_EQ(S.nomData[2], QStringLiteral("y"));
    EXPECT_EQ(S.ValeurVect[2][0], 12);
    EXPECT_EQ(S.ValeurVect[2][3], 15);
    EXPECT_DOUBLE_EQ(S.IncertVect[1][3], 0.5);

    p->SupprimeLignes(-1, 2); // a negative bound does nothing
    p->SupprimeLignes(9, 12); // rows beyond the page neither
    EXPECT_EQ(p->nmes(), 4);
    EXPECT_EQ(PileSauvegarde.size(), 1u);
    p->SupprimeLignes(3, 10); // cut to the last row
    EXPECT_EQ(p->nmes(), 3);
}

TEST_F(Pages, SortingCarriesEveryColumnAndStopsAtNaN)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur n = NouvelleGrandeur("n", Variable, g_texte);
    Remplit(*p, t, {3, 1, NaN, 2});
    for (int i = 0; i < 4; ++i) {
        (*p->IncertVar[t])[i] = i;
        p->setTexteVar(n, i, QString::number(i));
    }
    p->setPointActif(1, false);
    EXPECT_FALSE(p->Tri()); // not asked for
    p->TriAfaire = true;
    EXPECT_TRUE(p->Tri());
    const auto c = Colonne(t);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 3);
    EXPECT_TRUE(std::isnan(c[2]));
    EXPECT_EQ(c[3], 2);
    EXPECT_EQ(Colonne(t, p->IncertVar[t]), (std::vector<double>{1, 0, 2, 3}));
    EXPECT_EQ(p->getTexteVar(n, 0), QStringLiteral("1"));
    EXPECT_EQ(p->getTexteVar(n, 1), QStringLiteral("0"));
    EXPECT_FALSE(p->getPointActif(0));
    EXPECT_FALSE(p->TriAfaire);

    Remplit(*p, t, {3, 1, 2});
    p->SetNmes(3);
    p->TriAfaire = true;
    TriDonnees = true; // the user stopped sorting
    EXPECT_FALSE(p->Tri());
    TriDonnees = false;
    EXPECT_TRUE(p->Tri());
    EXPECT_EQ(Colonne(t), (std::vector<double>{1, 2, 3}));
    p->TriAfaire = true;
    EXPECT_FALSE(p->Tri()); // already in order
}

TEST_F(Pages, SortingALongColumnMatchesAStableSort)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur y = NouvelleGrandeur("y");
    const int n = 5000;
    p->SetNmes(n);
    std::vector<std::pair<double, double>> attendu;
    for (int i = 0; i < n; ++i) {
        const double cle = double((i * 7919) % 1000); // with repeated keys
        (*p->ValeurVar[t])[i] = cle;
        (*p->ValeurVar[y])[i] = i;
        attendu.emplace_back(cle, i);
    }
    p->TriAfaire = true;
    EXPECT_TRUE(p->Tri());
    std::sort(attendu.begin(), attendu.end(), [](auto a, auto b) { return a.first < b.first; });
    for (int i = 1; i < n; ++i)
        ASSERT_LE((*p->ValeurVar[t])[i - 1], (*p->ValeurVar[t])[i]);
    for (int i = 0; i < n; ++i) // each row kept its own value of y
        ASSERT_EQ(double((int((*p->ValeurVar[y])[i]) * 7919) % 1000), (*p->ValeurVar[t])[i]);
}

TEST_F(Pages, ErasingARectangleAsksFirstAndCompactsEverything)
{
    const CodeGrandeur x = NouvelleGrandeur("x");
    const CodeGrandeur y = NouvelleGrandeur("y");
    const CodeGrandeur n = NouvelleGrandeur("n", Variable, g_texte);
    Remplit(*p, x, {0, 1, 2, 3, 4});
    Remplit(*p, y, {0, 10, 20, 30, 40});
    for (int i = 0; i < 5; ++i) {
        (*p->IncertVar[y])[i] = i;
        p->setTexteVar(n, i, QString::number(i));
    }
    p->setPointActif(4, false);

    TServiceDialogueScripte dialogues;
    dialogues.reponses = {TreponseDialogue::Non, TreponseDialogue::Oui, TreponseDialogue::Oui};
    EXPECT_FALSE(p->EffacePage(0.5, 5, 3.5, 35, x, y)); // declined: nothing changes
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Question_);
    EXPECT_EQ(dialogues.vus[0].message, QStringLiteral("Suppression des données sélectionnées"));
    EXPECT_EQ(p->nmes(), 5);
    EXPECT_TRUE(PileSauvegarde.empty());

    // corners in either order; x = 1 and 2 lie strictly inside, 3 is on the edge in y
    EXPECT_TRUE(p->EffacePage(3.5, 30, 0.5, 5, x, y));
    EXPECT_EQ(Colonne(x), (std::vector<double>{0, 3, 4}));
    EXPECT_EQ(Colonne(y), (std::vector<double>{0, 30, 40}));
    EXPECT_EQ(Colonne(y, p->IncertVar[y]), (std::vector<double>{0, 3, 4}));
    EXPECT_EQ(p->getTexteVar(n, 1), QStringLiteral("3"));
    EXPECT_FALSE(p->getPointActif(2));
    EXPECT_TRUE(p->getPointActif(4));
    EXPECT_TRUE(std::isnan((*p->ValeurVar[x])[3]));
    ASSERT_EQ(PileSauvegarde.size(), 1u);
    EXPECT_EQ(PileSauvegarde.back()->nbre(), 2);
    EXPECT_EQ(PileSauvegarde.back()->ValeurVect[2][1], 20);
    EXPECT_FALSE(p->EffacePage(10, 10, 20, 20, x, y)); // nothing inside
}

TEST_F(Pages, LoadingIntoTheQuantities)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur k = NouvelleGrandeur("k", Constante);
    Tpage &p2 = NouvellePageTest();
    Remplit(p2, t, {1, 2, 3});
    p2.ValeurConst[k] = 4;
    p2.IncertConst[k] = 0.1;
    p2.NbreFFT = 2;
    NbreParam = 2;
    p2.ValeurParam[1] = 5;
    p2.incertParam[1] = 0.5;
    p2.ValeurParam[2] = 4;
    ParamInverse[2] = true;
    MessageErreurCalcul = "ancienne erreur";
    p->affecteConstParam();
    p->affecteVariableP(false);
    EXPECT_EQ(grandeurs[t]->valeur, p->ValeurVar[t]);
    p2.GenereLisseP(t);
    p2.affecteConstParam();
    p2.affecteVariableP(true);
    EXPECT_EQ(grandeurs[t]->valeur, p2.ValeurLisse[t]);
    EXPECT_EQ(grandeurs[t]->ValIncert, p2.IncertVar[t]);
    EXPECT_EQ(NmesCourant, 3);
    EXPECT_EQ(NbreFFTCourant, 2);
    EXPECT_EQ(grandeurs[k]->valCourante, 4);
    EXPECT_EQ(grandeurs[k]->IncertCourante, 0.1);
    EXPECT_EQ(Parametres[1]->valCourante, 5);
    EXPECT_EQ(Parametres[1]->IncertCourante, 0.5);
    EXPECT_EQ(Parametres[2]->valCourante, 0.25); // fitted through its inverse
    EXPECT_TRUE(MessageErreurCalcul.isEmpty());

    EXPECT_EQ(p2.ValeurParametre(k), 4);
    EXPECT_EQ(p2.PrecisionParametre(k), 0.1);
    EXPECT_EQ(p2.ValeurParametre(101), 5);
    p2.EcartTypeParam[1] = 0.2;
    EXPECT_EQ(p2.PrecisionParametre(101), 0.2);
    EXPECT_TRUE(std::isnan(p2.ValeurParametre(122)));
}

TEST_F(Pages, UncertaintiesDefined)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur k = NouvelleGrandeur("k", Constante);
    const CodeGrandeur f = NouvelleGrandeur("f", ConstanteGlb, g_fonction);
    EXPECT_TRUE(p->isIncertitudeDefinie(t)); // an empty page
    Remplit(*p, t, {1, 2});
    (*p->IncertVar[t])[0] = 0.1;
    EXPECT_FALSE(p->isIncertitudeDefinie(t));
    (*p->IncertVar[t])[1] = 0.1;
    EXPECT_TRUE(p->isIncertitudeDefinie(t));
    EXPECT_FALSE(p->isIncertitudeDefinie(k));
    grandeurs[k]->IncertCalc.expression = "0.1";
    EXPECT_TRUE(p->isIncertitudeDefinie(k));
    EXPECT_FALSE(p->isIncertitudeDefinie(f));
}

TEST_F(Pages, Titles)
{
    p->CommentaireP = "essai";
    EXPECT_EQ(p->TitrePage(), QStringLiteral("essai"));
    Tpage &p2 = NouvellePageTest();
    EXPECT_EQ(p2.TitrePage(), QStringLiteral("N°2 "));
}

// Each page owns its two-variable statistics: a line through (1, 2), (2, 4), (3, 6) of the
// page's columns has slope 2, intercept 0, correlation 1 and no residual.
TEST_F(Pages, OwnsItsTwoVariableStatistics)
{
    ASSERT_NE(p->Stat2, nullptr);
    Tpage &p2 = NouvellePageTest();
    ASSERT_NE(p2.Stat2, nullptr);
    EXPECT_NE(p2.Stat2.get(), p->Stat2.get());
    p->Stat2->Init({1, 2, 3}, {2, 4, 6}, 0, 2);
    EXPECT_DOUBLE_EQ(p->Stat2->penteY, 2);
    EXPECT_NEAR(p->Stat2->Y0, 0, 1e-15);
    EXPECT_DOUBLE_EQ(p->Stat2->Fcorrelation, 1);
    EXPECT_EQ(p->Stat2->SSE, 0);
    EXPECT_EQ(p2.Stat2->Nbre, 0); // the other page's statistics are its own
}

TEST_F(Pages, ParameterTexts)
{
    NbreParam = 1;
    Parametres[1]->nom = "a";
    p->ValeurParam[1] = 1.2345678;
    p->incertParam[1] = NaN;
    // never fitted: 7 digits and no uncertainty, without a logarithm of NaN
    EXPECT_EQ(p->ParamEtPrec(1, true), QStringLiteral("a=(1,234568 ?""?) "));
    EXPECT_EQ(p->ParamEtPrec(1, false), QStringLiteral("a=(1,234568) "));
    EXPECT_EQ(p->ParamNum(1), QStringLiteral("1,234568"));
    p->ValeurParam[1] = 0;
    EXPECT_EQ(p->ParamNum(1), QStringLiteral("0,000000"));
    EXPECT_EQ(p->ParamEtPrec(2, true), QString());

    p->ParamAjustes = true;
    p->ValeurParam[1] = 1.23456;
    p->incertParam[1] = 0.012;
    EXPECT_EQ(p->ParamNum(1), QStringLiteral("1,23"));
    EXPECT_EQ(p->ParamEtPrec(1, true), QStringLiteral("a=(1,235 ±0,012) "));
    p->ValeurParam[1] = 1.23456e7;
    p->incertParam[1] = 4.5e6; // u/10 < |v|: usable, 2 digits by the rule, at least 3
    EXPECT_EQ(p->ParamNum(1), QStringLiteral("12,3·10⁶"));
    // n = Floor(Log10 0.00123 − Floor(Log10 1e-5)) = 2, at least 3; e = −3; w = −1.23: two
    // decimals (a negative w takes none fewer).
    p->ValeurParam[1] = -0.00123;
    p->incertParam[1] = 1e-5;
    EXPECT_EQ(p->ParamNum(1), QStringLiteral("-1,23·10⁻³"));
    EXPECT_EQ(p->ParamNum(2), QString()); // beyond NbreParam
    p->ValeurParam[1] = 12345.6;
    p->incertParam[1] = 12; // one more digit for an uncertainty starting with 1
    Parametres[1]->setNomUnite("m");
    EXPECT_EQ(p->ParamEtPrec(1, true), QStringLiteral("a=(12,346 ±0,012) km"));
    Parametres[1]->Correct = false;
    EXPECT_EQ(p->ParamEtPrec(1, true), QStringLiteral("a=(12,346 ±0,012)10³ S.I."));
    Parametres[1]->setNomUnite("");
    p->ValeurParam[1] = -4567.8;
    p->incertParam[1] = 1e-3;
    EXPECT_EQ(p->ParamEtPrec(1, true), QStringLiteral("a=(-4,5678000 ±0,0000010) 10³ "));
}

// A result keeps at most two significant digits of its uncertainty, and its value the same
// decimals, even when the uncertainty is larger than the value; exact data show ±0.
TEST_F(Pages, AResultKeepsTwoDigitsOfItsUncertainty)
{
    NbreParam = 1;
    p->ParamAjustes = true;
    const struct
    {
        const char *nom, *unite;
        double v, u;
        const char *texte;
    } cas[] = {
        {"b", "m", 46.7e-3, 0.42, "b=(47 ±420) mm"},
        {"v0", "m/s", -30.7e-3, 69e-3, "v0=(-31 ±69) mm/s"},
        {"a", "", 2.5, 0, "a=(2,500000 ±0) "},
        {"a", "", 2.5, 1e-9, "a=(2,500000 ±0) "},
        {"a", "", 1.23456, 0.012, "a=(1,235 ±0,012) "},
        {"a", "", 9.814, 0.0027, "a=(9,8140 ±0,0027) "},
        // A unit with a power of ten of its own: the value's goes into its prefix.
        {"k", "10^-7 W", 22800, 4500, "k=(2,28 ±0,45) mW"},
        {"k", "10⁻⁷ W", 22800, 0, "k=(2,280000 ±0) mW"},
    };
    for (const auto &c : cas) {
        Parametres[1]->nom = QString::fromUtf8(c.nom);
        Parametres[1]->setNomUnite(QString::fromUtf8(c.unite));
        p->ValeurParam[1] = c.v;
        p->incertParam[1] = c.u;
        EXPECT_EQ(p->ParamEtPrec(1, true), QString::fromUtf8(c.texte)) << c.texte;
    }
    // The same, computed from grams and centimetres (10⁻⁷ W): never 10⁻⁴ W.
    Tgrandeur &k = *Parametres[1];
    k.setNomUnite(QString());
    k.Dimension = {2, 1, -3, 0, 0, 0, 0};
    k.puissance = -7;
    p->ValeurParam[1] = 22800;
    p->incertParam[1] = 4500;
    EXPECT_EQ(p->ParamEtPrec(1, true), QStringLiteral("k=(2,28 ±0,45) mW"));
    ModeLatex = true;
    EXPECT_EQ(p->ParamEtPrec(1, true), QStringLiteral("$k$=(2,28 $\\pm$0,45) \\si{\\milli W}"));
    ModeLatex = false;
}

// Over values and uncertainties of every size: the value and the uncertainty shown with the
// same decimals, the uncertainty to two significant digits at most, each the number rounded.
TEST_F(Pages, EveryResultReadsBackToItsValueAndUncertainty)
{
    NbreParam = 1;
    p->ParamAjustes = true;
    Parametres[1]->nom = QStringLiteral("a");
    Parametres[1]->setNomUnite(QStringLiteral("m"));
    std::mt19937 alea(11);
    std::uniform_real_distribution<double> decade(-7, 7), rapport(-0.9, 6), signe(-1, 1);
    for (int i = 0; i < 400; ++i) {
        const double u = std::pow(10.0, decade(alea));
        const double v = std::copysign(u * std::pow(10.0, rapport(alea)), signe(alea));
        p->ValeurParam[1] = v;
        p->incertParam[1] = u;
        const QString texte = p->ParamEtPrec(1, true);
        SCOPED_TRACE(texte.toStdString());
        const qsizetype ouvre = texte.indexOf(u'('), ferme = texte.indexOf(u')');
        const QStringList parties = texte.mid(ouvre + 1, ferme - ouvre - 1).split(QStringLiteral(" ±"));
        ASSERT_EQ(parties.size(), 2);
        const auto decimales = [](const QString &t) {
            const qsizetype virgule = t.indexOf(u',');
            return virgule < 0 ? 0 : int(t.size() - virgule - 1);
        };
        const int d = decimales(parties[1]);
        EXPECT_EQ(decimales(parties[0]), d);
        const double us = QString(parties[1]).replace(u',', u'.').toDouble();
        ASSERT_GT(us, 0);
        EXPECT_LE(d, std::max(0, 1 - int(std::floor(std::log10(us) + 1e-9))));
        // The prefix of the unit gives the power of ten of both numbers.
        const int e = ExposantIngenieur(v).value_or(0);
        const double pas = std::pow(10.0, -d) / 2 * (1 + 1e-9);
        EXPECT_LE(std::abs(us - u / std::pow(10.0, e)), std::max(pas, 0.5));
        EXPECT_LE(std::abs(QString(parties[0]).replace(u',', u'.').toDouble() - v / std::pow(10.0, e)), pas);
    }
}

TEST_F(Pages, FourierWindowOfThePage)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    Remplit(*p, t, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    p->AffecteNbreFFT();
    EXPECT_EQ(p->debutFFT, 0);
    EXPECT_EQ(p->finFFT, 9);
    EXPECT_TRUE(p->AllDataFFT);
    EXPECT_EQ(p->NbreFFT, 8);
    EXPECT_DOUBLE_EQ(p->PeriodeFFT, 1.0);
    EXPECT_DOUBLE_EQ((*grandeurs[cFrequence]->valeur)[3], 3.0);
    p->SetNmes(1);
    EXPECT_NO_THROW(p->AffecteNbreFFT());
    EXPECT_EQ(p->NbreFFT, 1);
}

TEST_F(Pages, FitIntervalsSkipMissingValues)
{
    const CodeGrandeur x = NouvelleGrandeur("x");
    const CodeGrandeur y = NouvelleGrandeur("y");
    Remplit(*p, x, {0, 1, 2, 3, 4, 5, 6, 7});
    Remplit(*p, y, {NaN, NaN, NaN, 3, 4, 5, NaN, 7});
    NbreModele = 1;
    Modeles[1]->indexX = x;
    Modeles[1]->indexY = y;
    (*p->ValeurVar[x])[7] = NaN;
    p->VerifIntervalles();
    EXPECT_EQ(p->Debut[1], 3);
    EXPECT_EQ(p->Fin[1], 6); // y is a number at 7, x is not: the end goes back once
    EXPECT_EQ(p->Debut[2], 0);
    EXPECT_EQ(p->Fin[2], 7);

    p->Debut[3] = 6;
    p->Fin[3] = 2;
    p->VerifIntervalles();
    EXPECT_EQ(p->Debut[3], 2);
    EXPECT_EQ(p->Fin[3], 6);

    p->ResetDebutFin(1);
    EXPECT_EQ(p->Debut[1], 3);
    EXPECT_EQ(p->Fin[1], 5);

    p->SetNmes(0); // an empty page keeps an empty interval
    p->VerifIntervalles();
    EXPECT_EQ(p->Debut[1], 0);
    EXPECT_EQ(p->Fin[1], -1);
}

TEST_F(Pages, ResetEmptiesThePageButKeepsItsStorage)
{
    const CodeGrandeur t = NouvelleGrandeur("t");
    p->SetNmes(3000);
    p->ValeurParam[4] = 2;
    p->ParamAjustes = true;
    p->TexteResultatModele << "r";
    p->ResetP();
    EXPECT_EQ(p->nmes(), 0);
    EXPECT_EQ(p->NmesMax, 4096);
    EXPECT_TRUE(p->ValeurVar[t]);
    EXPECT_TRUE(std::isnan(p->ValeurParam[4]));
    EXPECT_FALSE(p->ParamAjustes);
    EXPECT_TRUE(p->TexteResultatModele.isEmpty());
    EXPECT_EQ(p->Fin[2], -1);
}

TEST_F(Pages, SortQuantityAndFrequencyUnit)
{
    const CodeGrandeur x = NouvelleGrandeur("x");
    const CodeGrandeur t = NouvelleGrandeur("t");
    grandeurs[t]->setNomUnite("s");
    nomGrandeurTri = "t";
    AffecteGrandeurTri();
    EXPECT_EQ(indexTri, t);
    EXPECT_FALSE(grandeurs[cFrequence]->UniteDonnee);
    EXPECT_EQ(grandeurs[cFrequence]->Dimension[2], -1);
    nomGrandeurTri = "inconnue";
    AffecteGrandeurTri();
    EXPECT_EQ(indexTri, x);
    EXPECT_TRUE(nomGrandeurTri.isEmpty());
    nomGrandeurTri = "i"; // the row index is no column to sort on
    AffecteGrandeurTri();
    EXPECT_EQ(indexTri, 0);
}

} // namespace

// A parameter's result line and the parameter grid write its value alike: the same power of
// ten, the same unit, which takes no prefix where none reads (hours, minutes, °C/min).
TEST_F(Pages, ResultLinesAndTheGridWriteUnitsAsTheyAre)
{
    NbreParam = 1;
    p->ParamAjustes = true;
    const struct
    {
        const char *nom, *unite;
        double v, u;
        const char *ligne, *grille;
        int exposant;
    } cas[] = {
        {"tau", "h", 0.167, 0.003, "tau=(0,167 ±0,003) h", "0,167 h", 0},
        {"tau", "min", 10.02, 0.2, "tau=(10,02 ±0,20) min", "10,0 min", 0},
        {"a", "°C/min", -1.68, 0.24, "a=(-1,68 ±0,24) °C/min", "-1,68 °C/min", 0},
        {"a", "°C/h", -0.00168, 0.00024, "a=(-0,00168 ±0,00024) °C/h", "-0,00168 °C/h", 0},
        {"t0", "an", 2500, 30, "t0=(2500 ±30) an", "2,50·10³ an", 0},
        {"phi", "°", 0.0012, 0.0001, "phi=(0,00120 ±0,00010) °", "0,00120 °", 0},
        {"k", "10^-7 W", 22800, 4500, "k=(2,28 ±0,45) mW", "2,28 mW", 4},
        {"L", "lm", 0.00123, 0.0001, "L=(1,23 ±0,10) mlm", "1,23 mlm", -3},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.ligne);
        Parametres[1]->nom = QString::fromUtf8(c.nom);
        Parametres[1]->setNomUnite(QString::fromUtf8(c.unite));
        p->ValeurParam[1] = c.v;
        p->incertParam[1] = c.u;
        EXPECT_EQ(p->ParamEtPrec(1, true), QString::fromUtf8(c.ligne));
        int exposant = 99;
        EXPECT_EQ(p->ParamEtUnite(1, exposant), QString::fromUtf8(c.grille));
        EXPECT_EQ(exposant, c.exposant);
    }
    Parametres[1]->setNomUnite(QString());
    int exposant = 99;
    p->ValeurParam[1] = 22800;
    EXPECT_EQ(p->ParamEtUnite(1, exposant), QStringLiteral("2,28·10⁴"));
    EXPECT_EQ(exposant, 0);
}
