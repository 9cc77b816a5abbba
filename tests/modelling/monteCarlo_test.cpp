// The Monte Carlo estimate: seeded draws within the data's uncertainties, the standard
// deviation of the fitted slope against its textbook value, the data given back exactly,
// failed draws counted apart, and no box opened during the run.
#include "modeles_fixture.h"
#include "modelling/monteCarlo.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

class MonteCarlo : public ModelesDemarres
{
protected:
    // Measured data: t is not the abscissa of a simulation, which recalculation makes again.
    void SetUp() override
    {
        ModelesDemarres::SetUp();
        ModeAcquisition = AcqClavier;
    }
    void Colonne(CodeGrandeur c, double incertitude, const std::function<double(int)> &valeur = {})
    {
        Tpage &p = *PageCourante();
        for (int r = 0; r < p.nmes(); ++r) {
            if (valeur)
                (*p.ValeurVar[c])[r] = valeur(r);
            (*p.IncertVar[c])[r] = incertitude;
        }
    }
    QStringList Resultats() const { return fenetre->MemoResultat->toPlainText().split(u'\n'); }
    // The value of the line "u(nom)=..."
    double Ecart(const QString &nom) const
    {
        const QString debut = QStringLiteral("u(") + nom + QStringLiteral(")=");
        for (const QString &l : Resultats())
            if (l.startsWith(debut)) {
                try {
                    return Nombre(l.mid(debut.size()).trimmed());
                } catch (const Exception &) {
                    ADD_FAILURE() << "not a number: " << l.toStdString();
                    return NaN;
                }
            }
        ADD_FAILURE() << "no line " << debut.toStdString();
        return NaN;
    }
    // A displayed value: "23.61·10⁻³" reads 23.61e-3.
    static double Nombre(QString texte)
    {
        const QString exposants = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
        const qsizetype i = texte.indexOf(QStringLiteral("·10"));
        if (i < 0)
            return GetFloat(texte);
        QString e;
        for (QChar c : texte.mid(i + 3))
            e += c == QChar(u'⁻') ? QChar(u'-') : QChar(char16_t(u'0' + exposants.indexOf(c)));
        return GetFloat(texte.left(i)) * std::pow(10.0, e.toInt());
    }
    static bool Identiques(const TVecteur &a, const TVecteur &b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
                return false;
        return true;
    }
};

TEST_F(MonteCarlo, SlopeDeviationIsTheTextbookOneAndTheDataComeBack)
{
    // Ten more variables: one of them has a code of 9 or more and is drawn too.
    std::vector<CodeGrandeur> autres;
    for (int k = 0; k < 10; ++k)
        autres.push_back(AjouteExperimentale(QStringLiteral("w%1").arg(k), Variable));
    MajIndexGrandeurs();
    ASSERT_GE(autres.back(), 9);
    const int n = 200;
    Donnees(n, 0, 0.05, [](double x) { return 2 * x + 1; });
    const double sigma = 0.1;
    Colonne(u, sigma);
    Colonne(t, 0);
    for (CodeGrandeur w : autres)
        Colonne(w, 0.5, [](int r) { return r * 0.25; });
    (*PageCourante()->IncertVar[autres.back()])[7] = NaN; // w9: its row 7 is not drawn
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
    service().LanceModele(true);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const Tpage &p = *PageCourante();
    const TVecteur tAvant = *p.ValeurVar[t], uAvant = *p.ValeurVar[u], wAvant = *p.ValeurVar[autres.back()];

    service().MonteCarloItemClick();

    const QStringList l = Resultats();
    ASSERT_GE(l.size(), 8);
    EXPECT_EQ(l[0], QStringLiteral("Méthode de Monte-Carlo"));
    EXPECT_EQ(l[1], QStringLiteral("1024 itérations"));
    EXPECT_EQ(l[2], QStringLiteral("u(x)=incertitude-type sur x"));
    double sxx = 0;
    const double moyenne = 0.05 * (n - 1) / 2;
    for (int r = 0; r < n; ++r)
        sxx += (0.05 * r - moyenne) * (0.05 * r - moyenne);
    const double attendu = sigma / std::sqrt(sxx); // no Student factor
    EXPECT_NEAR(Ecart(QStringLiteral("a")), attendu, 0.1 * attendu) << l.join(u'|').toStdString();
    EXPECT_NEAR(Param("a"), 2, 4 * attendu / std::sqrt(1024.0) + 1e-3);
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("Chi2/(N-p)="))) << l.last().toStdString();
    EXPECT_TRUE(Identiques(*p.ValeurVar[t], tAvant));
    EXPECT_TRUE(Identiques(*p.ValeurVar[u], uAvant));
    EXPECT_TRUE(Identiques(*p.ValeurVar[autres.back()], wAvant));
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_FALSE(service().MonteCarloActif);
}

TEST_F(MonteCarlo, ModelWithoutUncertaintiesIsRefused)
{
    Donnees(20, 0, 0.1, [](double x) { return 2 * x + 1; });
    Colonne(u, 0.1); // t has none
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
    service().LanceModele(true);
    const double a = Param("a");
    const TVecteur uAvant = *PageCourante()->ValeurVar[u];
    service().MonteCarloItemClick();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, QStringLiteral("Incertitudes non définies"));
    EXPECT_EQ(Param("a"), a);
    EXPECT_TRUE(Identiques(*PageCourante()->ValeurVar[u], uAvant));
    EXPECT_FALSE(service().MonteCarloActif);
}

TEST_F(MonteCarlo, FailedDrawsAreCountedNotAveraged)
{
    // A draw below zero of the row-3 value of w leaves the model without a value there.
    const CodeGrandeur w = AjouteExperimentale(QStringLiteral("w"), Variable);
    MajIndexGrandeurs();
    Donnees(20, 0, 0.1, [](double x) { return 2 * x + 1; });
    Colonne(u, 0.05);
    Colonne(t, 0);
    Colonne(w, 0, [](int) { return 1.0; });
    (*PageCourante()->IncertVar[w])[3] = 1;
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b*sqrt(w)"));
    service().LanceModele(true);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    ReglagesAjustement.NbreMonteCarlo = 1024;
    service().MonteCarloItemClick();
    const QStringList l = Resultats();
    ASSERT_GE(l.size(), 4);
    const QRegularExpression echecs(QStringLiteral("^(\\d+) tirages sans ajustement, écartés$"));
    const auto m = echecs.match(l[3]);
    ASSERT_TRUE(m.hasMatch()) << l.join(u'|').toStdString();
    const int nombre = m.captured(1).toInt();
    EXPECT_GT(nombre, 100); // about one draw in six
    EXPECT_LT(nombre, 250);
    EXPECT_NEAR(Param("a"), 2, 0.05);
    EXPECT_NEAR(Param("b"), 1, 0.05);
    EXPECT_TRUE(dialogues->vus.empty());
}

TEST_F(MonteCarlo, GaussianDrawsAreSeededAndNaNStaysNaN)
{
    std::mt19937_64 &alea = service().aleaMonteCarlo;
    EXPECT_TRUE(std::isnan(TirageGauss(alea, 1, NaN)));
    EXPECT_TRUE(std::isnan(TirageGauss(alea, NaN, 1)));
    alea.seed(7);
    const double premier = TirageGauss(alea, 0, 1);
    alea.seed(7);
    EXPECT_EQ(TirageGauss(alea, 0, 1), premier);
    double somme = 0, somme2 = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        const double x = TirageGauss(alea, 3, 2);
        somme += x;
        somme2 += x * x;
    }
    const double m = somme / n;
    EXPECT_NEAR(m, 3, 0.05);
    EXPECT_NEAR(std::sqrt(somme2 / n - m * m), 2, 0.05);
}

} // namespace
