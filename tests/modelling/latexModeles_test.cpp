// The models as "Exporter Latex" writes them after a fit in the main window: each written
// from what it means, whatever happened to the document's quantities since.
#include "modeles_fixture.h"
#include "app/suppression.h"
#include "app/valeurs.h"
#include "files/compileLatex.h"
#include "numerics/constmes.h"
#include "numerics/listeLatex.h"
#include "views/exportLatexMenu.h"

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

class LatexModeles : public ModelesDemarres
{
protected:
    // The .tex "Exporter Latex" writes with the model ticked.
    QString exporte(const QString &nom = QStringLiteral("export"))
    {
        ExporteLatexParLeMenu(*fenetre, dossier.filePath(nom), [](TLatexDlg &d) { d.ModeleVariabCB->setChecked(true); });
        QFile f(dossier.filePath(nom + QStringLiteral(".tex")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    void ajuste(const QString &memo)
    {
        fenetre->MemoModele->setPlainText(memo);
        service().LanceModele(true);
        ASSERT_TRUE(PageCourante()->ParamAjustes);
    }

    QTemporaryDir dossier{QDir::home().filePath(QStringLiteral("latex-XXXXXX"))};
};

// A charge fitted with its differential equation: the derivative and its right side.
TEST_F(LatexModeles, ADifferentialModelWritesItsDerivativeAndItsRightSide)
{
    Donnees(41, 0, 0.05, [](double x) { return 5 * (1 - std::exp(-x / 0.5)); });
    ajuste(QStringLiteral("u'=(E-u)/tau"));
    ASSERT_EQ(Modeles[1]->genreC, g_diff1);
    const QString tex = exporte();
    EXPECT_TRUE(tex.contains(QStringLiteral("\n\\[ u'=\\frac{E-u}{tau} \\]\n"))) << tex.toStdString();
}

// Two models fitted, then the second one's quantity deleted with "Supprimer grandeur": the
// model left written with its quotient, never a product by the parameter.
TEST_F(LatexModeles, AQuotientStaysAQuotientAfterAQuantityIsDeleted)
{
    const CodeGrandeur z = AjouteExperimentale(QStringLiteral("z"), Variable);
    MajIndexGrandeurs();
    Donnees(41, 0, 0.05, [](double x) { return 2 * x; });
    for (int i = 0; i < 41; ++i)
        (*PageCourante()->ValeurVar[z])[std::size_t(i)] = 3 * std::exp(-0.05 * i / 0.4);
    ajuste(QStringLiteral("u=a*t\nz=b*exp(-t/c)"));
    const QString avant = exporte();
    EXPECT_TRUE(avant.contains(QStringLiteral("\\[ {\\color{"))) << avant.toStdString();
    EXPECT_TRUE(avant.contains(QStringLiteral("z=b\\cdot \\exp (-\\frac{t}{c})}"))) << avant.toStdString();

    // The values tab shown, as where the user deletes a quantity.
    fenetre->resize(900, 600);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    TFValeurs &valeurs = *FValeurs;
    valeurs.Feuillets->setCurrentWidget(valeurs.VariabSheet);
    valeurs.FeuilletsChange();
    ASSERT_TRUE(QTest::qWaitFor([&valeurs] { return valeurs.DelGrandeurItem->isEnabled(); }, 5000));
    dialogues->reponses = {TreponseDialogue::Oui};
    repondModal<TSuppressionDlg>([](TSuppressionDlg &d) {
        const auto trouves = d.ListeVariableBox->findItems(QStringLiteral("z"), Qt::MatchExactly);
        ASSERT_EQ(trouves.size(), 1);
        d.ListeVariableBox->setCurrentItem(trouves.front());
        d.OKBtn->click();
    });
    valeurs.DelGrandeurItem->trigger();
    ASSERT_EQ(IndexNom(QStringLiteral("z")), grandeurInconnue);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    QCoreApplication::processEvents();
    fenetre->AjusteBtn->click();
    const QString apres = exporte(QStringLiteral("apres"));
    EXPECT_FALSE(apres.contains(QStringLiteral("\\cdot c"))) << apres.toStdString();
    EXPECT_TRUE(apres.contains(QStringLiteral("\\exp (-\\frac{t}{c})"))) << apres.toStdString();
}

// The numbers of the document (name=value unit) outside siunitx's \SI and \num: those that
// LaTeX prints as they are written, with their decimal point.
QStringList nombresHorsSi(QString texte)
{
    static const QRegularExpression si(QStringLiteral(R"(\\(SI|num)\{[^{}]*\}(\{[^{}]*\})?)"));
    texte.remove(si);
    QStringList nombres;
    static const QRegularExpression decimal(QStringLiteral(R"([0-9]+\.[0-9]+)"));
    for (const QRegularExpressionMatch &m : decimal.globalMatch(texte))
        nombres << m.captured();
    return nombres;
}

// A temperature in °C over three pages fitted by a line, exported under French
// settings: every number of the results is written through siunitx, which gives it the
// document's comma; the curve drawn is the fitted one, its parameters written with the digits
// that pgfplots computes with; each page's title starts a paragraph alike; and it compiles.
TEST_F(LatexModeles, UnderFrenchSettingsTheResultsTakeTheCommaAndTheCurveIsTheFit)
{
    SeparateurDecimal = u',';
    grandeurs[u]->setNomUnite(QStringLiteral("°C"));
    for (int p = 1; p <= 3; ++p) {
        Donnees(21, 1, 0.5, [p](double x) { return 3.01 * x + 1.4963 + 0.02 * p * std::sin(7 * x); });
        ajuste(QStringLiteral("u=a*t+b"));
    }
    const double a = Param(QStringLiteral("a")), b = Param(QStringLiteral("b"));
    ASSERT_NEAR(b, 1.496, 0.05);
    peint();
    const QString tex = exporte();
    SCOPED_TRACE(tex.toStdString());
    const qsizetype debut = tex.indexOf(QStringLiteral("Modélisation"));
    const qsizetype fin = tex.indexOf(QStringLiteral("\\begin{tikzpicture}"));
    ASSERT_TRUE(debut >= 0 && fin > debut);
    const QString resultats = tex.mid(debut, fin - debut);
    EXPECT_TRUE(resultats.contains(TexteUtilisateurLatex(constmes::IncertSur)));
    EXPECT_EQ(nombresHorsSi(resultats), QStringList());

    // The model's curve: its numbers are a and b of the last page to 7 digits.
    static const QRegularExpression courbe(QStringLiteral(R"(\\addplot\[domain=[^\]]*\]\{(.*)\};)"));
    const QString expression = courbe.match(tex).captured(1);
    ASSERT_FALSE(expression.isEmpty());
    QList<double> nombres;
    static const QRegularExpression nombre(QStringLiteral(R"([0-9]+(\.[0-9]+)?(\*10\^\((-?[0-9]+)\))?)"));
    for (const QRegularExpressionMatch &m : nombre.globalMatch(expression))
        nombres << m.captured(0).section(u'*', 0, 0).toDouble() * std::pow(10.0, m.captured(3).toInt());
    ASSERT_EQ(nombres.size(), 2) << expression.toStdString();
    EXPECT_NEAR(nombres[0], a, 1e-6 * a);
    EXPECT_NEAR(nombres[1], b, 1e-6 * b);

    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(tex.contains(QStringLiteral("\n\n\\noindent N\\degres%1").arg(p)));
    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    EXPECT_EQ(CompileLatex(dossier.path(), QStringLiteral("export.tex")), QString());
    // For a look at the page.
    QDir().mkpath(QStringLiteral(MESURIEL_CAPTURES));
    QFile::remove(QStringLiteral(MESURIEL_CAPTURES "/latexFrancais.pdf"));
    QFile::copy(dossier.filePath(QStringLiteral("export.pdf")), QStringLiteral(MESURIEL_CAPTURES "/latexFrancais.pdf"));
}

} // namespace

namespace {

// A power of ten in a text shown: "10" and a superscript exponent, or a LaTeX one.
bool puissanceDix(const QString &texte)
{
    static const QRegularExpression puissance(QStringLiteral("10([⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺]|\\^)"));
    return texte.contains(puissance);
}

} // namespace

// Data typed in 10⁻⁷ J (as from grams and centimetres) fitted with u=a·t+b: each value with
// one power of ten, a prefix, on screen (a in mW, the uncertainty on u in µJ), in the LaTeX
// export and in the PDF report.
TEST_F(LatexModeles, AUnitWithAPowerOfTenShowsEachResultWithAPrefix)
{
    grandeurs[t]->setNomUnite(QStringLiteral("s"));
    grandeurs[u]->setNomUnite(QStringLiteral("10^-7 J"));
    Donnees(21, 0, 0.1, [](double x) { return 20000 * x + 3000 + 500 * std::sin(37 * x); });
    ajuste(QStringLiteral("u=a*t+b"));
    const QStringList ecran = fenetre->MemoResultat->toPlainText().split(u'\n');
    for (const QString &l : ecran)
        EXPECT_FALSE(puissanceDix(l)) << l.toStdString();
    EXPECT_TRUE(ecran.filter(QRegularExpression(QStringLiteral("^a=\\([\\d.,]+ ±[\\d.,]+\\) mW$"))).size() == 1)
        << ecran.join(u'|').toStdString();
    EXPECT_TRUE(ecran.filter(QRegularExpression(QStringLiteral("^b=\\([\\d.,]+ ±[\\d.,]+\\) µJ$"))).size() == 1)
        << ecran.join(u'|').toStdString();
    EXPECT_TRUE(ecran.filter(QRegularExpression(QStringLiteral("^Incert\\. \\(95%\\) sur u=[\\d.,]+ µJ$"))).size() == 1)
        << ecran.join(u'|').toStdString();

    const QString tex = exporte();
    EXPECT_TRUE(tex.contains(QStringLiteral("$a$=(1.998 $\\pm$0.028) \\si{\\milli W}"))) << tex.toStdString();
    for (const QString &l : tex.split(u'\n')) {
        if (l.contains(QStringLiteral("\\si")) || l.contains(QStringLiteral("\\SI"))) {
            EXPECT_FALSE(puissanceDix(l)) << l.toStdString();
        }
    }

    const QString pdf = RapportPdf(*fenetre);
    EXPECT_TRUE(pdf.contains(ecran.filter(QStringLiteral("a=")).value(0))) << pdf.toStdString();
    EXPECT_FALSE(puissanceDix(pdf)) << pdf.toStdString();
}


namespace {

// A parameter and the unit it is shown with, on screen and inside \si.
struct UniteParametre
{
    const char *nom;
    const char16_t *ecran;
    const char16_t *latex;
};

// A model of u (°C) fitted on t in the unit uniteT, from the start given to its parameters.
struct CasCelsius
{
    const char *uniteT;
    const char *modele;
    std::function<double(double)> f;
    double t0;
    std::vector<std::pair<QString, double>> depart;
    std::vector<UniteParametre> parametres;
};

// The unit of the result line of parameter nom: what follows its value and uncertainty.
QString uniteEcran(const QStringList &lignes, const QString &nom)
{
    for (const QString &l : lignes)
        if (l.startsWith(nom + QStringLiteral("=(")))
            return l.mid(l.indexOf(u')') + 1).trimmed();
    return QStringLiteral("(absent)");
}

// The argument of the \si after parameter nom's result in the LaTeX text; empty without one.
QString uniteLatex(const QString &tex, const QString &nom)
{
    const QRegularExpression ligne(QStringLiteral(R"(\$%1\$=\([^)\n]*\)( \\si\{(.*)\})?\n)")
                                       .arg(QRegularExpression::escape(nom)));
    const QRegularExpressionMatch m = ligne.match(tex);
    return m.hasMatch() ? m.captured(2) : QStringLiteral("(absent)");
}

} // namespace

// A temperature u in °C fitted against t: each parameter's unit follows from the model and
// the units of u and t, with degrees Celsius where it has kelvins (°C/s for a slope, °C for a
// factor or an offset), never kelvins; a unit that no text expresses (a·t^b) is not shown.
// Alike on screen, in the LaTeX export and in the PDF report.
TEST_F(LatexModeles, ParametersOfATemperatureInCelsiusKeepDegreesCelsius)
{
    const auto ondule = [](double x) { return 0.02 * std::sin(7 * x); };
    const CasCelsius cas[] = {
        {"", "u=a*t+b", [&](double x) { return 3.01 * x + 20.5 + ondule(x); }, 0, {},
         {{"a", u"°C", u"\\degree C"}, {"b", u"°C", u"\\degree C"}}},
        {"s", "u=a*t+b", [&](double x) { return 3.01 * x + 20.5 + ondule(x); }, 0, {},
         {{"a", u"°C/s", u"\\degree C/s"}, {"b", u"°C", u"\\degree C"}}},
        {"s", "u=a*t", [&](double x) { return 3.01 * x + ondule(x); }, 0, {}, {{"a", u"°C/s", u"\\degree C/s"}}},
        {"s", "u=a*t^2+b", [&](double x) { return 3.01 * x * x + 20.5 + ondule(x); }, 0, {},
         {{"a", u"°C/s²", u"\\degree C/s^2"}, {"b", u"°C", u"\\degree C"}}},
        {"s", "u=a*t^b", [&](double x) { return 3.01 * std::pow(x, 1.3) + ondule(x); }, 1, {{"a", 1}, {"b", 1}},
         {{"a", u"", u""}, {"b", u"", u""}}},
        {"s", "u=k/t", [&](double x) { return 3.01 / x + ondule(x) / 10; }, 1, {},
         {{"k", u"s.°C", u"s.\\degree C"}}},
        {"h", "u=a*t+b", [&](double x) { return 3.01 * x + 20.5 + ondule(x); }, 0, {},
         {{"a", u"°C/h", u"\\degree C/h"}, {"b", u"°C", u"\\degree C"}}},
        // Thousandths of a degree: in °C itself with the value's own digits, as °C takes no
        // prefix.
        {"s", "u=a*t+b", [&](double x) { return 0.00301 * x + 0.0042 + ondule(x) / 1000; }, 0, {},
         {{"a", u"°C/s", u"\\degree C/s"}, {"b", u"°C", u"\\degree C"}}},
    };
    grandeurs[u]->setNomUnite(QStringLiteral("°C"));
    QStringList lignesEcran;
    int k = 0;
    for (const CasCelsius &c : cas) {
        SCOPED_TRACE(std::string(c.modele) + ", t in " + c.uniteT);
        grandeurs[t]->setNomUnite(QString::fromUtf8(c.uniteT));
        Donnees(21, c.t0, 0.5, c.f);
        fenetre->MemoModele->setPlainText(QString::fromUtf8(c.modele));
        service().LanceModele(false);
        for (const auto &[nom, valeur] : c.depart)
            for (int i = 1; i <= NbreParam; ++i)
                if (Parametres[i]->nom == nom)
                    PageCourante()->ValeurParam[i] = valeur;
        service().LanceModele(true);
        ASSERT_TRUE(PageCourante()->ParamAjustes);
        const QStringList ecran = fenetre->MemoResultat->toPlainText().split(u'\n');
        const QString tex = exporte(QStringLiteral("celsius%1").arg(k++));
        for (const UniteParametre &p : c.parametres) {
            const QString nom = QString::fromUtf8(p.nom);
            EXPECT_EQ(uniteEcran(ecran, nom), QString::fromUtf16(p.ecran)) << p.nom;
            EXPECT_EQ(uniteLatex(tex, nom), QString::fromUtf16(p.latex)) << p.nom << "\n" << tex.toStdString();
            const QRegularExpression ligne(QStringLiteral("^") + QRegularExpression::escape(nom) + QStringLiteral("=\\("));
            lignesEcran << ecran.filter(ligne);
        }
    }
    const QString pdf = RapportPdf(*fenetre);
    for (const QString &l : lignesEcran)
        EXPECT_TRUE(pdf.contains(l.trimmed())) << l.toStdString();
}
