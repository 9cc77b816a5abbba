#pragma once
// The program as main() starts it with the views' and modelling's services and the graph
// host installed before the main window, a page of t and u, the graph showing u(t) and the
// modelling panel open.
#include "views/vues_fixture.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/reglagesAjustement.h"
#include "files/latex.h"
#include "files/printPdfU.h"
#include "graph/graphker.h"
#include "graph/graphkerEnregistreur.h"
#include "modelling/choixmodele.h"
#include "modelling/modelisation.h"
#include "numerics/fmath.h"
#include "views/ongletGraphe.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

// The program with modelling installed as main() installs it; no document yet.
class ModelisationInstallee : public VuesDemarrees
{
protected:
    void SetUp() override
    {
        gardeService = std::make_unique<TgardeServiceModelisation>(&ServiceModeles());
        gardeHote = std::make_unique<TgardeHoteModele>(&hote);
        gardeEtat = std::make_unique<TgardeEtatModeleNum>(&EtatModeleMoteur());
        gardeLatex = std::make_unique<TgardeMajResultatLatex>([](int page) { ServiceModeles().MajResultatLatex(page); });
        ServiceModeles().aleaMonteCarlo.seed(20241215u);
        VuesDemarrees::SetUp();
        ReglagesAjustement = {};
        AngleEnDegre = false;
    }
    void TearDown() override
    {
        FinModelisation();
        VuesDemarrees::TearDown();
        for (TmodeleGr &m : ModeleGraphique)
            m = TmodeleGr{};
        ServiceModeles().modeleMagnum = false;
        ServiceModeles().MonteCarloActif = false;
        ReglagesAjustement = {};
        gardeLatex.reset();
        gardeEtat.reset();
        gardeHote.reset();
        gardeService.reset();
    }

    // The variables graph painted as on screen: its axes and curves are made.
    static void peint()
    {
        auto &g = dynamic_cast<TgrapheVariab &>(*GrapheVariab);
        TcanvasEnregistreur c;
        g.modif.inclut(gmXY);
        g.grapheOK = true;
        g.PaintBoxPaint(c, QSizeF(800, 600));
    }
    // The model curves of the current page on the variables graph (the data's copies apart).
    static std::vector<const TCourbe *> CourbesModeleAffichees()
    {
        std::vector<const TCourbe *> r;
        for (const auto &c : GrapheVariab->courbes)
            if (c->IndexModele >= 1 && !c->CourbeExp && c->Page == pageCourante)
                r.push_back(c.get());
        return r;
    }

    THoteGrapheVariab hote;
    std::unique_ptr<TgardeServiceModelisation> gardeService;
    std::unique_ptr<TgardeHoteModele> gardeHote;
    std::unique_ptr<TgardeEtatModeleNum> gardeEtat;
    std::unique_ptr<TgardeMajResultatLatex> gardeLatex;
};

// Runs repond on the modal dialog of type D that the next command opens, once its exec() runs.
template <class D, class F>
void repondModal(F repond)
{
    QTimer::singleShot(0, [repond] {
        auto *dialogue = qobject_cast<D *>(QApplication::activeModalWidget());
        if (dialogue == nullptr) {
            ADD_FAILURE() << "no " << D::staticMetaObject.className();
            return;
        }
        repond(*dialogue);
    });
}

// The report as "Exporter PDF" of the main window builds it in its editor.
inline QString RapportPdf(TFMesurielMain &fenetre)
{
    QString texte;
    repondModal<TPrintPdfForm>([&texte](TPrintPdfForm &form) {
        form.TestBtnClick();
        texte = form.Editor->toPlainText();
        form.reject();
    });
    fenetre.PrintPdfItem->trigger();
    return texte;
}

// The main window started as the user has it, its graph painted as the window shows it and
// the fitted parameters read by name.
class FenetreModelisee : public ModelisationInstallee
{
protected:
    void SetUp() override
    {
        ModelisationInstallee::SetUp();
        demarre();
        fenetre->resize(900, 600);
    }
    void peintGraphe()
    {
        fenetre->PaintBox1->update();
        ASSERT_TRUE(QTest::qWaitFor([] { return GrapheVariab->modif.vide(); }, 5000));
        QCoreApplication::processEvents();
    }
    // The current page's value of the parameter.
    static double Param(const QString &nom)
    {
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[std::size_t(i)]->nom == nom)
                return PageCourante()->ValeurParam[std::size_t(i)];
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return NAN;
    }
};

// An example of the program's own opened from its menu, on the Graphe tab, the window the
// size a user has it; the graph settings the test changes are put back.
class ExempleOuvert : public ModelisationInstallee
{
protected:
    void SetUp() override
    {
        ModelisationInstallee::SetUp();
        reglagesGraphe = ReglagesGraphe;
    }
    void TearDown() override
    {
        ReglagesGraphe = reglagesGraphe;
        ModelisationInstallee::TearDown();
    }
    void ouvreExemple(const QString &nom)
    {
        demarre();
        fenetre->resize(1000, 650);
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
        dialogues->noms = {RepExemples + nom};
        fenetre->ExemplesItem->trigger();
        ASSERT_EQ(NomFichierDonnees, RepExemples + nom);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        ASSERT_TRUE(QTest::qWaitFor([] { return !GrapheVariab->courbes.empty() && GrapheVariab->monde[1].Axe; }, 5000));
    }
    TongletGraphe &onglet() const { return *dynamic_cast<TgrapheVariab &>(*GrapheVariab).onglet; }

    TreglagesGraphe reglagesGraphe;
};

class ModelesDemarres : public ModelisationInstallee
{
protected:
    void SetUp() override
    {
        ModelisationInstallee::SetUp();
        fenetre->PanelModele->setVisible(true); // the window itself is not shown
        t = AjouteExperimentale(QStringLiteral("t"), Variable);
        u = AjouteExperimentale(QStringLiteral("u"), Variable);
        MajIndexGrandeurs();
        GrapheVariab->coordonnee[1].nomX = QStringLiteral("t");
        GrapheVariab->coordonnee[1].nomY = QStringLiteral("u");
    }
    // A new page of n rows t = t0 + i·pas, u = f(t).
    void Donnees(int n, double t0, double pas, const std::function<double(double)> &f)
    {
        AjoutePage();
        Tpage &p = *PageCourante();
        p.SetNmes(n);
        Remplit(t0, pas, f);
    }
    // Three charges of 100 µF under 5 V through R = 1, 2 and 3 kΩ (the constant R), one page
    // each, every page's E and τ (parameters 1 and 2) fitted.
    void TroisChargesAjustees(CodeGrandeur R)
    {
        const double taus[] = {0.1003, 0.1998, 0.3004};
        for (int p = 1; p <= 3; ++p) {
            Donnees(61, 0, 0.01, [&](double t) { return 5 * (1 - std::exp(-t / taus[p - 1])); });
            pages[p]->ValeurConst[R] = 1000.0 * p;
            pages[p]->ValeurParam[1] = 5;
            pages[p]->ValeurParam[2] = taus[p - 1];
            pages[p]->ParamAjustes = pages[p]->ModeleCalcule = true;
        }
    }
    void Remplit(double t0, double pas, const std::function<double(double)> &f)
    {
        Tpage &p = *PageCourante();
        for (int i = 0; i < p.nmes(); ++i) {
            (*p.ValeurVar[t])[i] = t0 + i * pas;
            (*p.ValeurVar[u])[i] = f(t0 + i * pas);
        }
    }
    double Param(const QString &nom) const
    {
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[i]->nom == nom)
                return PageCourante()->ValeurParam[i];
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return 0;
    }
    QStringList Memo() const { return fenetre->MemoModele->toPlainText().split(u'\n'); }
    TserviceModeles &service() { return ServiceModeles(); }
    // The dialog as the "Modèles" command makes it.
    TChoixModeleDlg &Dialogue()
    {
        if (ChoixModeleDlg == nullptr)
            ChoixModeleDlg = new TChoixModeleDlg(fenetre.get());
        return *ChoixModeleDlg;
    }
    // The shape added as the dialog's replace or add button would.
    void AjouteForme(TgenreModeleGr genre, bool remplace)
    {
        TChoixModeleDlg &d = Dialogue();
        d.ModeleChoisi = genre;
        d.EffaceModele = remplace;
        NbreModele = remplace ? 1 : NbreModele + 1;
        service().ApresChoixModele();
    }

    CodeGrandeur t = 0, u = 0;
};
