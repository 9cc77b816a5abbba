// NIST StRD nonlinear regression reference problems: each file's data, starts, certified
// values and standard deviations, with its model written in the formula language. A fit
// reported converged holds every parameter to 6 significant digits of the certified value
// and every standard deviation to 4 (Lanczos1: parameters only, its certified deviations lie
// below what double precision resolves); a fit that stops elsewhere says why, and the table
// gives each message.
#include "modelisation_fixture.h"
#include "nist_fichier.h"
#include "numerics/constmes.h"

#include <cstdio>

namespace {

// The outcome expected from one start: converged (no message), or the message shown.
enum class Issue { Converge, Iterations, Indetermine, Divergence };

struct ProblemeNist
{
    const char *nom;
    const char *modele;
    Issue depart2 = Issue::Converge;
    Issue depart1 = Issue::Converge;
    const char *indetermines = ""; // the parameters named from start 1
    const char *inverses = "";     // parameters fitted through their inverse
};

void PrintTo(const ProblemeNist &p, std::ostream *os)
{
    *os << p.nom;
}

constexpr auto C = Issue::Converge;
constexpr auto I32 = Issue::Iterations;
constexpr auto Ind = Issue::Indetermine;
// Ran off to where the data no longer tell some parameters, or to where the sum of squares
// overflows: the start is put back.
constexpr auto Div = Issue::Divergence;

const ProblemeNist Problemes[] = {
    {"Misra1a", "y=b1*(1-exp(-b2*x))"},
    {"Misra1b", "y=b1*(1-(1+b2*x/2)^(-2))"},
    {"Misra1c", "y=b1*(1-(1+2*b2*x)^(-0.5))"},
    {"Misra1d", "y=b1*b2*x*((1+b2*x)^(-1))"},
    {"Chwirut1", "y=exp(-b1*x)/(b2+b3*x)"},
    {"Chwirut2", "y=exp(-b1*x)/(b2+b3*x)"},
    {"DanWood", "y=b1*x^b2"},
    {"Kirby2", "y=(b1+b2*x+b3*x^2)/(1+b4*x+b5*x^2)"},
    {"Hahn1", "y=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)"},
    {"Nelson", "lny(x1)=b1-b2*x1*exp(-b3*x2)", C, I32},
    {"MGH17", "y=b1+b2*exp(-x*b4)+b3*exp(-x*b5)", C, Div},
    {"Gauss1", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"Gauss2", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"Gauss3", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    // From start 1 a step makes the sum of squares overflow.
    {"BoxBOD", "y=b1*(1-exp(-b2*x))", C, Div},
    {"Rat42", "y=b1/(1+exp(b2-b3*x))"},
    {"Rat43", "y=b1/((1+exp(b2-b3*x))^(1/b4))", C, Div, "", "b4"},
    {"Eckerle4", "y=(b1/b2)*exp(-0.5*((x-b3)/b2)^2)", C, Div, "", "b2"},
    {"Bennett5", "y=b1*(b2+x)^(-1/b3)"},
    {"ENSO",
     "y=b1+b2*cos(2*pi*x/12)+b3*sin(2*pi*x/12)+b5*cos(2*pi*x/b4)+b6*sin(2*pi*x/b4)"
     "+b8*cos(2*pi*x/b7)+b9*sin(2*pi*x/b7)",
     C, I32},
    {"Lanczos1", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    {"Lanczos2", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    {"Lanczos3", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    // Slow from both starts (linear convergence on a long valley): more than 32 iterations.
    {"MGH09", "y=b1*(x^2+x*b2)/(x^2+x*b3+b4)", I32, I32},
    {"MGH10", "y=b1*exp(b2/(x+b3))", C, Div},
    {"Roszman1", "y=b1-b2*x-atan(b3/(x-b4))/pi"},
    {"Thurber", "y=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)", C, I32},
};


class Nist : public Modelisation, public ::testing::WithParamInterface<ProblemeNist>
{
public:
    const TServiceDialogueScripte &Dialogues() const { return dialogues; }

protected:
    // The file's data on one page, the model compiled and built, the start given.
    void Charge(const FichierNist &f, int depart)
    {
        std::vector<CodeGrandeur> codes;
        for (const QString &c : f.colonnes)
            codes.push_back(Variable(c));
        Page(int(f.lignes.size()));
        for (std::size_t c = 0; c < codes.size(); ++c)
            Colonne(codes[c], [&](int i) { return f.lignes[i][c]; });
        const QString texte = QString::fromUtf8(GetParam().modele);
        const QString ordonnee = texte.left(texte.indexOf(u'(') < texte.indexOf(u'=') && texte.indexOf(u'(') > 0
                                                ? texte.indexOf(u'(')
                                                : texte.indexOf(u'='));
        if (ordonnee == QStringLiteral("lny")) { // a computed quantity
            auto *g = new Tgrandeur;
            g->init(ordonnee, QString(), QStringLiteral("ln(y)"), ::Variable);
            g->fonct.genreC = g_forward;
            AjouteGrandeur(g);
            int p = 0, l = 0;
            ASSERT_TRUE(g->CompileG(p, l, 0)) << MessageErreurCompile.toStdString();
            MajGrandeurs();
        }
        hote.coordonnees = {{f.colonnes.size() > 2 ? QStringLiteral("x1") : QStringLiteral("x"), ordonnee}};
        ASSERT_TRUE(Compile({texte})) << MessageErreurCompile.toStdString();
        moteur.ConstruitModele();
        for (const auto &p : f.parametres)
            Param(p.nom) = p.depart[depart];
    }
    // Log relative error: the significant digits of x that agree with c (at most 11, those
    // certified; 0 for a value missing or not even of the right order).
    static double LRE(double x, double c)
    {
        if (!std::isfinite(x))
            return 0;
        if (x == c)
            return 11;
        return std::clamp(-std::log10(std::abs(x - c) / std::abs(c)), 0.0, 11.0);
    }
    // The fewest digits over the parameters, and over their deviations.
    std::pair<double, double> Chiffres(const FichierNist &f)
    {
        double parametre = 11, ecart = 11;
        for (const auto &p : f.parametres) {
            parametre = std::min(parametre, LRE(Param(p.nom), p.certifie));
            ecart = std::min(ecart, LRE(Ecart(p.nom), p.ecart));
        }
        return {parametre, ecart};
    }
    // One line of the table: digits of the parameters and deviations, iterations, outcome.
    void Rapporte(const FichierNist &f, int depart)
    {
        const auto [parametres, ecarts] = Chiffres(f);
        std::printf("NIST %-9s start %d: LRE parameters %5.2f, deviations %5.2f, %2d iterations, %s\n",
                    GetParam().nom, depart + 1, parametres, ecarts, moteur.NbreIterations,
                    P().ParamAjustes ? "converged" : (P().ModeleErrone ? "failed" : "not converged"));
        for (const auto &v : dialogues.vus)
            std::printf("    box: %s\n", qPrintable(v.message));
    }
};

// Converged: the digits; otherwise the one message the table gives, the start kept on failure.
void Verifie(Nist &t, const FichierNist &f, int depart, Issue attendu, const char *indetermines,
             std::pair<double, double> chiffres)
{
    const Tpage &p = *pages[pageCourante];
    const auto &vus = t.Dialogues().vus;
    switch (attendu) {
    case Issue::Converge:
        EXPECT_TRUE(p.ParamAjustes);
        EXPECT_TRUE(vus.empty());
        EXPECT_GE(chiffres.first, 6);
        if (QByteArray(t.GetParam().nom) != "Lanczos1") {
            EXPECT_GE(chiffres.second, 4);
        }
        return;
    case Issue::Iterations:
        EXPECT_FALSE(p.ParamAjustes);
        EXPECT_TRUE(p.ModeleCalcule); // the last parameters accepted stay the result
        ASSERT_EQ(vus.size(), 1u);
        EXPECT_EQ(vus[0].message, constmes::erIterationsModele);
        EXPECT_EQ(vus[0].aide, AideIterations);
        return;
    case Issue::Indetermine:
    case Issue::Divergence:
        EXPECT_FALSE(p.ParamAjustes);
        EXPECT_TRUE(p.ModeleErrone);
        ASSERT_EQ(vus.size(), 1u);
        if (attendu == Issue::Indetermine) {
            EXPECT_EQ(vus[0].message, constmes::erParametresIndetermines.arg(QString::fromUtf8(indetermines)));
        } else {
            EXPECT_EQ(vus[0].message, constmes::erDivergence);
            EXPECT_EQ(vus[0].aide, AideDivergence);
        }
        // A failed fit gives the start back.
        for (int j = 1; j <= NbreParam; ++j)
            for (const auto &q : f.parametres)
                if (Parametres[j]->nom == q.nom) {
                    EXPECT_EQ(p.ValeurParam[j], q.depart[depart]) << q.nom.toStdString();
                }
        return;
    }
}

TEST_P(Nist, FromStartTwo)
{
    const FichierNist f = Lit(QString::fromUtf8(GetParam().nom));
    ASSERT_FALSE(f.parametres.empty());
    ASSERT_FALSE(f.lignes.empty());
    Charge(f, 1);
    for (const QString &nom : QString::fromUtf8(GetParam().inverses).split(u' ', Qt::SkipEmptyParts))
        EXPECT_TRUE(ParamInverse[NumeroNom(nom)]) << nom.toStdString();
    moteur.EffectueModele(true, true);
    Rapporte(f, 1);
    Verifie(*this, f, 1, GetParam().depart2, "", Chiffres(f));
}

// From start 1 a fit is never reported converged away from the certified values.
TEST_P(Nist, FromStartOne)
{
    const FichierNist f = Lit(QString::fromUtf8(GetParam().nom));
    Charge(f, 0);
    moteur.EffectueModele(true, true);
    Rapporte(f, 0);
    Verifie(*this, f, 0, GetParam().depart1, GetParam().indetermines, Chiffres(f));
}

INSTANTIATE_TEST_SUITE_P(StRD, Nist, ::testing::ValuesIn(Problemes),
                         [](const auto &info) { return std::string(info.param.nom); });

} // namespace
