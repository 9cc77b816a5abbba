// The Monte Carlo estimate: seeded draws within the data's uncertainties, the standard
// deviation of the fitted slope against its textbook value, the data given back exactly,
// failed draws counted apart, and no box opened during the run.
#include "modeles_fixture.h"
#include "modelling/monteCarlo.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"

#include <QMap>
#include <QTimer>

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// A displayed value: "23.61·10⁻³" reads 23.61e-3.
double NombreAffiche(QString texte)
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

// The line that starts with debut ("u(a)=", "Chi2/(N-p)="): its number and its unit.
struct TvaleurLue
{
    double nombre = NaN;
    QString unite;
};

TvaleurLue ValeurLigne(const QStringList &lignes, const QString &debut)
{
    for (const QString &l : lignes)
        if (l.startsWith(debut)) {
            const QString texte = l.mid(debut.size()).trimmed();
            try {
                return {NombreAffiche(texte.section(u' ', 0, 0)), texte.section(u' ', 1)};
            } catch (const Exception &) {
                ADD_FAILURE() << "not a number: " << l.toStdString();
                return {};
            }
        }
    ADD_FAILURE() << "no line " << debut.toStdString();
    return {};
}

bool Identiques(const TVecteur &a, const TVecteur &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
            return false;
    return true;
}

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
    double Ecart(const QString &nom) const
    {
        return ValeurLigne(Resultats(), QStringLiteral("u(") + nom + QStringLiteral(")=")).nombre;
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

// ChargeRC of the examples, opened as the teacher opens it, fitted by the panel's button and
// then by its "MonteCarlo" item.
class MonteCarloChargeRC : public ModelisationInstallee
{
protected:
    void SetUp() override
    {
        ModelisationInstallee::SetUp();
        dialogues->noms = {RepExemples + QStringLiteral("ChargeRC.mw3")};
        fenetre->ExemplesItemClick();
        ASSERT_NE(PageCourante(), nullptr);
        fenetre->resize(900, 600);
        fenetre->show();
        fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        peint();
        ASSERT_TRUE(fenetre->PanelModele->isVisible()); // the document's model opens it
    }
    void Incertitudes(double ut, double uuC)
    {
        Tpage &p = *PageCourante();
        for (int r = 0; r < p.nmes(); ++r) {
            (*p.IncertVar[IndexNom(QStringLiteral("t"))])[r] = ut;
            (*p.IncertVar[IndexNom(QStringLiteral("uC"))])[r] = uuC;
        }
    }
    struct Tresultat
    {
        double chi2Ajustement = NaN;
        double chi2Relatif = NaN; // as the fit computed it, before the display's rounding
        QMap<QString, double> ajustes; // the parameters as the fit left them
        QMap<QString, double> ecarts;  // and their standard deviations
        QStringList lignes;
    };
    // The model fitted, then its Monte Carlo run from the given seed.
    Tresultat AjusteEtTire(const QString &modele, std::uint64_t graine)
    {
        fenetre->MemoModele->setPlainText(modele);
        fenetre->AjusteBtn->click();
        Tresultat r;
        EXPECT_TRUE(PageCourante()->ParamAjustes) << modele.toStdString();
        if (ReglagesAjustement.TraceEllipse)
            r.chi2Ajustement = ValeurLigne(fenetre->MemoResultat->toPlainText().split(u'\n'), constmes::Chi2Relatif).nombre;
        r.chi2Relatif = Modeles[1]->chi2Relatif;
        for (int j = 1; j <= NbreParam; ++j) {
            r.ajustes[Parametres[j]->nom] = PageCourante()->ValeurParam[j];
            r.ecarts[Parametres[j]->nom] = PageCourante()->EcartTypeParam[j];
        }
        ServiceModeles().aleaMonteCarlo.seed(graine);
        ServiceModeles().MonteCarloItem->trigger();
        r.lignes = fenetre->MemoResultat->toPlainText().split(u'\n');
        return r;
    }
};

// The differential form starts every draw from the measured point the fit starts from, and
// weighs as its fit does: with the same weights on both sides (χ² with t exact, or no χ² with
// t drawn too), its deviations are those of the explicit form over the same draws, its means
// are its fitted values, and its χ² is that of the integrated model, as after its fit.
TEST_F(MonteCarloChargeRC, TheDifferentialFormGivesTheFiguresOfTheExplicitOne)
{
    struct Tcas
    {
        bool chi2;
        double ut;
    };
    const CodeGrandeur uC = IndexNom(QStringLiteral("uC"));
    const TVecteur mesures = *PageCourante()->ValeurVar[uC];
    for (const Tcas cas : {Tcas{true, 0}, Tcas{false, 0.01}}) {
        SCOPED_TRACE(cas.chi2 ? "chi2, t exact" : "no chi2, t drawn");
        ReglagesAjustement.TraceEllipse = cas.chi2;
        Incertitudes(cas.ut, 0.01);
        const Tresultat explicite = AjusteEtTire(QStringLiteral("uC=E*(1-exp(-t/tau))"), 20240611u);
        const Tresultat differentiel = AjusteEtTire(QStringLiteral("uC'=(E-uC)/tau"), 20240611u);
        ASSERT_EQ(differentiel.lignes.value(0), constmes::MethodeMonteCarlo) << differentiel.lignes.join(u'|').toStdString();
        for (const char *nom : {"E", "tau"}) {
            const QString debut = QStringLiteral("u(") + QString::fromLatin1(nom) + QStringLiteral(")=");
            const TvaleurLue e = ValeurLigne(explicite.lignes, debut);
            const TvaleurLue d = ValeurLigne(differentiel.lignes, debut);
            EXPECT_EQ(d.unite, e.unite) << nom;
            // The same draws: the deviations agree far better than their own 2 % scatter.
            EXPECT_NEAR(d.nombre, e.nombre, 0.02 * e.nombre) << nom;
            const TvaleurLue moyenne = ValeurLigne(differentiel.lignes, QString::fromLatin1(nom) + u'=');
            EXPECT_NEAR(moyenne.nombre, differentiel.ajustes.value(QString::fromLatin1(nom)), 0.002) << nom;
        }
        if (cas.chi2) {
            const double chi2 = ValeurLigne(differentiel.lignes, constmes::Chi2Relatif).nombre;
            EXPECT_NEAR(chi2, differentiel.chi2Ajustement, 0.01 * differentiel.chi2Ajustement);
        }
        EXPECT_TRUE(dialogues->vus.empty());
        EXPECT_TRUE(Identiques(*PageCourante()->ValeurVar[uC], mesures));
    }
}

// With an uncertainty on t too, the χ² weighs each point by u(uC)² + (duC/dt·u(t))² whatever
// the form the law is written in: the slope of the differential form is its right-hand side
// on the integrated solution. Both forms then give the same fit, the same χ², and Monte Carlo
// deviations that agree within the scatter of the draws.
TEST_F(MonteCarloChargeRC, AnUncertaintyOnTheAbscissaWeighsBothFormsAlike)
{
    ReglagesAjustement.TraceEllipse = true;
    Incertitudes(0.01, 0.01);
    // The differential form starts from the first measured point, the explicit one from
    // the origin: the same law when that point is the origin.
    Tpage &p = *PageCourante();
    (*p.ValeurVar[IndexNom(QStringLiteral("uC"))])[0] = 0;
    p.RecalculP();
    const Tresultat explicite = AjusteEtTire(QStringLiteral("uC=E*(1-exp(-t/tau))"), 20240612u);
    const Tresultat differentiel = AjusteEtTire(QStringLiteral("uC'=(E-uC)/tau"), 20240612u);
    // One Runge-Kutta step of 0.1 s per row on τ ≈ 1 s leaves the integrated curve within
    // about 1e-6 of the exponential: the fits agree to that order.
    constexpr double precision = 1e-5;
    for (const char *texte : {"E", "tau"}) {
        const QString nom = QString::fromLatin1(texte);
        EXPECT_NEAR(differentiel.ajustes.value(nom), explicite.ajustes.value(nom),
                    precision * std::abs(explicite.ajustes.value(nom))) << texte;
        EXPECT_NEAR(differentiel.ecarts.value(nom), explicite.ecarts.value(nom), precision * explicite.ecarts.value(nom))
            << texte;
        // The same draws but the start row, which the differential form never draws.
        const QString debut = QStringLiteral("u(") + nom + QStringLiteral(")=");
        const double e = ValeurLigne(explicite.lignes, debut).nombre;
        EXPECT_NEAR(ValeurLigne(differentiel.lignes, debut).nombre, e, 0.02 * e) << texte;
    }
    EXPECT_NEAR(differentiel.chi2Relatif, explicite.chi2Relatif, precision * explicite.chi2Relatif);
    EXPECT_EQ(differentiel.chi2Ajustement, explicite.chi2Ajustement); // the three digits shown
    const double chi2 = ValeurLigne(explicite.lignes, constmes::Chi2Relatif).nombre;
    EXPECT_NEAR(ValeurLigne(differentiel.lignes, constmes::Chi2Relatif).nombre, chi2, 0.01 * chi2);
    EXPECT_TRUE(dialogues->vus.empty());
}

} // namespace
