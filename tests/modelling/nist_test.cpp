// NIST StRD nonlinear regression reference problems: each file's data, starts, certified
// values and standard deviations, with its model written in the formula language. From
// start 2 the listed problems give every parameter within 0.01 certified standard deviation
// and every standard deviation within 1 % of the certified one; the others are run and their
// outcome printed.
#include "modelisation_fixture.h"
#include "numerics/constmes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

struct ProblemeNist
{
    const char *nom;
    const char *modele;
    bool certifie;          // held to the certified values from start 2
    const char *inverses = ""; // parameters fitted through their inverse
};

void PrintTo(const ProblemeNist &p, std::ostream *os)
{
    *os << p.nom;
}

const ProblemeNist Problemes[] = {
    {"Misra1a", "y=b1*(1-exp(-b2*x))", true},
    {"Misra1b", "y=b1*(1-(1+b2*x/2)^(-2))", true},
    {"Misra1c", "y=b1*(1-(1+2*b2*x)^(-0.5))", true},
    {"Misra1d", "y=b1*b2*x*((1+b2*x)^(-1))", true},
    {"Chwirut1", "y=exp(-b1*x)/(b2+b3*x)", true},
    {"Chwirut2", "y=exp(-b1*x)/(b2+b3*x)", true},
    {"DanWood", "y=b1*x^b2", true},
    {"Kirby2", "y=(b1+b2*x+b3*x^2)/(1+b4*x+b5*x^2)", true},
    {"Hahn1", "y=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)", true},
    {"Nelson", "lny(x1)=b1-b2*x1*exp(-b3*x2)", true},
    {"MGH17", "y=b1+b2*exp(-x*b4)+b3*exp(-x*b5)", true},
    {"Gauss1", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)", true},
    {"Gauss2", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)", true},
    {"Gauss3", "y=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)", true},
    {"BoxBOD", "y=b1*(1-exp(-b2*x))", true},
    {"Rat42", "y=b1/(1+exp(b2-b3*x))", true},
    {"Rat43", "y=b1/((1+exp(b2-b3*x))^(1/b4))", true, "b4"},
    {"Eckerle4", "y=(b1/b2)*exp(-0.5*((x-b3)/b2)^2)", true, "b2"},
    {"Bennett5", "y=b1*(b2+x)^(-1/b3)", false},
    {"ENSO",
     "y=b1+b2*cos(2*pi*x/12)+b3*sin(2*pi*x/12)+b5*cos(2*pi*x/b4)+b6*sin(2*pi*x/b4)"
     "+b8*cos(2*pi*x/b7)+b9*sin(2*pi*x/b7)",
     false},
    {"Lanczos1", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)", false},
    {"Lanczos2", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)", false},
    {"Lanczos3", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)", false},
    {"MGH09", "y=b1*(x^2+x*b2)/(x^2+x*b3+b4)", false},
    {"MGH10", "y=b1*exp(b2/(x+b3))", false},
    {"Roszman1", "y=b1-b2*x-atan(b3/(x-b4))/pi", false},
    {"Thurber", "y=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)", false},
};

// What a file gives: per parameter its two starts, certified value and deviation; the data
// columns by name.
struct FichierNist
{
    struct Parametre
    {
        QString nom;
        double depart[2];
        double certifie;
        double ecart;
    };
    std::vector<Parametre> parametres;
    QStringList colonnes;
    std::vector<std::vector<double>> lignes;
};

FichierNist Lit(const QString &nom)
{
    FichierNist f;
    QFile fichier(QStringLiteral(MESURIEL_FIXTURES "/nist/") + nom + QStringLiteral(".dat"));
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly | QIODevice::Text)) << nom.toStdString();
    QTextStream in(&fichier);
    const QRegularExpression parametre(QStringLiteral(R"(^\s*(b\d+)\s*=\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s*$)"));
    bool donnees = false;
    while (!in.atEnd()) {
        const QString ligne = in.readLine();
        const QStringList champs = ligne.split(u' ', Qt::SkipEmptyParts);
        if (donnees) {
            if (champs.size() == f.colonnes.size()) {
                std::vector<double> v;
                for (const QString &c : champs)
                    v.push_back(c.toDouble());
                f.lignes.push_back(v);
            }
        } else if (const auto m = parametre.match(ligne); m.hasMatch()) {
            f.parametres.push_back({m.captured(1),
                                    {m.captured(2).toDouble(), m.captured(3).toDouble()},
                                    m.captured(4).toDouble(),
                                    m.captured(5).toDouble()});
        } else if (ligne.startsWith(QStringLiteral("Data:")) && !champs.contains(QStringLiteral("Response"))
                   && champs.size() >= 3 && !champs[1].front().isDigit()) {
            f.colonnes = champs.mid(1);
            donnees = true;
        }
    }
    return f;
}

class Nist : public Modelisation, public ::testing::WithParamInterface<ProblemeNist>
{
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
    // Largest distance to the certified values in certified deviations, and largest relative
    // gap of the deviations.
    std::pair<double, double> Ecarts(const FichierNist &f)
    {
        double parametre = 0, ecart = 0;
        for (const auto &p : f.parametres) {
            parametre = std::max(parametre, std::abs(Param(p.nom) - p.certifie) / p.ecart);
            ecart = std::max(ecart, std::abs(Ecart(p.nom) / p.ecart - 1));
            if (std::isnan(Param(p.nom)))
                parametre = NaN;
            if (std::isnan(Ecart(p.nom)))
                ecart = NaN;
        }
        return {parametre, ecart};
    }
    void Rapporte(const FichierNist &f, int depart)
    {
        const auto [parametre, ecart] = Ecarts(f);
        std::printf("NIST %-9s start %d: %s, %d iterations, parameters within %.3g SD, deviations within %.3g %%\n",
                    GetParam().nom, depart + 1,
                    P().ParamAjustes ? "converged" : (P().ModeleErrone ? "failed" : "not converged"),
                    moteur.NbreIterations, parametre, 100 * ecart);
        for (const auto &v : dialogues.vus)
            std::printf("    box: %s\n", qPrintable(v.message));
    }
};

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
    if (!GetParam().certifie)
        return;
    EXPECT_TRUE(P().ParamAjustes);
    for (const auto &p : f.parametres) {
        EXPECT_NEAR(Param(p.nom), p.certifie, 0.01 * p.ecart) << p.nom.toStdString();
        EXPECT_NEAR(Ecart(p.nom), p.ecart, 0.01 * p.ecart) << p.nom.toStdString();
    }
}

// From start 1 Misra1a is never reported converged away from the certified values.
TEST_P(Nist, FromStartOne)
{
    const FichierNist f = Lit(QString::fromUtf8(GetParam().nom));
    Charge(f, 0);
    moteur.EffectueModele(true, true);
    Rapporte(f, 0);
    const QByteArray nom(GetParam().nom);
    if (nom == "Misra1a" && P().ParamAjustes) {
        for (const auto &p : f.parametres)
            EXPECT_NEAR(Param(p.nom), p.certifie, 0.01 * p.ecart) << p.nom.toStdString();
    }
    if (nom == "BoxBOD") { // still far after 32 iterations: said, the last parameters kept
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].message, constmes::erIterationsModele);
        EXPECT_EQ(dialogues.vus[0].aide, AideIterations);
        EXPECT_FALSE(P().ParamAjustes);
        EXPECT_TRUE(P().ModeleCalcule);
    }
}

INSTANTIATE_TEST_SUITE_P(StRD, Nist, ::testing::ValuesIn(Problemes),
                         [](const auto &info) { return std::string(info.param.nom); });

} // namespace
