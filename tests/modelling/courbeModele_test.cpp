// The fitted model's curve as the user sees it in the running program, after "Ajuster": drawn
// once, in the scale of the quantity it models, on screen, in the graph's bitmaps and in
// the LaTeX export; and still there, with its results, after a round trip through the other
// tabs, unless the data it was fitted to were edited meanwhile. A failed fit gives its start
// back; a curve is drawn only while its fit stands, and the points stay unjoined without one;
// the question on the graph's coordinates comes with the fit, on Graphe; a rename in the
// table's header reaches the model lines.
#include "modeles_fixture.h"
#include "app/valeurs.h"
#include "app/grilleValeurs.h"
#include "app/modif.h"
#include "files/mesLatex.h"
#include "files/saveasU.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"
#include "views/grapheResidu.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>

namespace {

// The model curves of the current page (the data's copies apart).
std::vector<const TCourbe *> CourbesModele()
{
    std::vector<const TCourbe *> r;
    for (const auto &c : GrapheVariab->courbes)
        if (c->IndexModele >= 1 && c->IndexModele <= NbreModele && !c->CourbeExp && c->Page == pageCourante)
            r.push_back(c.get());
    return r;
}

// The lines the graph draws in colour couleur, as its bitmaps (print, PDF, clipboard) draw it,
// with at least 20 points: the model's lines, not the axes nor the markers.
std::vector<Tprimitive> LignesDessinees(TAlphaColor couleur)
{
    TcanvasEnregistreur canevas;
    GrapheVariab->Draw(canevas, QSizeF(FMesurielMain->PaintBox1->size()));
    std::vector<Tprimitive> r;
    for (const Tprimitive &p : canevas.deGenre(Tprimitive::Polyligne))
        if (p.couleur == couleur && p.points.size() >= 20)
            r.push_back(p);
    return r;
}

class CourbeModele : public FenetreModelisee
{
protected:
    void ajuste()
    {
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        peintGraphe();
    }
    // File > "Exporter Latex", the file named nom in the documents folder; its lines.
    QStringList exporteLatex(const QString &nom)
    {
        repondModal<TLatexDlg>([nom](TLatexDlg &dialogue) {
            repondModal<TSaveAsForm>([nom](TSaveAsForm &f) {
                f.NomEdit->setText(nom);
                f.OkBtnClick();
            });
            dialogue.PrintBtnClick();
        });
        fenetre->LatexMenu->trigger();
        QFile f(RepDocuments + nom + QStringLiteral(".tex"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll()).split(u'\n');
    }
    static QStringList commencantPar(const QStringList &lignes, const QString &debut)
    {
        QStringList r;
        for (const QString &l : lignes)
            if (l.startsWith(debut))
                r << l;
        return r;
    }
    // A CSV table of 21 rows, t = 0 to 2 and the columns of colonnes(t, row), opened as
    // "Ouvrir" opens it.
    template <class F>
    void ouvreTableau(const char *entete, F colonnes)
    {
        const QString csv = dossier.filePath(QStringLiteral("mesures.csv"));
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray texte = QByteArray(entete) + '\n';
        for (int i = 0; i <= 20; ++i) {
            const double t = 0.1 * i;
            texte += QByteArray::number(t);
            for (double v : colonnes(t, i))
                texte += ',' + QByteArray::number(v);
            texte += '\n';
        }
        f.write(texte);
        f.close();
        ModifFichier = false;
        fenetre->OuvreFichierExterieur(csv);
        ASSERT_EQ(NbrePages, 1);
    }
    // y a line of slope 2 and z = 3·exp(-t/0.5), each with a noise of alternate sign.
    void ouvreDroiteEtExponentielle()
    {
        ouvreTableau("t (s),y (m),z (V)", [](double t, int i) {
            return QList<double>{2 * t + (i % 2 ? 0.02 : -0.02), 3 * std::exp(-t / 0.5) + (i % 2 ? 0.01 : -0.01)};
        });
    }
    // The model text typed in the panel opened on the Graphe tab, line by line.
    void tapeModele(const QString &texte)
    {
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        peintGraphe();
        if (fenetre->PanelModele->isHidden())
            fenetre->ModeleBtn->click();
        ASSERT_FALSE(fenetre->PanelModele->isHidden());
        fenetre->MemoModele->clear();
        const QStringList lignes = texte.split(u'\n');
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            if (i > 0)
                QTest::keyClick(fenetre->MemoModele, Qt::Key_Return);
            QTest::keyClicks(fenetre->MemoModele, lignes[i]);
        }
    }
    // The charge of a capacitor, the example of the program's own, opened from its menu.
    void ouvreCharge()
    {
        dialogues->noms = {RepExemples + QStringLiteral("ChargeRC.mw3")};
        fenetre->ExemplesItemClick();
        ASSERT_EQ(NbrePages, 1);
    }
    // The Tableau sheet of the Grandeurs tab in front.
    void montreTableau()
    {
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        FValeurs->Feuillets->setCurrentWidget(FValeurs->VariabSheet);
        FValeurs->FeuilletsChange();
    }
    // The value typed into row ligne, column colonne of the Tableau sheet.
    void editeValeur(int ligne, int colonne, const QString &texte)
    {
        montreTableau();
        TgrilleValeurs *grille = FValeurs->GridVariab;
        const QModelIndex cellule = grille->model()->index(ligne, colonne);
        grille->setCurrentIndex(cellule);
        grille->edit(cellule);
        QLineEdit *editeur = grille->Editeur();
        ASSERT_NE(editeur, nullptr);
        editeur->selectAll();
        QTest::keyClicks(editeur, texte);
        QTest::keyClick(editeur, Qt::Key_Return);
    }
    // The quantity dialog of the Tableau column's header, answered by repond; its OK pressed.
    template <class F>
    void modifieGrandeur(int colonne, F repond)
    {
        montreTableau();
        bool vu = false;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<TModifDlg *>(QApplication::activeModalWidget());
            if (dlg == nullptr)
                return;
            vu = true;
            repond(*dlg);
            dlg->OKBtn->click();
            if (dlg->isVisible())
                dlg->reject();
        });
        emit FValeurs->GridVariab->horizontalHeader()->sectionClicked(colonne);
        ASSERT_TRUE(vu);
    }
    // A value typed in the parameter grid's row ligne.
    void tapeParametre(int ligne, const QString &texte) { fenetre->ParamGrid->item(ligne, 3)->setText(texte); }
    QStringList messages() const
    {
        QStringList l;
        for (const auto &v : dialogues->vus)
            l << v.message;
        return l;
    }

    QTemporaryDir dossier;
};

// y in metres on the left, z in volts on the right, y=a*t+b fitted: one model line, through
// y in y's scale; the LaTeX picture plots it once, in the left axis.
TEST_F(CourbeModele, TheModelIsDrawnOnceInTheScaleOfItsQuantity)
{
    ouvreTableau("t (s),y (m),z (V)", [](double t, int i) {
        return QList<double>{2 * t + 1 + (i % 2 ? 0.02 : -0.02), 6 - 2 * t};
    });
    tapeModele(QStringLiteral("y=a*t+b"));
    const TCoordonnee &y = GrapheVariab->coordonnee[1], &z = GrapheVariab->coordonnee[2];
    ASSERT_EQ(y.nomY, u"y");
    ASSERT_EQ(z.nomY, u"z");
    ASSERT_EQ(y.iMondeC, 1);
    ASSERT_EQ(z.iMondeC, 2);
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const double a = Param(QStringLiteral("a")), b = Param(QStringLiteral("b"));
    EXPECT_NEAR(a, 2, 0.05);

    // On screen: one model curve, on y's world, through a·t + b.
    const std::vector<const TCourbe *> modele = CourbesModele();
    ASSERT_EQ(modele.size(), 1u);
    const TCourbe &c = *modele[0];
    EXPECT_EQ(c.iMondeC, 1);
    ASSERT_NE(c.varY, nullptr);
    EXPECT_EQ(c.varY->nom, u"y");
    ASSERT_GT(FinCourbe(c), c.DebutC);
    for (int k = c.DebutC; k <= FinCourbe(c); ++k)
        EXPECT_NEAR((*c.valY)[std::size_t(k)], a * (*c.valX)[std::size_t(k)] + b, 1e-9);
    // Drawn as the bitmaps draw it: one line in the model's colour, from its first point in
    // y's scale.
    const std::vector<Tprimitive> lignes = LignesDessinees(c.Couleur);
    ASSERT_EQ(lignes.size(), 1u);
    QPointF debut;
    GrapheVariab->WindowRT((*c.valX)[std::size_t(c.DebutC)], (*c.valY)[std::size_t(c.DebutC)], 1, debut);
    EXPECT_NEAR(lignes[0].points.front().x(), debut.x(), 1.5);
    EXPECT_NEAR(lignes[0].points.front().y(), debut.y(), 1.5);
    capture(fenetre->GraphePanel, QStringLiteral("modeleUneFois"));

    // The LaTeX picture: the model's plot in the first axis only.
    const QStringList latex = exporteLatex(QStringLiteral("deux_ordonnees"));
    const QStringList traces = commencantPar(latex, QStringLiteral("\\addplot[domain="));
    ASSERT_EQ(traces.size(), 1);
    const qsizetype axe1 = latex.indexOf(QStringLiteral("\\end{axis}"));
    ASSERT_GT(axe1, 0);
    EXPECT_LT(latex.indexOf(traces[0]), axe1);
    EXPECT_EQ(latex.count(QStringLiteral("\\end{axis}")), 2); // z has its axis on the right
}

// Two models of the same ordinate, a line and a parabola: each has its curve, in its colour,
// through its own fit, and its plot in the LaTeX picture.
TEST_F(CourbeModele, EveryModelOfAnOrdinateIsDrawn)
{
    ouvreTableau("t (s),u (m)", [](double t, int i) { return QList<double>{t * t + (i % 2 ? 0.01 : -0.01)}; });
    tapeModele(QStringLiteral("u=a*t+b\nu=c*t*t+d*t+e"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes) << (dialogues->vus.empty() ? std::string() : dialogues->vus[0].message.toStdString());
    ASSERT_EQ(NbreModele, 2);
    const std::vector<const TCourbe *> modele = CourbesModele();
    ASSERT_EQ(modele.size(), 2u);
    const double a = Param(QStringLiteral("a")), b = Param(QStringLiteral("b"));
    const double c2 = Param(QStringLiteral("c")), d = Param(QStringLiteral("d")), e = Param(QStringLiteral("e"));
    EXPECT_NEAR(c2, 1, 0.05);
    for (const TCourbe *c : modele) {
        ASSERT_GT(FinCourbe(*c), c->DebutC);
        for (int k = c->DebutC; k <= FinCourbe(*c); ++k) {
            const double t = (*c->valX)[std::size_t(k)], y = (*c->valY)[std::size_t(k)];
            EXPECT_NEAR(y, c->IndexModele == 1 ? a * t + b : (c2 * t + d) * t + e, 1e-9) << c->IndexModele;
        }
    }
    EXPECT_EQ(modele[0]->IndexModele + modele[1]->IndexModele, 3);
    EXPECT_NE(modele[0]->Couleur, modele[1]->Couleur);
    for (const TCourbe *c : modele)
        EXPECT_EQ(LignesDessinees(c->Couleur).size(), 1u) << c->IndexModele;
    capture(fenetre->GraphePanel, QStringLiteral("deuxModeles"));
    EXPECT_EQ(commencantPar(exporteLatex(QStringLiteral("deux_modeles")), QStringLiteral("\\addplot[domain=")).size(), 2);
}

// ChargeRC fitted, then Fourier, Statistique and Grandeurs, each time back to Graphe: the
// fit, its curve and its results stay as they were, and the LaTeX export made after the
// round trips is the one made before.
TEST_F(CourbeModele, AFitOutlivesARoundTripThroughTheOtherTabs)
{
    ouvreCharge();
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintGraphe();
    ASSERT_FALSE(fenetre->PanelModele->isHidden());
    ASSERT_EQ(fenetre->MemoModele->toPlainText(), QStringLiteral("uC=E*(1-exp(-t/tau))"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const double E = Param(QStringLiteral("E")), tau = Param(QStringLiteral("tau"));
    EXPECT_NEAR(E, 5, 0.05);
    EXPECT_NEAR(tau, 1, 0.05);
    const QString resultats = fenetre->MemoResultat->toPlainText();
    ASSERT_TRUE(resultats.startsWith(constmes::IntervalleConfiance));
    const QStringList avant = exporteLatex(QStringLiteral("avant"));
    ASSERT_EQ(commencantPar(avant, QStringLiteral("\\addplot[domain=")).size(), 1);
    ASSERT_EQ(commencantPar(avant, QStringLiteral("\\item $tau$=(")).size(), 1);
    ModifFichier = false;

    for (QWidget *onglet : {fenetre->FFTtab, fenetre->StatTab, fenetre->ValeursTab}) {
        const std::string nom = onglet->objectName().toStdString();
        fenetre->WindowTab->setCurrentWidget(onglet);
        QCoreApplication::processEvents();
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        peintGraphe();
        EXPECT_TRUE(PageCourante()->ModeleCalcule) << nom;
        EXPECT_TRUE(PageCourante()->ParamAjustes) << nom;
        EXPECT_EQ(Param(QStringLiteral("E")), E) << nom;
        EXPECT_EQ(Param(QStringLiteral("tau")), tau) << nom;
        EXPECT_EQ(fenetre->MemoResultat->toPlainText(), resultats) << nom;
        EXPECT_TRUE(fenetre->TraceAutoCB->isChecked()) << nom;
        // The curve drawn again, through E·(1 − exp(−t/τ)).
        const std::vector<const TCourbe *> modele = CourbesModele();
        ASSERT_EQ(modele.size(), 1u) << nom;
        const TCourbe &c = *modele[0];
        ASSERT_GT(FinCourbe(c), c.DebutC + 100) << nom;
        for (int k = c.DebutC; k <= FinCourbe(c); k += 10) {
            const double t = (*c.valX)[std::size_t(k)];
            EXPECT_NEAR((*c.valY)[std::size_t(k)], E * (1 - std::exp(-t / tau)), 1e-9) << nom << " t=" << t;
        }
        EXPECT_EQ(LignesDessinees(c.Couleur).size(), 1u) << nom;
    }
    capture(fenetre->GraphePanel, QStringLiteral("modeleApresOnglets"));

    // The same document: only the side files' names differ (the document's, and the export's mark),
    // in the references and in the line that names them as the export's.
    QStringList apres = exporteLatex(QStringLiteral("apres"));
    apres.replaceInStrings(QRegularExpression(QStringLiteral("apres-[A-Za-z0-9]{6}")), QString());
    QStringList attendu = avant;
    attendu.replaceInStrings(QRegularExpression(QStringLiteral("avant-[A-Za-z0-9]{6}")), QString());
    EXPECT_EQ(apres, attendu);
    EXPECT_FALSE(ModifFichier); // nothing to save
}

// A value of uC edited in Grandeurs after the fit: back on Graphe, the fit is no longer
// shown, neither its curve nor its results, on screen or in the LaTeX export; "Ajuster"
// fits the new data.
TEST_F(CourbeModele, DataEditedInGrandeursDropTheFitWithItsResults)
{
    ouvreCharge();
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintGraphe();
    ASSERT_FALSE(fenetre->PanelModele->isHidden());
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    ASSERT_EQ(CourbesModele().size(), 1u);
    const TAlphaColor couleur = CourbesModele()[0]->Couleur;

    const CodeGrandeur uC = IndexNom(QStringLiteral("uC"));
    ASSERT_EQ(uC, 1);
    editeValeur(10, 1, QStringLiteral("4")); // uC of row 10
    ASSERT_EQ((*PageCourante()->ValeurVar[std::size_t(uC)])[10], 4.0);

    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintGraphe();
    EXPECT_FALSE(PageCourante()->ModeleCalcule);
    for (const TCourbe *c : CourbesModele())
        EXPECT_LT(FinCourbe(*c), c->DebutC);
    EXPECT_TRUE(LignesDessinees(couleur).empty());
    EXPECT_FALSE(fenetre->MemoResultat->toPlainText().contains(constmes::IntervalleConfiance));
    const QStringList latex = exporteLatex(QStringLiteral("modifie"));
    EXPECT_TRUE(commencantPar(latex, QStringLiteral("\\addplot[domain=")).isEmpty());
    EXPECT_TRUE(commencantPar(latex, QStringLiteral("\\item $tau$=")).isEmpty());
    EXPECT_TRUE(commencantPar(latex, QStringLiteral("\\item Ecart")).isEmpty());

    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    ASSERT_EQ(CourbesModele().size(), 1u);
    EXPECT_EQ(LignesDessinees(CourbesModele()[0]->Couleur).size(), 1u);
    EXPECT_TRUE(fenetre->MemoResultat->toPlainText().startsWith(constmes::IntervalleConfiance));
}

// An expression edited in Grandeurs that changes the quantity the fit was made to ("q=C*uC"
// becomes "q=2*C*uC"): back on Graphe, the fit is dropped with its results, as when a value
// is edited. The model, not compiled again since, no longer points at the q the compilations
// of the expressions freed: a LaTeX export then writes its line as typed.
TEST_F(CourbeModele, AnExpressionEditedInGrandeursDropsTheFitOfWhatItChanges)
{
    ouvreCharge();
    tapeModele(QStringLiteral("q=Q*(1-exp(-t/tau))"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ModeleCalcule);
    const CodeGrandeur q = IndexNom(QStringLiteral("q"));
    ASSERT_TRUE(EstUtilisateur(q));
    const double avant = (*PageCourante()->ValeurVar[std::size_t(q)])[10];

    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    FValeurs->Feuillets->setCurrentWidget(FValeurs->ExpSheet);
    QPlainTextEdit *memo = FValeurs->Memo;
    const qsizetype ligne = memo->toPlainText().indexOf(QStringLiteral("q=C*uC"));
    ASSERT_GE(ligne, 0) << memo->toPlainText().toStdString();
    QTextCursor curseur = memo->textCursor();
    curseur.setPosition(int(ligne + 2));
    memo->setTextCursor(curseur);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("2*"));

    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintGraphe();
    ASSERT_EQ((*PageCourante()->ValeurVar[std::size_t(IndexNom(QStringLiteral("q")))])[10], 2 * avant);
    EXPECT_FALSE(PageCourante()->ModeleCalcule);
    EXPECT_FALSE(fenetre->MemoResultat->toPlainText().contains(constmes::IntervalleConfiance));

    const Tmodele &m = *Modeles[1];
    EXPECT_EQ(m.addrY, nullptr);
    EXPECT_EQ(m.calcul, nullptr);
    EXPECT_EQ(m.indexY, grandeurInconnue); // the codes went to other quantities
    EXPECT_TRUE(m.depend.none());
    const QStringList latex = exporteLatex(QStringLiteral("expression_modifiee"));
    EXPECT_TRUE(latex.contains(QStringLiteral("q=Q*(1-exp(-t/tau))"))) << latex.join(u'\n').toStdString();
}

// The lines drawn on the graph: the curves that join their points (model curves and any
// curve drawn from the smoothed columns), as against the data's points.
std::vector<const TCourbe *> CourbesEnLigne()
{
    std::vector<const TCourbe *> r;
    for (const auto &c : GrapheVariab->courbes)
        if (c->trace.contient(trLigne) && FinCourbe(*c) > c->DebutC)
            r.push_back(c.get());
    return r;
}

// The charge with u(t) = u(uC) = 0.01 typed in each column's dialog, "Incertitudes" ticked,
// uC'=(E-uC)/tau fitted by χ². Then E = -3 and τ = -0.01 typed: uC = -3 + 3.014·e^(100·t),
// whose slope term (0.01·duC/dt)² of the weights overflows a double beyond t = 3.5 s. The
// model cannot be compared with the data there: no χ² is shown, the error is said once, and
// "Ajuster" says it again and leaves the start as typed.
TEST_F(CourbeModele, AChi2FitFromAnOverflowingStartSaysWhyAndKeepsTheStart)
{
    ouvreCharge();
    for (int colonne : {0, 1})
        modifieGrandeur(colonne, [](TModifDlg &d) { d.EditIncertitude->setText(QStringLiteral("0.01")); });
    tapeModele(QStringLiteral("uC'=(E-uC)/tau"));
    QAction *incertitudes = dynamic_cast<TgrapheVariab &>(*GrapheVariab).onglet->IncertItem;
    ASSERT_FALSE(incertitudes->isChecked());
    incertitudes->trigger();
    ajuste();
    ASSERT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    ASSERT_TRUE(PageCourante()->ParamAjustes && PageCourante()->chi2Actif);
    // The least χ² of the same data, weights 1/(u(uC)² + (u(t)·duC/dt)²) on the closed form
    // E + (uC₀ − E)·e^(−t/τ) from the first measured uC, by a simplex search outside the
    // program: E = 5.000480, τ = 1.003566, χ²/(N−p) = 0.7947.
    EXPECT_NEAR(Param(QStringLiteral("E")), 5.000480, 2e-5);
    EXPECT_NEAR(Param(QStringLiteral("tau")), 1.003566, 2e-5);
    EXPECT_TRUE(fenetre->MemoResultat->toPlainText().contains(constmes::Chi2Relatif + FormatChiffres(0.7947, 3)))
        << fenetre->MemoResultat->toPlainText().toStdString();

    const QString erreur = constmes::erDomaineDefinition + QStringLiteral(" : ") + constmes::erDepassementModele;
    tapeParametre(0, QStringLiteral("-3"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString(); // τ = 1: a model far off
    tapeParametre(1, QStringLiteral("-0,01"));
    peintGraphe();
    EXPECT_EQ(messages(), QStringList{erreur});
    EXPECT_FALSE(PageCourante()->ModeleCalcule);
    EXPECT_FALSE(fenetre->MemoResultat->toPlainText().contains(constmes::Chi2Relatif))
        << fenetre->MemoResultat->toPlainText().toStdString();
    EXPECT_TRUE(CourbesEnLigne().empty());

    dialogues->vus.clear();
    ajuste();
    EXPECT_EQ(messages(), QStringList{erreur});
    EXPECT_EQ(Param(QStringLiteral("E")), -3);
    EXPECT_EQ(Param(QStringLiteral("tau")), -0.01);
    // Written as their result lines are, with their unit.
    EXPECT_EQ(fenetre->ParamGrid->item(0, 3)->text(), FormatChiffres(-3, 3) + QStringLiteral(" V"));
    EXPECT_EQ(fenetre->ParamGrid->item(1, 3)->text(), FormatChiffres(-10, 3) + QStringLiteral(" ms"));
    EXPECT_FALSE(PageCourante()->ParamAjustes);
    EXPECT_FALSE(fenetre->MemoResultat->toPlainText().contains(constmes::Chi2Relatif));
    EXPECT_TRUE(CourbesEnLigne().empty());
    capture(fenetre->GraphePanel, QStringLiteral("departQuiDeborde"));
}

// z = 3·exp(-t/0.5) fitted by z=a*exp(b*t), then again from b = 177.2 typed: the model reaches 8·10¹⁵³ V
// at t = 2 s, whose square a double still holds, but not the square of its slope along b
// (t times as large). The fit says that the model overflows, never that it does not depend on
// b, and leaves the start as typed.
TEST_F(CourbeModele, AFitWhoseSlopesOverflowSaysSoAndKeepsTheStart)
{
    ouvreDroiteEtExponentielle();
    tapeModele(QStringLiteral("z=a*exp(b*t)"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes) << messages().join(u'|').toStdString();
    ASSERT_NE(fenetre->ParamGrid->item(1, 0), nullptr);
    ASSERT_EQ(fenetre->ParamGrid->item(1, 0)->text(), QStringLiteral("b"));
    tapeParametre(0, QStringLiteral("1"));
    tapeParametre(1, QStringLiteral("177.2"));
    peintGraphe();
    dialogues->vus.clear();
    ajuste();
    EXPECT_EQ(messages(), QStringList{constmes::erDomaineDefinition + QStringLiteral(" : ") + constmes::erDepassementModele});
    EXPECT_EQ(Param(QStringLiteral("a")), 1);
    EXPECT_EQ(Param(QStringLiteral("b")), 177.2);
    EXPECT_FALSE(PageCourante()->ParamAjustes);
}

// The charge fitted by uC'=(E-uC)/tau with its residuals shown, then a new fit range drawn with
// "Bornes" over the first half of the rows: the whole page's results no longer hold, so the
// panel shows none of them, no residuals are drawn, and "Ajuster" gives those of the range.
TEST_F(CourbeModele, ANewFitRangeDropsTheWholePagesResults)
{
    ouvreCharge();
    tapeModele(QStringLiteral("uC'=(E-uC)/tau"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    fenetre->ResidusItem->setChecked(true);
    const Tpage &p = *PageCourante();
    const int n = p.nmes(), milieu = n / 2;
    const auto resultats = [this] { return fenetre->MemoResultat->toPlainText(); };
    ASSERT_TRUE(resultats().contains(constmes::IncertSur)) << resultats().toStdString();
    const auto residus = [this] {
        fenetre->PaintBoxResidu->grab();
        return GrapheResiduVues()->courbes.size();
    };
    ASSERT_EQ(residus(), 1u);

    fenetre->BornesBtn->click();
    ASSERT_NE(ServiceModeles().Inter[1], nullptr);
    ServiceModeles().Inter[1]->trigger();
    ServiceModeles().BornesMenu->close();
    // A rectangle over the plot's height, from left of the first row to between rows milieu
    // and milieu + 1.
    const TVecteur &t = *p.ValeurVar[0];
    QPointF debut, fin, suivant;
    GrapheVariab->WindowRT(t[0], 0, 1, debut);
    GrapheVariab->WindowRT(t[std::size_t(milieu)], 0, 1, fin);
    GrapheVariab->WindowRT(t[std::size_t(milieu + 1)], 0, 1, suivant);
    const QRectF cadre = GrapheVariab->LimiteCourbe;
    const QPoint de(int(debut.x()) - 4, int(cadre.top()) - 2), a(int((fin.x() + suivant.x()) / 2), int(cadre.bottom()) + 6);
    QTest::mousePress(fenetre->PaintBox1, Qt::LeftButton, {}, de);
    QTest::mouseMove(fenetre->PaintBox1, a);
    QTest::mouseRelease(fenetre->PaintBox1, Qt::LeftButton, {}, a);
    peintGraphe();
    ASSERT_EQ(p.Debut[1], 0);
    ASSERT_EQ(p.Fin[1], milieu);
    EXPECT_FALSE(p.ModeleCalcule);
    EXPECT_FALSE(resultats().contains(constmes::IncertSur)) << resultats().toStdString();
    EXPECT_FALSE(resultats().contains(constmes::IntervalleConfiance)) << resultats().toStdString();
    EXPECT_EQ(residus(), 0u);
    capture(fenetre->GraphePanel, QStringLiteral("nouvellesBornes"));

    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_TRUE(resultats().contains(constmes::IncertSur)) << resultats().toStdString();
    ASSERT_EQ(residus(), 1u);
    EXPECT_EQ(FinCourbe(*GrapheResiduVues()->courbes[0]) - GrapheResiduVues()->courbes[0]->DebutC, milieu);
}

// A fit that stops on parameters the data do not tell apart (a·b of the charge) names them,
// and gives back the start typed in the grid, not the values it reached on the way.
TEST_F(CourbeModele, AFitOnUndeterminedParametersGivesTheStartBack)
{
    ouvreCharge();
    tapeModele(QStringLiteral("uC=a*b*(1-exp(-t/tau))"));
    ajuste();
    dialogues->vus.clear();
    ASSERT_EQ(NbreParam, 3);
    const double depart[] = {2, 3, 1.5};
    for (int j = 0; j < 3; ++j)
        tapeParametre(j, QString::number(depart[j]));
    ASSERT_TRUE(messages().isEmpty());
    ajuste();
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    EXPECT_EQ(messages()[0], constmes::erParametreIndetermine.arg(QStringLiteral("b")));
    EXPECT_EQ(Param(QStringLiteral("a")), 2);
    EXPECT_EQ(Param(QStringLiteral("b")), 3);
    EXPECT_EQ(Param(QStringLiteral("tau")), 1.5);
    EXPECT_FALSE(PageCourante()->ParamAjustes);
    // The model is drawn where the grid says: at the start, as a manual setting.
    const std::vector<const TCourbe *> modele = CourbesModele();
    ASSERT_EQ(modele.size(), 1u);
    const TCourbe &c = *modele[0];
    ASSERT_GT(FinCourbe(c), c.DebutC);
    for (int k = c.DebutC; k <= FinCourbe(c); k += 10) {
        const double t = (*c.valX)[std::size_t(k)];
        EXPECT_NEAR((*c.valY)[std::size_t(k)], 6 * (1 - std::exp(-t / 1.5)), 1e-9) << t;
    }
    EXPECT_EQ(fenetre->MemoResultat->toPlainText().split(u'\n').last(), constmes::ReglageManuel);
}

// Two models, y=a*t and z=b*exp(-t/c), fitted together; a value of y edited in Tableau drops
// the fit: neither curve stays, not z's either (drawn from what the fit left in its smoothed
// column). Then y=ln(t-a), which fails: nothing but the points.
TEST_F(CourbeModele, ACurveIsDrawnOnlyWhileItsFitStands)
{
    ouvreDroiteEtExponentielle();
    tapeModele(QStringLiteral("y=a*t\nz=b*exp(-t/c)"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes) << messages().join(u'|').toStdString();
    ASSERT_EQ(CourbesEnLigne().size(), 2u);
    EXPECT_NEAR(Param(QStringLiteral("c")), 0.5, 0.01);

    editeValeur(10, 1, QStringLiteral("4")); // y of row 10
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintGraphe();
    EXPECT_FALSE(PageCourante()->ModeleCalcule);
    EXPECT_TRUE(CourbesEnLigne().empty()) << CourbesEnLigne().size();
    EXPECT_FALSE(fenetre->MemoResultat->toPlainText().contains(constmes::IntervalleConfiance));
    capture(fenetre->GraphePanel, QStringLiteral("ajustementAbandonne"));

    dialogues->vus.clear();
    tapeModele(QStringLiteral("y=ln(t-a)"));
    ajuste();
    EXPECT_EQ(messages(), QStringList{constmes::erDomaineDefinition + QStringLiteral(" : ") + constmes::erCalcul});
    EXPECT_TRUE(CourbesEnLigne().empty()) << CourbesEnLigne().size();
    capture(fenetre->GraphePanel, QStringLiteral("ajustementEchoue"));
}

// y=a*t+b and z=c*exp(-t/d) fitted, then z's line deleted from the text, key by key: as soon as
// the panel says the fit must be redone, no model curve stays drawn, and the grid shows no row
// of z's parameters; "Ajuster" then draws y's model alone.
TEST_F(CourbeModele, AModelTakenFromTheTextGoesWithItsCurveAndRows)
{
    ouvreDroiteEtExponentielle();
    tapeModele(QStringLiteral("y=a*t+b\nz=c*exp(-t/d)"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes) << messages().join(u'|').toStdString();
    ASSERT_EQ(CourbesEnLigne().size(), 2u);
    ASSERT_EQ(fenetre->ParamGrid->rowCount(), 4);

    QTextCursor curseur = fenetre->MemoModele->textCursor();
    curseur.movePosition(QTextCursor::End);
    fenetre->MemoModele->setTextCursor(curseur);
    fenetre->MemoModele->setFocus();
    for (int k = 0; k < int(QStringLiteral("\nz=c*exp(-t/d)").size()); ++k)
        QTest::keyClick(fenetre->MemoModele, Qt::Key_Backspace);
    ASSERT_EQ(fenetre->MemoModele->toPlainText(), QStringLiteral("y=a*t+b"));
    peintGraphe();
    EXPECT_EQ(fenetre->MemoResultat->toPlainText(), constmes::OptimisationAfaire);
    EXPECT_TRUE(CourbesEnLigne().empty()) << CourbesEnLigne().size();
    QStringList lignes;
    for (int r = 0; r < fenetre->ParamGrid->rowCount(); ++r)
        if (!fenetre->ParamGrid->isRowHidden(r))
            lignes << fenetre->ParamGrid->item(r, 0)->text();
    EXPECT_EQ(lignes, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    capture(fenetre->GraphePanel, QStringLiteral("modeleRetire"));

    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    ASSERT_EQ(CourbesEnLigne().size(), 1u);
    EXPECT_EQ(CourbesEnLigne()[0]->IndexModele, 1);
    EXPECT_EQ(fenetre->ParamGrid->rowCount(), 2);
    EXPECT_FALSE(fenetre->ParamGrid->isRowHidden(1));
}

// The charge fitted by uC'=(E-uC)/tau, then by a fit range that stops at 4 s: the model's
// curve runs over its fit range alone, never to the plot's edge nor before its first row.
TEST_F(CourbeModele, ADifferentialModelIsDrawnOverItsFitRangeAlone)
{
    ouvreCharge();
    tapeModele(QStringLiteral("uC'=(E-uC)/tau"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes) << messages().join(u'|').toStdString();
    const TVecteur &t = *PageCourante()->ValeurVar[0];
    for (int fin : {PageCourante()->nmes() - 1, PageCourante()->nmes() * 2 / 3}) {
        SCOPED_TRACE(fin);
        PageCourante()->Fin[1] = fin;
        ajuste();
        ASSERT_TRUE(PageCourante()->ParamAjustes);
        const double debut = t[std::size_t(PageCourante()->Debut[1])], finX = t[std::size_t(fin)];
        ASSERT_LT(finX, GrapheVariab->monde[mondeX].maxi); // the plot goes on past the range
        const std::vector<const TCourbe *> modele = CourbesModele();
        ASSERT_EQ(modele.size(), 1u);
        const TCourbe &c = *modele[0];
        ASSERT_GT(FinCourbe(c), c.DebutC + 10);
        EXPECT_NEAR((*c.valX)[std::size_t(c.DebutC)], debut, 1e-9);
        EXPECT_NEAR((*c.valX)[std::size_t(FinCourbe(c))], finX, 0.01 * (finX - debut)); // to its last step
        for (int k = c.DebutC; k <= FinCourbe(c); ++k) {
            ASSERT_GE((*c.valX)[std::size_t(k)], debut - 1e-9) << k;
            ASSERT_LE((*c.valX)[std::size_t(k)], finX + 1e-9) << k;
        }
    }
    capture(fenetre->GraphePanel, QStringLiteral("modeleDifferentielSurSesBornes"));
}

// A model of a quantity the graph's first coordinate does not show: "Ajuster" on Graphe asks
// whether the graph should show the model, and, answered no, nothing more is asked over
// Fourier, Statistique or Grandeurs, nor back on Graphe. Whether the panel opened with the
// document's model (the charge, then q, which no curve shows) or on no model (a table).
TEST_F(CourbeModele, TheGraphsQuestionComesWithTheFitOnGraphe)
{
    const struct
    {
        const char *document;
        std::function<void()> ouvre;
        QString modele;
    } cas[] = {
        {"ChargeRC", [this] { ouvreCharge(); }, QStringLiteral("q=Q*(1-exp(-t/tau))")},
        {"tableau",
         [this] {
             ouvreTableau("t (s),y (m),z (V)", [](double t, int i) {
                 return QList<double>{2 * t + (i % 2 ? 0.02 : -0.02), 3 * t + 1 + (i % 2 ? 0.01 : -0.01)};
             });
         },
         QStringLiteral("z=a*t+b")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.document);
        c.ouvre();
        tapeModele(c.modele);
        dialogues->vus.clear();
        const QString ordonnee = GrapheVariab->coordonnee[1].nomY;
        ajuste();
        EXPECT_EQ(messages(), QStringList{constmes::ModificationGraphe});
        EXPECT_EQ(GrapheVariab->coordonnee[1].nomY, ordonnee); // answered no
        ASSERT_TRUE(PageCourante()->ParamAjustes);
        dialogues->vus.clear();
        for (QWidget *onglet : {fenetre->FFTtab, fenetre->StatTab, fenetre->ValeursTab, fenetre->GrapheTab}) {
            fenetre->WindowTab->setCurrentWidget(onglet);
            QCoreApplication::processEvents();
            EXPECT_TRUE(messages().isEmpty()) << onglet->objectName().toStdString() << ": "
                                              << messages().join(u'|').toStdString();
        }
        peintGraphe();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_TRUE(PageCourante()->ParamAjustes);
    }
}

// uC renamed U in its column's header: the model line follows, its head and the derivative's
// prime with it, as the graph and the formulas do, and "Ajuster" fits it. A name no quantity
// has is named by the message that refuses it.
TEST_F(CourbeModele, ARenameInTheTablesHeaderReachesTheModelLines)
{
    ouvreCharge();
    tapeModele(QStringLiteral("uC'=(E-uC)/tau"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const double E = Param(QStringLiteral("E")), tau = Param(QStringLiteral("tau"));
    modifieGrandeur(1, [](TModifDlg &d) { d.EditNom->setText(QStringLiteral("U")); });
    ASSERT_EQ(grandeurs[1]->nom, u"U");
    EXPECT_EQ(fenetre->MemoModele->toPlainText(), QStringLiteral("U'=(E-U)/tau"));
    EXPECT_EQ(TexteModele, QStringList{QStringLiteral("U'=(E-U)/tau")}); // what a save writes
    EXPECT_TRUE(FValeurs->Memo->toPlainText().contains(QStringLiteral("q=C*U")));
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    ajuste();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_NEAR(Param(QStringLiteral("E")), E, 1e-6 * E);
    EXPECT_NEAR(Param(QStringLiteral("tau")), tau, 1e-6 * tau);
    EXPECT_EQ(CourbesModele().size(), 1u);

    dialogues->vus.clear();
    tapeModele(QStringLiteral("uC=E*(1-exp(-t/tau))"));
    ajuste();
    EXPECT_EQ(messages(), QStringList{constmes::erVariableNonReconnue.arg(QStringLiteral("uC"))});
    EXPECT_EQ(messages().value(0), QStringLiteral("Variable non reconnue : uC"));
}

// The modelling panel opened before any model: the points stay as they were drawn, not joined
// by a line; the fitted model is then drawn through them.
TEST_F(CourbeModele, OpeningThePanelLeavesThePointsAsTheyWere)
{
    ouvreTableau("t (s),y (m)", [](double t, int i) { return QList<double>{2 * t + (i % 2 ? 0.02 : -0.02)}; });
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    peintGraphe();
    ASSERT_TRUE(fenetre->PanelModele->isHidden());
    ASSERT_EQ(GrapheVariab->courbes.size(), 1u);
    ASSERT_FALSE(GrapheVariab->courbes[0]->trace.contient(trLigne));
    fenetre->ModeleBtn->click();
    ASSERT_FALSE(fenetre->PanelModele->isHidden());
    peintGraphe();
    ASSERT_EQ(GrapheVariab->courbes.size(), 1u);
    EXPECT_TRUE(GrapheVariab->courbes[0]->trace.contient(trPoint));
    EXPECT_TRUE(CourbesEnLigne().empty());
    capture(fenetre->GraphePanel, QStringLiteral("panneauSansModele"));

    tapeModele(QStringLiteral("y=a*t"));
    ajuste();
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    ASSERT_EQ(CourbesEnLigne().size(), 1u);
    EXPECT_EQ(CourbesEnLigne()[0]->IndexModele, 1);
}

} // namespace
