// The native file: a document with every section and sub-section the writer knows, written,
// read and written again, gives the same bytes (the file is also kept in the fixtures, so that
// a change of the format shows); and what a failed read puts back.
#include "document/reglagesAjustement.h"
#include "documentFichier.h"

#include "files/mesfileWin.h"
#include "files/reglagesfichier.h"
#include "numerics/fmath.h"
#include "numerics/ligneswin.h"
#include "numerics/statcalc.h"

#include <memory>
#include <vector>

namespace {

// A settings owner that keeps its sub-sections as lines.
struct Proprietaire
{
    // Each sub-section is kept as a header starting with '&' followed by its lines. For example,
    // "&2 X" is followed by t and x, and "&1 OPTIONS" by 3. The reader below rebuilds the same
    // list from the file, which ReadDocumentHoldsEveryValue compares as a whole.
    QStringList lignes;
    // The writer and the reader both capture this. The owner must therefore outlive the guard that
    // holds the section. The fixture declares its guards after the owners, so the guards are
    // destroyed first.
    TsectionReglages section()
    {
        return {{},
                [this] {
                    for (const QString &l : lignes)
                        EcritLigneWin(l);
                },
                [this] {
                    // Clearing first means a read replaces the lines instead of adding to the ones
                    // set in SetUp or by an earlier read.
                    lignes.clear();
                    // The loop takes sub-sections only while the current line opens one, so it
                    // stops at the first line that does not start with '&'.
                    while (LigneWin.startsWith(u'&')) {
                        // The header's count tells how many lines follow it. The header and those
                        // lines are stored as they stand, so the writer can give them back
                        // unchanged.
                        const int n = NbreLignesSection(LigneWin);
                        lignes.append(LigneWin);
                        for (int i = 0; i < n; ++i)
                            lignes.append(LitLigneWin());
                        // One more read moves LigneWin past this sub-section's last line onto the
                        // next one, which the while test checks.
                        LitLigneWin();
                    }
                }};
    }
};

// Registers three owners, each with sub-sections of its own, under the graph, Fourier and
// statistics keys. A write and a read therefore go through each settings section.
class AllerRetour : public FichierTest
{
protected:
    void SetUp() override
    {
        FichierTest::SetUp();
        // The graph owner holds two sub-sections, one of two lines and one of one line, so the
        // reader loop runs more than once.
        graphe.lignes = {"&2 X", "t", "x", "&1 OPTIONS", "3"};
        fourier.lignes = {"&1 Y", "x"};
        stat.lignes = {"&1 X", "x", "&1 Y", "t"};
        // The guards stay alive for the whole test, so every write and read in it sees the three
        // sections.
        gardes.emplace_back(std::make_unique<TgardeSectionReglages>(CleGrapheVar, graphe.section()));
        gardes.emplace_back(std::make_unique<TgardeSectionReglages>(CleFourier, fourier.section()));
        gardes.emplace_back(std::make_unique<TgardeSectionReglages>(CleStatistique, stat.section()));
    }

    // Builds a document that sets, at least once, each value the tests below check after a read:
    // formats, kinds, texts, NaN cells, statistics, FFT bounds, parameters, models and ranges.
    void Document()
    {
        // The seven quantities are made in this order, and the read gives them the codes 0 to 6 in
        // the same order. ReadDocumentHoldsEveryValue relies on this: θ is 2, v is 3, nom is 4, m
        // is 5 and lieu is 6.
        const CodeGrandeur t = Exp("t", Variable, "s");
        const CodeGrandeur x = Exp("x", Variable, "m");
        const CodeGrandeur theta = Exp(u"θ"_s, Variable, "rad");
        const CodeGrandeur v = Exp("v", Variable, "m/s");
        const CodeGrandeur nom = Exp("nom");
        const CodeGrandeur m = Exp("m", Constante, "kg");
        const CodeGrandeur lieu = Exp("lieu", Constante);
        Tgrandeur &gt = *grandeurs[t];
        gt.fonct.expression = "temps";
        gt.IncertCalc.expression = "0.01";
        gt.FormatU = fExponent;
        gt.PrecisionU = 5;
        gt.AffSignif = true;
        grandeurs[theta]->fonct.expression = u"angle θ ≤ π"_s;
        Tgrandeur &gv = *grandeurs[v];
        gv.fonct.genreC = g_fonction;
        gv.fonct.expression = "dx/dt";
        gv.GenreMecanique = gm_vitesse;
        gv.nomVarPosition = "x";
        grandeurs[nom]->fonct.genreC = g_texte;
        Tgrandeur &gm = *grandeurs[m];
        gm.fonct.expression = "masse";
        gm.IncertCalc.expression = "0.001";
        gm.FormatU = fFixed;
        gm.AffSignif = true;
        grandeurs[lieu]->fonct.genreC = g_texte;
        grandeurs[lieu]->fonct.expression = "endroit";
        MajIndexGrandeurs();
        nomGrandeurTri = "x";
        indexTri = x;
        NbreParam = 2;
        Parametres[1]->nom = "a";
        Parametres[1]->setNomUnite("m/s");
        Parametres[2]->nom = u"φ"_s;
        NbreModele = 1;
        TexteModele = {"x = a*t+b", u"'modèle φ"_s};
        // A read does not give the second line back whole. ReadDocumentHoldsEveryValue expects "y
        // = t^4+t^5 " with its trailing blank and without the "--> 3 m" part.
        memo.lignes = {"v = d(x)/d(t)", u"y = t^4+t^5 --> 3 m"_s, u"'θ ≤ π, ρ ≥ 2, t⁴+t⁵"_s, ""};
        memo.logBox = true;
        ModeAcquisition = AcqSimulation;
        AngleEnDegre = true;
        ReglagesAjustement.TraceEllipse = true;
        TriDonnees = true;

        // Rows hold NaN cells and the small value 2.25e-7, so missing values and exponents both
        // pass through the value section.
        Tpage &p1 = Page({t, x, theta}, {{0, 1.5, NaN}, {0.1, NaN, 2}, {0.2, 2.25e-7, 3}, {0.3, 4, NaN}});
        p1.CommentaireP = u"première série Δ²"_s;
        p1.setTexteVar(nom, 0, u"début"_s);
        p1.setTexteVar(nom, 3, "fin");
        (*p1.IncertVar[x])[1] = 0.05;
        p1.ValeurConst[m] = 0.25;
        // A NaN uncertainty for a constant must come back as NaN, not as zero.
        p1.IncertConst[m] = NaN;
        p1.TexteConst[lieu] = "Lyon";
        p1.Active = false;
        p1.Stat->setNbre(3);
        // The middle statistic is NaN. The read is checked to keep it in its place among three
        // values.
        p1.Stat->Donnees = {1, NaN, 3};
        p1.Stat->StatOK = true;
        p1.debutFFT = 1;
        p1.finFFT = 3;
        // Index 0 is left NaN because the parameters are numbered from 1, so NbreParam 2 uses
        // indices 1 and 2.
        p1.ValeurParam = {NaN, 2.5, -1e10};
        p1.incertParam = {NaN, 0.1, NaN};
        p1.EcartTypeParam = {NaN, 0.05, 3};
        p1.Debut[1] = 1;
        p1.Fin[1] = 3;

        Tpage &p2 = Page({t, x, theta}, {{0, -1, 0.5}, {1, -2, 0.25}});
        p2.CommentaireP = u"ω = 2π"_s;
        p2.ValeurConst[m] = 1;
        p2.Debut[1] = 0;
        p2.Fin[1] = 1;
    }

    // Members are destroyed in reverse order of declaration, so the gardes below go before the
    // three owners their lambdas point to.
    Proprietaire graphe, fourier, stat;
    std::vector<std::unique_ptr<TgardeSectionReglages>> gardes;
};

TEST_F(AllerRetour, WrittenReadAndWrittenAgainGivesTheSameBytes)
{
    Document();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    const QByteArray premier = Octets(chemin("un.mw3"));

    // The memo and the graph lines are emptied as well. Otherwise, values left over from the first
    // document could hide a section the read failed to give back.
    ResetDocument();
    memo.lignes.clear();
    graphe.lignes.clear();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    // What the compilation after a read does, and the writer reads: the sort quantity and
    // the models of the model text.
    AffecteGrandeurTri();
    NbreModele = 1;
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("deux.mw3")));
    // The second write must give the same bytes as the first, which shows that every written value
    // was read back.
    EXPECT_EQ(Octets(chemin("deux.mw3")), premier);

    // The stored fixture is this very file.
    EXPECT_EQ(Octets(QStringLiteral(MESURIEL_FIXTURES "/complet.mw3")), premier);
}

TEST_F(AllerRetour, ReadDocumentHoldsEveryValue)
{
    Document();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    ResetDocument();
    // Every value is set to something other than what Document gave it, so each expectation below
    // can only pass if the read restored it.
    memo = TmemoListe();
    ModeAcquisition = AcqClavier;
    AngleEnDegre = ReglagesAjustement.TraceEllipse = TriDonnees = false;
    ASSERT_TRUE(Lit(chemin("un.mw3")));

    // All seven quantities come back.
    ASSERT_EQ(NbreGrandeurs, 7);
    EXPECT_EQ(grandeurs[2]->nom, u"θ"_s);
    EXPECT_EQ(grandeurs[2]->fonct.expression, u"angle θ ≤ π"_s);
    EXPECT_EQ(grandeurs[3]->fonct.genreC, g_fonction);
    EXPECT_EQ(grandeurs[3]->GenreMecanique, gm_vitesse);
    EXPECT_EQ(grandeurs[3]->nomVarPosition, "x");
    EXPECT_EQ(grandeurs[4]->fonct.genreC, g_texte);
    EXPECT_EQ(grandeurs[0]->IncertCalc.expression, "0.01");
    EXPECT_EQ(grandeurs[0]->FormatU, fExponent);
    EXPECT_TRUE(grandeurs[0]->AffSignif);
    EXPECT_EQ(grandeurs[5]->nomUnite(), "kg");
    EXPECT_EQ(grandeurs[6]->fonct.expression, "endroit");
    EXPECT_EQ(NbreParam, 2);
    EXPECT_EQ(Parametres[2]->nom, u"φ"_s);
    // The memo comes back line by line, including its empty last line.
    EXPECT_EQ(memo.lignes, QStringList({"v = d(x)/d(t)", u"y = t^4+t^5 "_s, u"'θ ≤ π, ρ ≥ 2, t⁴+t⁵"_s, ""}));
    EXPECT_TRUE(memo.logBox);
    EXPECT_EQ(TexteModele.size(), 2);
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    EXPECT_TRUE(AngleEnDegre && ReglagesAjustement.TraceEllipse && TriDonnees);
    EXPECT_EQ(nomGrandeurTri, "x");
    EXPECT_EQ(graphe.lignes, QStringList({"&2 X", "t", "x", "&1 OPTIONS", "3"}));

    ASSERT_EQ(NbrePages, 2);
    const Tpage &p1 = *pages[1];
    EXPECT_EQ(p1.CommentaireP, u"première série Δ²"_s);
    EXPECT_EQ(p1.nmes(), 4);
    // Row 1 of x was NaN when written and must still be NaN.
    EXPECT_TRUE(std::isnan((*p1.ValeurVar[1])[1]));
    EXPECT_EQ((*p1.ValeurVar[1])[2], 2.25e-7);
    EXPECT_EQ((*p1.IncertVar[1])[1], 0.05);
    // Only row 1 of x's uncertainty was typed, so the other rows read NaN.
    EXPECT_TRUE(std::isnan((*p1.IncertVar[1])[0]));
    EXPECT_EQ(p1.getTexteVar(4, 0), u"début"_s);
    EXPECT_EQ(p1.getTexteVar(4, 3), "fin");
    EXPECT_EQ(p1.ValeurConst[5], 0.25);
    EXPECT_TRUE(std::isnan(p1.IncertConst[5]));
    EXPECT_EQ(p1.TexteConst[6], "Lyon");
    EXPECT_FALSE(p1.Active);
    ASSERT_TRUE(p1.Stat->StatOK);
    EXPECT_EQ(p1.Stat->FNbre, 3);
    EXPECT_TRUE(std::isnan(p1.Stat->Donnees[1]));
    EXPECT_EQ(p1.debutFFT, 1);
    EXPECT_EQ(p1.ValeurParam[2], -1e10);
    EXPECT_EQ(p1.EcartTypeParam[2], 3);
    EXPECT_EQ(p1.Fin[1], 3);
    EXPECT_EQ(pages[2]->CommentaireP, u"ω = 2π"_s);
}

// Values next to the largest double, wherever a document keeps a number, come back as
// themselves; the others keep the file's 15 digits.
TEST_F(AllerRetour, LargestFiniteValuesSurviveSaveAndOpen)
{
    // The largest double and its lower neighbour test the exponent range. At this size, rounding
    // to 15 digits would change them or overflow them.
    constexpr double maxi = std::numeric_limits<double>::max();
    const double voisin = std::nextafter(maxi, 0.0);
    const CodeGrandeur x = Exp("x", Variable, "m");
    const CodeGrandeur m = Exp("m", Constante, "kg");
    MajIndexGrandeurs();
    NbreParam = 1;
    Parametres[1]->nom = "a";
    // 1e-320 is subnormal, and 45000.123456789 shows the 15-digit writing of an ordinary value.
    Tpage &p = Page({x}, {{maxi}, {-voisin}, {1e-320}, {45000.123456789}, {0.1}});
    (*p.IncertVar[x])[0] = maxi;
    p.ValeurConst[m] = -maxi;
    p.IncertConst[m] = maxi;
    p.ValeurParam = {NaN, maxi};
    p.incertParam = {NaN, -maxi};
    p.EcartTypeParam = {NaN, voisin};
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("extremes.mw3")));
    const QStringList l = Lignes(chemin("extremes.mw3"));
    EXPECT_TRUE(l.contains("-1.7976931348623157E308")); // one value a line: "." always
    EXPECT_TRUE(l.contains("1,7976931348623157E308 "));
    // Values on a row are written with a decimal comma and a trailing blank. A value alone on its
    // line uses a point, as the check above shows.
    EXPECT_TRUE(l.contains("-1,7976931348623155E308 "));
    // The double nearest 1e-320, written with 15 digits, is 9,99988867182683E-321. That text reads
    // back as the same double, which the column check after the read confirms.
    EXPECT_TRUE(l.contains("9,99988867182683E-321 "));
    EXPECT_TRUE(l.contains("45000,123456789 "));

    ResetDocument();
    ASSERT_TRUE(Lit(chemin("extremes.mw3")));
    ASSERT_EQ(NbrePages, 1);
    const Tpage &lue = *pages[1];
    EXPECT_EQ(Colonne(1, x), (std::vector<double>{maxi, -voisin, 1e-320, 45000.123456789, 0.1}));
    EXPECT_EQ((*lue.IncertVar[x])[0], maxi);
    EXPECT_EQ(lue.ValeurConst[m], -maxi);
    EXPECT_EQ(lue.IncertConst[m], maxi);
    EXPECT_EQ(lue.ValeurParam[1], maxi);
    EXPECT_EQ(lue.incertParam[1], -maxi);
    EXPECT_EQ(lue.EcartTypeParam[1], voisin);
}

// Most documents give no uncertainty: such a document is saved and opened without any
// uncertainty column in memory, every row reading NaN; one uncertainty typed brings back
// its own column only.
TEST_F(AllerRetour, UncertaintyColumnsComeBackOnlyWhereOneWasGiven)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    const CodeGrandeur x = Exp("x", Variable, "m");
    MajIndexGrandeurs();
    Tpage &p = Page({t, x}, {{0, 1}, {1, 2}, {2, 3}});
    // A new page keeps no uncertainty column in memory until one is typed.
    EXPECT_FALSE(p.IncertVar[t].enMemoire() || p.IncertVar[x].enMemoire());
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("sans.mw3")));
    // With no uncertainty anywhere, the file has no uncertainty section at all.
    EXPECT_FALSE(Lignes(chemin("sans.mw3")).join(u'\n').contains("INCERT VAR"));
    (*p.IncertVar[x])[1] = 0.25;
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("avec.mw3")));

    ResetDocument();
    ASSERT_TRUE(Lit(chemin("sans.mw3")));
    // The codes are looked up again by name because a read assigns them itself.
    const CodeGrandeur tLu = IndexNom("t"), xLu = IndexNom("x");
    ASSERT_TRUE(EstUtilisateur(tLu) && EstUtilisateur(xLu));
    EXPECT_EQ(pages[1]->nmes(), 3);
    EXPECT_FALSE(pages[1]->IncertVar[tLu].enMemoire() || pages[1]->IncertVar[xLu].enMemoire());
    // Without a column in memory, each row's uncertainty still reads as NaN.
    EXPECT_TRUE(std::isnan(pages[1]->IncertVar[xLu].valeur(1)));

    ResetDocument();
    ASSERT_TRUE(Lit(chemin("avec.mw3")));
    const Tpage &lue = *pages[1];
    // Only x's uncertainty was typed before this file was written, so t still has no column.
    EXPECT_FALSE(lue.IncertVar[tLu].enMemoire());
    ASSERT_TRUE(lue.IncertVar[xLu].enMemoire());
    EXPECT_EQ(lue.IncertVar[xLu].valeur(1), 0.25);
    EXPECT_TRUE(std::isnan(lue.IncertVar[xLu].valeur(0)));
    EXPECT_TRUE(std::isnan(lue.IncertVar[tLu].valeur(1)));
}

// What every reader puts back after a failed read, whatever the format.
using EtatLecture = FichierTest;

TEST_F(EtatLecture, SettingsAndMemoComeBackAndTheDocumentIsEmptied)
{
    memo.lignes = {u"y=2*x"_s};
    memo.logBox = true;
    ModeAcquisition = AcqSon;
    nomGrandeurTri = "t";
    MinSimulation = -1;
    // The state is captured when the object is made. The changes that follow must all be undone by
    // restaure.
    const TetatLecture avant;
    memo.lignes.clear();
    memo.logBox = false;
    ModeAcquisition = AcqSimulation;
    // The angle is flipped instead of set to a value, because its starting value is not fixed by
    // the fixture. The check compares it with what avant recorded.
    AngleEnDegre = !AngleEnDegre;
    nomGrandeurTri.clear();
    MinSimulation = 5;
    // A quantity and a page are added so the test can show that restaure also empties the
    // document.
    Exp("t");
    Page({0}, {{1}});
    avant.restaure();
    EXPECT_EQ(memo.lignes, QStringList{u"y=2*x"_s});
    EXPECT_TRUE(memo.logBox);
    EXPECT_EQ(ModeAcquisition, AcqSon);
    EXPECT_EQ(AngleEnDegre, avant.angle);
    EXPECT_EQ(nomGrandeurTri, "t");
    EXPECT_EQ(MinSimulation, -1);
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);
}

TEST_F(EtatLecture, AReadLeavesTheAppendFlagAlone)
{
    {
        // Constructed with true, the object sets both flags. At the end of its scope, both flags
        // are cleared.
        const TlectureEnCours ajout(true);
        EXPECT_TRUE(LectureEnCours && AjoutEnCours);
    }
    EXPECT_FALSE(LectureEnCours || AjoutEnCours);
    // The append flag is set by hand to show that a plain read leaves it as it found it.
    AjoutEnCours = true;
    {
        const TlectureEnCours lecture;
        EXPECT_TRUE(LectureEnCours);
    }
    EXPECT_FALSE(LectureEnCours);
    EXPECT_TRUE(AjoutEnCours);
    // The flag is cleared so that no later test starts with it set.
    AjoutEnCours = false;
}

class CodageTextes : public FichierTest
{
};

// The micro sign of a unit and the Greek μ of a name or a meaning each come back as written;
// a file written before, whose byte B5 stood for both, reads it as μ as it always did.
TEST_F(CodageTextes, MicroSignAndGreekMuComeBackAsWritten)
{
    // The units use the micro sign U+00B5, while the quantity's name uses the Greek letter U+03BC.
    // The two must stay distinct.
    const CodeGrandeur t = Exp("t", Variable, u"µs"_s);
    const CodeGrandeur mu = Exp(u"μ"_s, Variable, u"µm"_s);
    grandeurs[mu]->fonct.expression = u"μ en µm"_s;
    Page({t, mu}, {{1, 2}});
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("micro.mw3")));
    const QByteArray octets = Octets(chemin("micro.mw3"));
    // The micro sign is written in UTF-8 as C2 B5.
    EXPECT_TRUE(octets.contains("\n\xC2\xB5s\n\xC2\xB5m\n"));

    ResetDocument();
    ASSERT_TRUE(Lit(chemin("micro.mw3")));
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"µs"_s);
    EXPECT_EQ(grandeurs[1]->nom, u"μ"_s);
    EXPECT_EQ(grandeurs[1]->nomUnite(), u"µm"_s);
    EXPECT_EQ(grandeurs[1]->fonct.expression, u"μ en µm"_s);

    QByteArray ancien = octets;
    // Only the micro sign's two bytes become the lone byte B5. The Greek μ is encoded differently
    // in UTF-8, so the name μ is untouched.
    ancien.replace("\xC2\xB5", "\xB5");
    Ecrit(chemin("ancien.mw3"), ancien);
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("ancien.mw3")));
    // Read from the lone byte, the unit's sign comes back as the Greek μ.
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"μs"_s);
    EXPECT_EQ(grandeurs[1]->fonct.expression, u"μ en μm"_s);
}

// The simulated abscissa runs from the smaller end value to one step beyond the larger.
TEST_F(EtatLecture, SimulationRangeFromTheEndRows)
{
    const CodeGrandeur x = Exp("x");
    // The end rows are 3 and 2, so the minimum is 2. With three rows the step is (3-2)/2 = 0.5,
    // and the maximum is 3 + 0.5 = 3.5.
    Tpage &p = Page({x}, {{3}, {1}, {2}});
    ajusteSimulation(p);
    EXPECT_EQ(MinSimulation, 2);
    EXPECT_EQ(MaxSimulation, 3.5);
    // The column is rewritten upward from the minimum, so row 0 becomes 2 and row 2 becomes 3.
    EXPECT_EQ((std::vector<double>{(*p.ValeurVar[x])[0], (*p.ValeurVar[x])[2]}), (std::vector<double>{2, 3}));
}

} // namespace
