// The main window left alone costs nothing: once a state has been painted, no paint box of
// the window paints again until something changes (a paint never asks for another one).
#include "modeles_fixture.h"

#include "commun/repos.h"

#include <QTest>

namespace {

class Repos : public ModelisationInstallee
{
protected:
    void ouvreExemple(const QString &nom)
    {
        demarre();
        fenetre->resize(1000, 650);
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
        dialogues->noms = {RepExemples + nom};
        fenetre->ExemplesItem->trigger();
        ASSERT_EQ(NomFichierDonnees, RepExemples + nom);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    }
};

TEST_F(Repos, FittedGraphLeftAloneDoesNotPaint)
{
    ouvreExemple(QStringLiteral("ChargeRC.mw3"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    repos::AuRepos(fenetre.get(), fenetre->PaintBox1, "ajusté");
}

} // namespace
