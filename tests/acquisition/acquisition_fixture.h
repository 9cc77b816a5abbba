#pragma once
// The program as main() starts it, with the views' and acquisition's services installed
// before the main window, a desktop that opens nothing, and '.' as decimal separator; and
// that program on a simulated board.
#include "fakeBoard.h"

#include "acquisition/acquisition.h"
#include "acquisition/arduino.h"
#include "acquisition/voieSerie.h"
#include "app/mesMain.h"
#include "app/programme_fixture.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "numerics/affichenombre.h"
#include "platform/bureauScripte.h"
#include "views/vues.h"

#include <QTest>

class AcquisitionDemarree : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        SeparateurDecimal = u'.';
        gardeVues = std::make_unique<TgardeServiceVues>(&vues);
        gardeAcquisition = std::make_unique<TgardeServiceAcquisition>(&acquisition);
        FenetreDemarree::SetUp();
        // After the start-up, which installs the real desktop.
        bureau = std::make_unique<TServiceBureauScripte>();
    }
    void TearDown() override
    {
        bureau.reset();
        FenetreDemarree::TearDown();
        SerialLink::DevicesAjoutes.clear();
        gardeAcquisition.reset();
        gardeVues.reset();
    }

    // The Arduino window as File > Nouveau > "Arduino" shows it.
    TArduinoForm &montreArduino()
    {
        acquisition.Montre(TfenetreAcquisition::Arduino);
        return *ArduinoForm;
    }
    // Transfer number n into a document made of transfers is done: the page bar reads
    // "n/n" and the graph, in front, draws page n (painted since, every curve is that page's
    // and the abscissa's range holds each of its abscissas). After the first the user
    // defines y = 2 x in the values window's memo and comes back to the graph; on each later
    // page that quantity is computed. Then Pages > "Nouvelle", for the next one.
    void transfertFait(int n, const QString &y, const QString &x)
    {
        ASSERT_EQ(NbrePages, n);
        EXPECT_EQ(fenetre->PanelNumPage->text(), QStringLiteral("%1/%1").arg(n));
        EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);
        EXPECT_TRUE(QTest::qWaitFor(grapheDessinePageCourante, 30000));
        if (n == 1) {
            FValeurs->Memo->setPlainText(y + QStringLiteral("=2*") + x);
            fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
            fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        } else
            EXPECT_TRUE(estLeDouble(y, x));
        fenetre->PageNewItem->trigger();
    }
    static bool grapheDessinePageCourante()
    {
        const auto &courbes = GrapheVariab->courbes;
        if (courbes.empty() || courbes.front()->varX == nullptr)
            return false;
        for (const auto &c : courbes)
            if (c->Page != pageCourante)
                return false;
        const Tpage &p = *pages[pageCourante];
        const TVecteur &x = *p.ValeurVar[IndexNom(courbes.front()->varX->nom)];
        const Tmonde &m = GrapheVariab->monde[mondeX];
        for (int j = 0; j < p.nmes(); ++j)
            if (x[std::size_t(j)] < m.mini || x[std::size_t(j)] > m.maxi)
                return false;
        return true;
    }
    static bool estLeDouble(const QString &y, const QString &x)
    {
        const Tpage &p = *pages[pageCourante];
        const CodeGrandeur cy = IndexNom(y), cx = IndexNom(x);
        if (!EstUtilisateur(cy) || !EstUtilisateur(cx) || p.nmes() == 0)
            return false;
        for (int j = 0; j < p.nmes(); ++j)
            if ((*p.ValeurVar[cy])[std::size_t(j)] != 2 * (*p.ValeurVar[cx])[std::size_t(j)])
                return false;
        return true;
    }
    // The messages shown, in order.
    std::vector<QString> messages() const
    {
        std::vector<QString> m;
        for (const auto &vu : dialogues->vus)
            m.push_back(vu.message);
        return m;
    }

    TserviceVuesGraphes vues;
    TserviceAcquisitionFenetres acquisition;
    std::unique_ptr<TgardeServiceVues> gardeVues;
    std::unique_ptr<TgardeServiceAcquisition> gardeAcquisition;
    std::unique_ptr<TServiceBureauScripte> bureau;
};

// The program started on a simulated board: the Arduino settings name it as their port, and
// it is listed among the serial devices. Demarre is the started program's fixture.
template <class Demarre>
class SurCarteSimulee : public Demarre
{
protected:
    SurCarteSimulee() { this->iniAvant = "[Arduino]\nCom=" + board.nom.toUtf8() + "\nBaud=18\n"; }
    void SetUp() override
    {
        ASSERT_TRUE(board.ok());
        Demarre::SetUp();
        SerialLink::DevicesAjoutes = {board.nom};
        this->demarre();
    }
    void TearDown() override
    {
        board.Eteint();
        Demarre::TearDown();
    }

    FakeBoard board;
};
