// A document of several pages, each fitted in turn, as a teacher goes through it: whatever
// tabs were visited and pages turned, the Graphe tab, its residuals and the PDF report show
// each page's own parameters, curve and result lines.
#include "modeles_fixture.h"
#include "app/modif.h"
#include "app/valeurs.h"
#include "graph/graphkerDessin.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/statcalc.h"
#include "views/grapheResidu.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Page p's signal: its own amplitude, period, phase, offset and noise.
double Signal(int p, int i)
{
    const double t = 0.02 * i;
    const double bruit = 0.004 * p * p * (i % 3 - 1) + 0.003 * ((i * 7) % 5 - 2);
    return 0.1 * p + p * std::cos(2 * std::numbers::pi * t / (0.4 + 0.1 * p) + 0.3 * p) + bruit;
}

// Page p's charge of a capacitor: E = 5 V, tau = 0.2, 0.5, 1 and 2 s, sampled over five tau
// with a noise of a few millivolts.
double Tau(int p) { return std::array{0.2, 0.5, 1.0, 2.0}[std::size_t(p - 1)]; }
double TempsCharge(int p, int i) { return Tau(p) * 0.05 * i; }
double Charge(int p, int i)
{
    return 5 * (1 - std::exp(-TempsCharge(p, i) / Tau(p))) + 0.004 * ((i * 7 + p) % 5 - 2);
}

class PagesModele : public FenetreModelisee
{
protected:
    // A logger's file of four runs of t and y (named y), 101 rows each, its values (t, y) of
    // run p and row i, opened as "Ouvrir" opens it.
    void ouvreQuatreRuns(const QString &nomFichier, const QByteArray &y,
                         const std::function<std::pair<double, double>(int, int)> &valeurs)
    {
        const QString csv = dossier.filePath(nomFichier);
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray texte = "Set1;Set1;Set2;Set2;Set3;Set3;Set4;Set4\n";
        for (int p = 1; p <= 4; ++p)
            texte += (p > 1 ? ";t;" : "t;") + y;
        texte += '\n';
        for (int i = 0; i <= 100; ++i) {
            for (int p = 1; p <= 4; ++p) {
                const auto [t, v] = valeurs(p, i);
                texte += (p > 1 ? ";" : "") + QByteArray::number(t, 'g', 12) + ';' + QByteArray::number(v, 'g', 12);
            }
            texte += '\n';
        }
        f.write(texte.replace('.', ','));
        f.close();
        ModifFichier = false;
        fenetre->OuvreFichierExterieur(csv);
        ASSERT_EQ(NbrePages, 4);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        peintGraphe();
    }
    void ouvreQuatrePages()
    {
        ouvreQuatreRuns(QStringLiteral("quatre.csv"), "u", [](int p, int i) { return std::pair{0.02 * i, Signal(p, i)}; });
    }
    // Four charges of uC, one a run.
    void ouvreQuatreCharges()
    {
        ouvreQuatreRuns(QStringLiteral("charges.csv"), "uC",
                        [](int p, int i) { return std::pair{TempsCharge(p, i), Charge(p, i)}; });
    }
    // uC'=(E-uC)/tau typed in the panel and "Ajuster" pressed on each page, from page 1 to 4.
    void ajusteChaqueCharge()
    {
        if (fenetre->PanelModele->isHidden())
            fenetre->ModeleBtn->click();
        ASSERT_FALSE(fenetre->PanelModele->isHidden());
        fenetre->MemoModele->clear();
        QTest::keyClicks(fenetre->MemoModele, QStringLiteral("uC'=(E-uC)/tau"));
        for (int p = 1; p <= NbrePages; ++p) {
            if (p > 1)
                fenetre->PageSuivBtn->click();
            ASSERT_EQ(pageCourante, p);
            QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
            ASSERT_TRUE(PageCourante()->ParamAjustes) << p;
            ASSERT_NEAR(Param(QStringLiteral("tau")), Tau(p), 0.02 * Tau(p)) << p;
        }
        peintGraphe();
    }
    // The residuals graph's curve, once the window has painted what it shows.
    static const TCourbe *courbeResidus()
    {
        const TgrapheResidu &g = *GrapheResiduVues();
        return g.courbes.size() == 1 ? g.courbes[0].get() : nullptr;
    }
    // The residuals graph shows the current page's own residuals, uC minus the charge
    // uC0 + (E - uC0)(1 - e^(-(t - t0)/tau)) from the fit range's first row with the page's
    // parameters, and its 95 % lines at the page's Student limit (the window is given the
    // time to paint them).
    void residusDeLaCharge(const std::string &quand)
    {
        const Tpage &p = *PageCourante();
        const TVecteur &t = *p.ValeurVar[0], &uC = *p.ValeurVar[1];
        const int debut = p.Debut[1];
        const double E = Param(QStringLiteral("E")), tau = Param(QStringLiteral("tau"));
        std::vector<double> temps, attendus;
        double S = 0;
        for (int i = debut; i <= p.Fin[1]; ++i) {
            const double t0 = t[std::size_t(debut)], u0 = uC[std::size_t(debut)];
            temps.push_back(t[std::size_t(i)]);
            attendus.push_back(uC[std::size_t(i)] - (E + (u0 - E) * std::exp(-(t[std::size_t(i)] - t0) / tau)));
            S += attendus.back() * attendus.back();
        }
        const auto montre = [&] {
            const TCourbe *c = courbeResidus();
            if (c == nullptr || FinCourbe(*c) - c->DebutC + 1 != int(attendus.size()))
                return false;
            for (std::size_t k = 0; k < attendus.size(); ++k)
                if ((*c->valX)[std::size_t(c->DebutC) + k] != temps[k] ||
                    !(std::abs((*c->valY)[std::size_t(c->DebutC) + k] - attendus[k]) < 2e-4))
                    return false;
            return true;
        };
        [[maybe_unused]] const bool vu = QTest::qWaitFor(montre, 5000); // the details below say what differs
        const TCourbe *c = courbeResidus();
        ASSERT_NE(c, nullptr) << quand << " page " << pageCourante;
        ASSERT_EQ(FinCourbe(*c) - c->DebutC + 1, int(attendus.size())) << quand << " page " << pageCourante;
        for (std::size_t k = 0; k < attendus.size(); ++k) {
            ASSERT_EQ((*c->valX)[std::size_t(c->DebutC) + k], temps[k]) << quand << " page " << pageCourante << " row " << k;
            ASSERT_NEAR((*c->valY)[std::size_t(c->DebutC) + k], attendus[k], 2e-4) << quand << " page " << pageCourante << " row " << k;
        }
        // The 95 % lines within a tenth of twice the residuals' standard deviation.
        const double ecart = std::sqrt(S / double(attendus.size() - 2));
        const TgrapheResidu &g = *GrapheResiduVues();
        ASSERT_EQ(g.DessinLines.size(), 2u) << quand;
        for (const auto &ligne : g.DessinLines)
            EXPECT_NEAR(std::abs(ligne->yReal), 2 * ecart, 0.2 * ecart) << quand << " page " << pageCourante;
    }
    // "Sinusoïde" chosen in the predefined models ("Modèles") and fitted on the current page.
    void ajusteSinusoide()
    {
        repondModal<TChoixModeleDlg>([](TChoixModeleDlg &d) {
            for (QWidget *onglet : {d.PredefinieTab, d.OscillationsTab})
                if (onglet->isAncestorOf(d.SinusBtn))
                    d.PageControl->setCurrentWidget(onglet);
            d.SinusBtn->click();
            d.NouveauBtn->click();
        });
        fenetre->ModeleGrBtn->click();
        ASSERT_TRUE(PageCourante()->ParamAjustes);
        peintGraphe();
    }
    // The sinusoid fitted on page 1, then ">" and "Ajuster" on each other page, and "<" back to
    // page 1.
    void ajusteChaquePage()
    {
        ajusteSinusoide();
        for (int p = 2; p <= NbrePages; ++p) {
            fenetre->PageSuivBtn->click();
            ASSERT_EQ(pageCourante, p);
            QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
            ASSERT_TRUE(PageCourante()->ParamAjustes) << p;
        }
        while (pageCourante > 1)
            fenetre->PagePrecBtn->click();
        peintGraphe();
    }
    static std::vector<double> ParametresDeLaPage()
    {
        const auto &v = PageCourante()->ValeurParam;
        return {v.begin() + 1, v.begin() + 1 + NbreParam};
    }
    // The model's value at t with the current page's parameters.
    static double Modele(double t)
    {
        const double tour = AngleEnDegre ? 360 : 2 * std::numbers::pi; // the phase's unit
        const double angle = tour * t / Param(QStringLiteral("T")) + Param(QStringLiteral("φ"));
        return Param(QStringLiteral("a")) + Param(QStringLiteral("b")) * std::cos(angle * 2 * std::numbers::pi / tour);
    }
    // "Incert. (95%) sur u=…" of page p's fit: √(S/ν) of its residuals over its fit interval,
    // less its 4 parameters.
    static QString IncertitudeAttendue(int p)
    {
        double S = 0;
        const Tpage &page = *pages[std::size_t(p)];
        const CodeGrandeur u = IndexNom(QStringLiteral("u"));
        for (int i = page.Debut[1]; i <= page.Fin[1]; ++i) {
            const double r = (*page.ValeurVar[std::size_t(u)])[std::size_t(i)] - page.Theorique(1)[std::size_t(i)];
            S += r * r;
        }
        return constmes::IncertSur + grandeurs[std::size_t(u)]->formatNomEtUnite(std::sqrt(S / (page.Fin[1] - page.Debut[1] + 1 - 4)), false);
    }
    // The current page's model curve runs through the model with its parameters.
    static void courbeDeLaPage(const std::string &quand)
    {
        const std::vector<const TCourbe *> modele = CourbesModeleAffichees();
        ASSERT_EQ(modele.size(), 1u) << quand;
        const TCourbe &c = *modele[0];
        ASSERT_GT(FinCourbe(c), c.DebutC + 50) << quand;
        for (int k = c.DebutC; k <= FinCourbe(c); k += 7) {
            const double t = (*c.valX)[std::size_t(k)];
            ASSERT_NEAR((*c.valY)[std::size_t(k)], Modele(t), 1e-9) << quand << " page " << pageCourante << " t=" << t;
        }
    }
    // The residuals graph draws the current page's residuals, data minus its model.
    static void residusDeLaPage(const std::string &quand)
    {
        const TcalculStatistiqueResidu &stat = *Modeles[1]->ResiduStat;
        const Tpage &p = *PageCourante();
        ASSERT_TRUE(stat.StatOK) << quand;
        ASSERT_EQ(int(stat.Residus.size()), p.Fin[1] - p.Debut[1] + 1) << quand;
        const TVecteur &u = *p.ValeurVar[std::size_t(IndexNom(QStringLiteral("u")))];
        for (int i = p.Debut[1]; i <= p.Fin[1]; ++i)
            ASSERT_EQ(stat.Residus[std::size_t(i - p.Debut[1])], u[std::size_t(i)] - p.Theorique(1)[std::size_t(i)])
                << quand << " row " << i;
    }
    // The report as "Exporter PDF" builds it in its editor.
    QString rapportPdf() { return RapportPdf(*fenetre); }

    QTemporaryDir dossier;
};

// Four pages fitted one after the other, back on page 1: leaving Graphe for each other tab
// and coming back, with or without the residuals shown, page 1 keeps its own parameters, its
// curve and its results; every page shows its own "Incert. (95%)", on screen and in the PDF
// report.
TEST_F(PagesModele, EveryPageShowsItsOwnFitAfterTheTabTrips)
{
    ouvreQuatrePages();
    ajusteChaquePage();
    ASSERT_EQ(pageCourante, 1);
    ASSERT_EQ(NbreParam, 4);
    const auto parametres = ParametresDeLaPage();
    const QString resultats = fenetre->MemoResultat->toPlainText();
    courbeDeLaPage("before the trips");
    EXPECT_TRUE(resultats.contains(IncertitudeAttendue(1))) << resultats.toStdString();

    for (bool residus : {false, true}) {
        if (residus)
            fenetre->ResidusItem->trigger();
        for (QWidget *onglet : {fenetre->ValeursTab, fenetre->FFTtab, fenetre->StatTab, fenetre->GrapheParamTab}) {
            const std::string nom = onglet->objectName().toStdString() + (residus ? " with residuals" : "");
            fenetre->WindowTab->setCurrentWidget(onglet);
            QCoreApplication::processEvents();
            fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
            peintGraphe();
            EXPECT_EQ(ParametresDeLaPage(), parametres) << nom;
            EXPECT_EQ(fenetre->MemoResultat->toPlainText(), resultats) << nom;
            courbeDeLaPage(nom);
            if (residus)
                residusDeLaPage(nom);
        }
    }
    capture(fenetre->GraphePanel, QStringLiteral("pageUneApresOnglets"));

    const QString rapport = rapportPdf();
    for (int p = 1; p <= NbrePages; ++p) {
        SCOPED_TRACE(p);
        const QString incertitude = IncertitudeAttendue(p);
        EXPECT_TRUE(pages[std::size_t(p)]->TexteResultatModele.contains(incertitude))
            << pages[std::size_t(p)]->TexteResultatModele.join(u'|').toStdString();
        const qsizetype debut = rapport.indexOf(pages[std::size_t(p)]->TitrePage());
        const qsizetype fin = p < NbrePages ? rapport.indexOf(pages[std::size_t(p + 1)]->TitrePage()) : rapport.size();
        EXPECT_TRUE(rapport.mid(debut, fin - debut).contains(incertitude)) << rapport.toStdString();
        fenetre->PageSuivBtn->click();
    }
    for (int p = 1; p <= NbrePages; ++p) {
        EXPECT_TRUE(fenetre->MemoResultat->toPlainText().contains(IncertitudeAttendue(pageCourante)))
            << p << ": " << fenetre->MemoResultat->toPlainText().toStdString();
        fenetre->PageSuivBtn->click();
    }
}

// Four charges fitted by uC'=(E-uC)/tau, one a page, "Avec résidus" ticked on page 4: going
// back through every page with "<" and forward with ">", and after a trip through each other
// tab, the residuals graph shows the page's own residuals and 95 % lines; once the model text
// changes, the model is not computed and the graph is empty.
TEST_F(PagesModele, TheResidualsAreThoseOfThePageShown)
{
    ouvreQuatreCharges();
    ajusteChaqueCharge();
    ASSERT_EQ(pageCourante, 4);
    fenetre->ResidusItem->trigger();
    ASSERT_FALSE(fenetre->PaintBoxResidu->isHidden());
    residusDeLaCharge("ticked");
    while (pageCourante > 1) {
        fenetre->PagePrecBtn->click();
        peintGraphe();
        residusDeLaCharge("after <");
    }
    capture(fenetre->GraphePanel, QStringLiteral("residusPageUne"));
    for (int p = 1; p <= NbrePages; ++p) {
        if (p > 1) {
            fenetre->PageSuivBtn->click();
            peintGraphe();
        }
        for (QWidget *onglet : {fenetre->ValeursTab, fenetre->FFTtab, fenetre->StatTab}) {
            fenetre->WindowTab->setCurrentWidget(onglet);
            QCoreApplication::processEvents();
            fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
            peintGraphe();
            residusDeLaCharge("after >, back from " + onglet->objectName().toStdString());
        }
    }
    fenetre->PagePrecBtn->click();
    peintGraphe();
    residusDeLaCharge("page 3 again");
    QTest::keyClick(fenetre->MemoModele, Qt::Key_End);
    QTest::keyClicks(fenetre->MemoModele, QStringLiteral("+0"));
    peintGraphe();
    ASSERT_FALSE(PageCourante()->ModeleCalcule);
    EXPECT_TRUE(QTest::qWaitFor([] { return courbeResidus() == nullptr && GrapheResiduVues()->DessinLines.empty(); }, 5000));
}

// uC'=(E-uC)/tau fitted on page 4 alone, then "<": pages 3 to 1 have no fit, so the panel
// shows none of page 4's result lines there, nor its residuals.
TEST_F(PagesModele, APageWithoutFitShowsNoResults)
{
    ouvreQuatreCharges();
    while (pageCourante < NbrePages)
        fenetre->PageSuivBtn->click();
    if (fenetre->PanelModele->isHidden())
        fenetre->ModeleBtn->click();
    fenetre->MemoModele->clear();
    QTest::keyClicks(fenetre->MemoModele, QStringLiteral("uC'=(E-uC)/tau"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    fenetre->ResidusItem->trigger();
    residusDeLaCharge("page 4");
    ASSERT_TRUE(fenetre->MemoResultat->toPlainText().contains(constmes::IncertSur));
    while (pageCourante > 1) {
        fenetre->PagePrecBtn->click();
        peintGraphe();
        ASSERT_FALSE(PageCourante()->ModeleCalcule) << pageCourante;
        EXPECT_FALSE(fenetre->MemoResultat->toPlainText().contains(constmes::IntervalleConfiance))
            << pageCourante << ": " << fenetre->MemoResultat->toPlainText().toStdString();
        EXPECT_TRUE(PageCourante()->TexteResultatModele.isEmpty()) << pageCourante;
        EXPECT_TRUE(QTest::qWaitFor([] { return courbeResidus() == nullptr; }, 5000)) << pageCourante;
    }
}

// The mouse resting on a point of the fit range, the modelling panel open: the hint gives the
// point's own residual and the Student limit of the page's residuals.
TEST_F(PagesModele, TheResidualHintGivesThePointsResidual)
{
    ouvreQuatrePages();
    ajusteSinusoide();
    ASSERT_FALSE(fenetre->PanelModele->isHidden());
    const TcalculStatistiqueResidu &stat = *Modeles[1]->ResiduStat;
    ASSERT_TRUE(stat.StatOK);
    ASSERT_FALSE(stat.avecIncert);
    const Tpage &p = *PageCourante();
    const int ligne = p.Debut[1] + 10;
    const TCourbe &donnees = *GrapheVariab->courbes[std::size_t(GrapheVariab->indexCourbeModele)];
    QPointF P;
    GrapheVariab->WindowRT((*donnees.valX)[std::size_t(ligne)], (*donnees.valY)[std::size_t(ligne)], donnees.iMondeC, P);
    QTest::mouseMove(fenetre->PaintBox1, P.toPoint());
    const double residu = (*p.ValeurVar[std::size_t(IndexNom(QStringLiteral("u")))])[std::size_t(ligne)] -
                          p.Theorique(1)[std::size_t(ligne)];
    ASSERT_NE(FormatChiffres(residu, 3), FormatChiffres(stat.t95, 3));
    EXPECT_EQ(fenetre->PaintBox1->toolTip(), constmes::ResiduStudentise + FormatChiffres(residu, 3) +
                                                 constmes::LimiteStudent + FormatChiffres(stat.t95, 3) + u')');
}

} // namespace

namespace {

// Where the fit-range markers of model 1 stand, in the abscissa's values (NaN when hidden).
std::pair<double, double> Marqueurs()
{
    auto &g = dynamic_cast<TgrapheVariab &>(*GrapheVariab);
    const auto position = [&g](const TBorneShape &b) {
        if (!b.Visible)
            return std::nan("");
        double x, y;
        g.MondeRT(b.GetCentre(), 1, x, y);
        return x;
    };
    return {position(*g.BorneDebut[1]), position(*g.BorneFin[1])};
}

// t at row i of page p.
double Temps(int p, int i) { return (*pages[std::size_t(p)]->ValeurVar[0])[std::size_t(i)]; }

int LigneDe(int p, double t)
{
    int i = 0;
    while (Temps(p, i) < t - 1e-9)
        ++i;
    return i;
}

// "Bornes" on page 3 from t = 2 s, then again from its start marker to t = 4 s (the rectangle
// begun on the marker), uC renamed with an uncertainty in the quantity dialog, page 4 fitted
// over its whole range: page 4 shows its markers at its own first and last rows, not where
// page 3's range starts, and page 3 again at its own.
TEST_F(PagesModele, EachPageShowsItsOwnFitRangeMarkers)
{
    ouvreQuatreCharges();
    ajusteChaqueCharge();
    fenetre->PagePrecBtn->click();
    ASSERT_EQ(pageCourante, 3);
    peintGraphe();
    const Tpage &p3 = *pages[3];
    const auto pixel = [](double t) {
        QPointF P;
        GrapheVariab->WindowRT(t, 0, 1, P);
        return int(P.x());
    };
    // A rectangle over the plot's height from pixel de to the right of row fin.
    const auto bornes = [&](QPoint de, int fin) {
        fenetre->BornesBtn->click();
        ServiceModeles().Inter[1]->trigger();
        ServiceModeles().BornesMenu->close();
        const QPoint a(pixel(Temps(3, fin)) + 2, int(GrapheVariab->LimiteCourbe.bottom()) + 6);
        QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, de);
        QTest::mouseMove(fenetre->PaintBox1, a);
        QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, a);
        peintGraphe();
    };
    const int deux = LigneDe(3, 2), quatre = LigneDe(3, 4);
    bornes(QPoint((pixel(Temps(3, deux - 1)) + pixel(Temps(3, deux))) / 2, int(GrapheVariab->LimiteCourbe.top()) - 2),
           p3.nmes() - 1);
    ASSERT_EQ(p3.Debut[1], deux);
    ASSERT_NEAR(Marqueurs().first, 2, 1e-6);
    auto &g = dynamic_cast<TgrapheVariab &>(*GrapheVariab);
    bornes(g.BorneDebut[1]->GetCentre().toPoint() + QPoint(0, 3), quatre);
    ASSERT_EQ(p3.Debut[1], deux);
    ASSERT_EQ(p3.Fin[1], quatre);
    EXPECT_EQ(g.BorneSelect, nullptr);

    // uC renamed U, with an uncertainty of 0,01 V, from the Tableau's header.
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    FValeurs->Feuillets->setCurrentWidget(FValeurs->VariabSheet);
    FValeurs->FeuilletsChange();
    bool vu = false;
    QTimer::singleShot(0, [&vu] {
        auto *dlg = qobject_cast<TModifDlg *>(QApplication::activeModalWidget());
        if (dlg == nullptr)
            return;
        vu = true;
        dlg->EditNom->setText(QStringLiteral("U"));
        dlg->EditIncertitude->setText(QStringLiteral("0,01"));
        dlg->OKBtn->click();
        if (dlg->isVisible())
            dlg->reject();
    });
    emit FValeurs->GridVariab->horizontalHeader()->sectionClicked(1);
    ASSERT_TRUE(vu);
    ASSERT_TRUE(EstUtilisateur(IndexNom(QStringLiteral("U"))));
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);

    fenetre->PageSuivBtn->click();
    ASSERT_EQ(pageCourante, 4);
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    peintGraphe();
    const Tpage &p4 = *pages[4];
    ASSERT_TRUE(p4.ModeleCalcule);
    ASSERT_EQ(p4.Debut[1], 0);
    ASSERT_EQ(p4.Fin[1], p4.nmes() - 1);
    const double pas4 = Temps(4, 1) - Temps(4, 0);
    EXPECT_NEAR(Marqueurs().first, Temps(4, 0), pas4 / 2);
    EXPECT_NEAR(Marqueurs().second, Temps(4, p4.nmes() - 1), pas4 / 2);
    capture(fenetre->GraphePanel, QStringLiteral("bornesPage4"));
    // The end marker dragged off the graph and released there: let go, the range as it was.
    ASSERT_EQ(g.curseur, curSelect);
    const QPoint fin4 = g.BorneFin[1]->GetCentre().toPoint() + QPoint(0, 3);
    QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, fin4);
    ASSERT_EQ(g.BorneSelect, g.BorneFin[1].get());
    QTest::mouseMove(fenetre->PaintBox1, QPoint(-5, fin4.y()));
    QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, QPoint(-5, fin4.y()));
    peintGraphe();
    EXPECT_EQ(g.BorneSelect, nullptr);
    EXPECT_EQ(p4.Fin[1], p4.nmes() - 1);
    EXPECT_NEAR(Marqueurs().second, Temps(4, p4.nmes() - 1), pas4 / 2);

    fenetre->PagePrecBtn->click();
    peintGraphe();
    const double pas3 = Temps(3, 1) - Temps(3, 0);
    EXPECT_NEAR(Marqueurs().first, 2, pas3 / 2);
    EXPECT_NEAR(Marqueurs().second, 4, pas3 / 2);
}

} // namespace

namespace {

// Four charges fitted one a page and saved as a native document ("Enregistrer"), opened
// again: the model text and each page's parameters come back, and the panel says on every
// page, before and after a page trip, that the fit is to be made; "Ajuster" makes it, and the
// next page is fitted as it is shown.
TEST_F(PagesModele, ANativeDocumentSavedAfterAFitOpensReadyToFit)
{
    ouvreQuatreCharges();
    ajusteChaqueCharge();
    while (pageCourante > 1)
        fenetre->PagePrecBtn->click();
    const double tau1 = Param(QStringLiteral("tau"));
    const QString nom = dossier.filePath(QStringLiteral("charges.mw3"));
    NomFichierDonnees = nom;
    ASSERT_TRUE(fenetre->FileSaveItemClick());
    ModifFichier = false;
    fenetre->OuvreFichierExterieur(nom);
    ASSERT_EQ(NomFichierDonnees, nom);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintGraphe();
    ASSERT_EQ(NbrePages, 4);
    ASSERT_FALSE(fenetre->PanelModele->isHidden());
    EXPECT_EQ(fenetre->MemoModele->toPlainText(), QStringLiteral("uC'=(E-uC)/tau"));
    EXPECT_DOUBLE_EQ(Param(QStringLiteral("tau")), tau1);
    const QString attente = constmes::OptimisationAfaire;
    EXPECT_EQ(fenetre->MemoResultat->toPlainText(), attente);
    for (int p = 2; p <= NbrePages; ++p) {
        fenetre->PageSuivBtn->click();
        peintGraphe();
        EXPECT_EQ(fenetre->MemoResultat->toPlainText(), attente) << p;
    }
    while (pageCourante > 1)
        fenetre->PagePrecBtn->click();
    EXPECT_EQ(fenetre->MemoResultat->toPlainText(), attente);
    EXPECT_FALSE(ModifFichier);
    capture(fenetre->GraphePanel, QStringLiteral("ouvertPretAAjuster"));

    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ModeleCalcule);
    EXPECT_NEAR(Param(QStringLiteral("tau")), tau1, 1e-6 * tau1);
    EXPECT_TRUE(fenetre->MemoResultat->toPlainText().contains(constmes::IncertSur));
    fenetre->PageSuivBtn->click();
    ASSERT_TRUE(PageCourante()->ModeleCalcule);
    EXPECT_NEAR(Param(QStringLiteral("tau")), Tau(2), 0.02 * Tau(2));
    EXPECT_TRUE(fenetre->MemoResultat->toPlainText().contains(constmes::IncertSur));
    peintGraphe();
    EXPECT_EQ(CourbesModeleAffichees().size(), 1u);
}

} // namespace
