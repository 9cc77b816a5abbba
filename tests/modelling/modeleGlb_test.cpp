// The global model across pages, without widgets: the lines of its text, the pages it
// takes, its fit on exact data, its weights, the sinusoid's normal form, and the NIST
// problems with one page per observation.
#include "modelisation_fixture.h"
#include "modelling/modeleGlb.h"
#include "nist_fichier.h"
#include "numerics/constmes.h"

namespace {

// Fixture for the global model, which is compiled and fitted by glb on its own host hoteGlb rather
// than the base fixture's host. Each page holds one row, and the data are page constants.
class ModeleGlobal : public Modelisation
{
protected:
    void TearDown() override
    {
        // The global model's derivatives are freed here, before the base fixture's teardown runs.
        glb.LibereDerivees();
        Modelisation::TearDown();
    }
    CodeGrandeur Constante(const QString &nom)
    {
        // The index of quantities is rebuilt right after the addition, so a compile that follows
        // finds the new constant by its name.
        const CodeGrandeur c = AjouteExperimentale(nom, ::Constante);
        MajIndexGrandeurs();
        return c;
    }
    // n pages (of one row each), constant c valued f(page index 0..n-1) on each.
    void Pages(int n)
    {
        // Pages are appended, so two calls of Pages(3) leave six pages.
        // TooManyParametersAndTheActivePages relies on this.
        for (int i = 0; i < n; ++i)
            Page(1);
    }
    void Valeurs(CodeGrandeur c, const std::function<double(int)> &f)
    {
        // Pages are numbered from 1 and f sees p - 1: with four pages, f is called with 0, 1, 2
        // and 3.
        for (int p = 1; p <= NbrePages; ++p)
            pages[p]->ValeurConst[c] = f(p - 1);
    }
    // On a failed compile, pos holds the position where the error starts, counted from 1.
    // LinesOfTheText checks it.
    bool Compile(const QStringList &lignes) { return glb.CompileModele(lignes, pos, lon); }
    // Compiled, built, parameters given.
    void Prepare(const QStringList &lignes, std::initializer_list<std::pair<const char *, double>> depart)
    {
        ASSERT_TRUE(Compile(lignes)) << MessageErreurCompile.toStdString();
        // Graph checking is switched off before the build. Starting values are written by name
        // through Glb once the model is built.
        glb.verifGraphe = false;
        glb.ConstruitModele();
        for (auto [nom, valeur] : depart)
            Glb(nom) = valeur;
    }
    static Tgrandeur &Parametre(const QString &nom)
    {
        // Linear search over ParametresGlb[1..NbreParamGlb]. An unknown name records a nonfatal
        // failure and still returns a reference, to the slot MaxParametres, so the caller can
        // write without crashing.
        for (int j = 1; j <= NbreParamGlb; ++j)
            if (ParametresGlb[j]->nom == nom)
                return *ParametresGlb[j];
        ADD_FAILURE() << "no global parameter " << nom.toStdString();
        return *ParametresGlb[MaxParametres];
    }
    // A reference to the current value, so tests both set starting values and read fitted ones
    // through it.
    static double &Glb(const QString &nom) { return Parametre(nom).valCourante; }
    QStringList Messages() const
    {
        // The messages of the dialogs shown so far, in the order they were shown.
        QStringList l;
        for (const auto &v : dialogues.vus)
            l << v.message;
        return l;
    }

    THoteFictif hoteGlb;
    // The global model is bound to hoteGlb, so its ModeleDefini state is read there and not on the
    // fixture's host.
    TmodeleGlb glb{hoteGlb};
};

TEST_F(ModeleGlobal, LinesOfTheText)
{
    const CodeGrandeur T = Constante(QStringLiteral("T"));
    Pages(4);
    // A page-model parameter is a quantity of the global model, here its ordinate.
    NbreParam = 1;
    // Parameter 1 of the page model is named k directly, so the global line "k = ..." takes that
    // parameter as its ordinate, IndexParam(1).
    Parametres[1]->nom = QStringLiteral("k");
    // The assignment a=2 and the comment line add no model: the text gives one model whose
    // parameters are a and b.
    ASSERT_TRUE(Compile({QStringLiteral("k = a*T+b"), QStringLiteral("a=2"), QStringLiteral("' comment")}))
        << MessageErreurCompile.toStdString();
    EXPECT_EQ(NbreModeleGlb, 1);
    EXPECT_EQ(NbreParamGlb, 2);
    EXPECT_EQ(ModelesGlb[1]->indexY, IndexParam(1));
    EXPECT_EQ(ModelesGlb[1]->indexX, T);
    EXPECT_TRUE(hoteGlb.etat.contient(TetatModeleHote::ModeleDefini));
    EXPECT_TRUE(Messages().isEmpty());

    // A differential line, then a line without "=" (its line's start selected).
    struct Cas
    {
        QStringList texte;
        QString message;
        int pos;
    };
    // Positions count from 1 with one separator after each line. "k=a*T" takes 1..5, so the second
    // line starts at 7. In the last case the lines start at 1, 8, 14, 18, 22 and 26, so the error
    // falls on the sixth line, k=f.
    const Cas cas[] = {
        {{QStringLiteral("k'=a*k")}, constmes::erSystemeDiffUniquement, 1},
        {{QStringLiteral("k=a*T"), QStringLiteral("  bonjour")}, constmes::erSyntaxeModele, 7},
        {{QStringLiteral("k:=2*T"), QStringLiteral("T=b*k"), QStringLiteral("k=c"), QStringLiteral("k=d"),
          QStringLiteral("k=e"), QStringLiteral("k=f")},
         constmes::erMaxModeles, 26},
    };
    for (const Cas &c : cas) {
        // Dialogs are cleared per case so that each failure must show exactly its own single
        // message.
        dialogues.vus.clear();
        EXPECT_FALSE(Compile(c.texte));
        EXPECT_EQ(Messages(), QStringList{c.message});
        EXPECT_EQ(pos, c.pos) << c.message.toStdString();
        // A failed compile leaves the host without ModeleDefini, even after the successful compile
        // above.
        EXPECT_FALSE(hoteGlb.etat.contient(TetatModeleHote::ModeleDefini));
    }
}

TEST_F(ModeleGlobal, TooManyParametersAndTheActivePages)
{
    const CodeGrandeur x = Constante(QStringLiteral("x"));
    const CodeGrandeur y = Constante(QStringLiteral("y"));
    Pages(3);
    Valeurs(x, [](int i) { return i + 1.0; });
    Valeurs(y, [](int i) { return i * i + 1.0; });
    // Three pages for the three parameters a, b and c: the fit is refused with erTropDeParametres
    // and nothing is computed.
    Prepare({QStringLiteral("y=a*x^2+b*x+c")}, {{"a", 1}, {"b", 1}, {"c", 1}});
    glb.EffectueModele(true);
    EXPECT_EQ(Messages(), QStringList{constmes::erTropDeParametres});
    EXPECT_FALSE(glb.modeleCalcule);

    Pages(3);
    // Of the six pages, only page 5 is left active. After verifIntervalles, pages 1 to 3 are
    // active again beside 5, while 4 and 6 stay inactive.
    for (int p = 1; p <= 6; ++p)
        pages[p]->Active = p == 5;
    glb.verifIntervalles();
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(pages[p]->Active, p <= 3 || p == 5) << p;
}

TEST_F(ModeleGlobal, ExactDataConvergeAtTheFirstIteration)
{
    const CodeGrandeur x = Constante(QStringLiteral("x"));
    const CodeGrandeur y = Constante(QStringLiteral("y"));
    Pages(6);
    Valeurs(x, [](int i) { return i + 1.0; });
    // y = 3x - 2 exactly on every page. Since sqrt(x)^2 is x for x ≥ 0, the model is linear in a
    // and b, and one iteration suffices.
    Valeurs(y, [](int i) { return 3 * (i + 1.0) - 2; });
    // A page with no y stays out, as does an inactive page whose x is outside the domain.
    pages[6]->ValeurConst[y] = NaN;
    pages[5]->ValeurConst[x] = -4;
    pages[5]->Active = false;
    Prepare({QStringLiteral("y=a*sqrt(x)^2+b")}, {{"a", 1}, {"b", 1}});
    glb.EffectueModele(true);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    EXPECT_TRUE(glb.modeleCalcule);
    EXPECT_EQ(glb.NbreIterations, 1);
    EXPECT_LT(PrecisionModeleGlb[1], 1e-6);
    EXPECT_NEAR(Glb(QStringLiteral("a")), 3, 1e-9);
    EXPECT_NEAR(Glb(QStringLiteral("b")), -2, 1e-9);
    // Pages 1 to 4 are used, and NbrePointsModele is that count less the two parameters, 4 - 2 =
    // 2.
    EXPECT_EQ(ModelesGlb[1]->NbrePointsModele, 4 - 2);
}

TEST_F(ModeleGlobal, ChiSquareWithoutUncertaintiesWeighsByTheValue)
{
    ReglagesAjustement.TraceEllipse = true;
    const CodeGrandeur x = Constante(QStringLiteral("x"));
    const CodeGrandeur y = Constante(QStringLiteral("y"));
    Pages(4);
    Valeurs(x, [](int i) { return i + 1.0; });
    Valeurs(y, [](int i) { return 2.0 * (i + 1) + 1; });
    for (int p = 1; p <= 4; ++p)
        pages[p]->IncertConst[x] = pages[p]->IncertConst[y] = 0;
    Prepare({QStringLiteral("y=a*x")}, {{"a", 2}});
    glb.EffectueModele(false);
    ASSERT_TRUE(chi2ActifGlb);
    // With a = 2 on y = 2x + 1, each residual is 1. Page 1 (y = 3) adds 1e6/9 ≈ 111111, and the
    // four pages sum to about 1.84e5.
    double attendu = 0; // residual 1 on each page, weight 1e6/y²
    for (int i = 0; i < 4; ++i)
        attendu += 1e6 / std::pow(2.0 * (i + 1) + 1, 2);
    EXPECT_NEAR(Chi2Glb[1], attendu, attendu * 1e-12);
}

// y = 2·sin(2πx/T + 0.3) with T = -5 is the same curve as T = 5 with phase π - 0.3.
TEST_F(ModeleGlobal, SineWithANegativePeriodEndsInNormalForm)
{
    for (const bool degres : {false, true}) {
        SCOPED_TRACE(degres);
        // Each pass restarts the document, so the constants and pages are created afresh in both
        // angle modes.
        DebutDocument();
        AngleEnDegre = degres;
        const double tour = degres ? 360 : 2 * M_PI;
        const double phi = degres ? 0.3 * 180 / M_PI : 0.3;
        const CodeGrandeur x = Constante(QStringLiteral("x"));
        const CodeGrandeur y = Constante(QStringLiteral("y"));
        Pages(12);
        Valeurs(x, [](int i) { return 0.7 * i; });
        // The data are always generated in radians with a period of -5. The degree factor only
        // turns tour back into 2π.
        Valeurs(y, [&](int i) { return 2 * std::sin(tour * 0.7 * i / -5 * (degres ? M_PI / 180 : 1) + 0.3); });
        const QString modele = degres ? QStringLiteral("y=A*sin(360*x/T+phi)") : QStringLiteral("y=A*sin(2*pi*x/T+phi)");
        // The starts lie 2 % off, on the negative-period side. The fit must still end with T > 0
        // and phase tour/2 - phi: π - 0.3 ≈ 2.84 rad, or 180 - 17.19 ≈ 162.81°.
        Prepare({modele}, {{"A", 2.05}, {"T", -5.02}, {"phi", phi * 1.02}});
        ASSERT_TRUE(ModelesGlb[1]->IsSinusoide);
        glb.EffectueModele(true);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
        EXPECT_NEAR(Glb(QStringLiteral("A")), 2, 1e-6);
        EXPECT_NEAR(Glb(QStringLiteral("T")), 5, 1e-6);
        EXPECT_NEAR(Glb(QStringLiteral("phi")), tour / 2 - phi, 1e-6);
        // Freed at the end of each pass, since the next pass compiles and builds the model again.
        glb.LibereDerivees();
    }
}

// One page per observation, x and y page constants, fitted from start 2.
struct ProblemeGlb
{
    const char *nom;
    const char *modele;
};

class NistGlobal : public ModeleGlobal, public ::testing::WithParamInterface<ProblemeGlb>
{
};

TEST_P(NistGlobal, CertifiedValuesAndDeviations)
{
    const FichierNist f = Lit(QString::fromUtf8(GetParam().nom));
    ASSERT_EQ(f.colonnes, (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
    const CodeGrandeur y = Constante(QStringLiteral("y"));
    const CodeGrandeur x = Constante(QStringLiteral("x"));
    // One page per observation of the file, with y in column 0 and x in column 1, as the assertion
    // above requires.
    Pages(int(f.lignes.size()));
    Valeurs(y, [&](int i) { return f.lignes[i][0]; });
    Valeurs(x, [&](int i) { return f.lignes[i][1]; });
    hoteGlb.coordonnees = {{QStringLiteral("x"), QStringLiteral("y")}};
    ASSERT_TRUE(Compile({QString::fromUtf8(GetParam().modele)})) << MessageErreurCompile.toStdString();
    glb.ConstruitModele();
    for (const auto &p : f.parametres)
        Glb(p.nom) = p.depart[1];
    glb.EffectueModele(true);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
    for (const auto &p : f.parametres) {
        SCOPED_TRACE(p.nom.toStdString());
        EXPECT_NEAR(Glb(p.nom), p.certifie, 0.01 * p.ecart);
        // The certified deviation cut to two digits, one unit of the last digit apart.
        const double e = std::pow(10.0, std::floor(std::log10(p.ecart)) - 1);
        EXPECT_NEAR(Parametre(p.nom).IncertCourante, std::trunc(p.ecart / e) * e, e * 1.0001);
    }
}

// Each instance is named after its problem, so a failing case reads as NistGlobal/...Misra1a and
// so on.
INSTANTIATE_TEST_SUITE_P(Pages, NistGlobal,
                         ::testing::Values(ProblemeGlb{"Misra1a", "y=b1*(1-exp(-b2*x))"},
                                           ProblemeGlb{"DanWood", "y=b1*x^b2"},
                                           ProblemeGlb{"BoxBOD", "y=b1*(1-exp(-b2*x))"}),
                         [](const auto &i) { return std::string(i.param.nom); });

} // namespace
