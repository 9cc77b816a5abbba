// The measure of a window left alone finds a paint that asks for another one, at once or
// through a timer, and lets a surface that paints once pass.
#include "commun/repos.h"

#include <QTimer>
#include <gtest/gtest-spi.h>

#include <memory>

namespace mesureRepos {

// A surface whose paint asks for the next paint in the way given.
class Tsurface : public QWidget
{
public:
    enum Tsuite { rien, miseAJour, minuteur };
    Tsurface(QWidget *parent, Tsuite suite) : QWidget(parent), suite_(suite) { resize(40, 30); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (suite_ == miseAJour)
            update();
        else if (suite_ == minuteur)
            QTimer::singleShot(30, this, [this] { update(); });
    }

private:
    Tsuite suite_;
};

std::unique_ptr<QWidget> fenetre;
Tsurface *surface = nullptr;

void ouvre(Tsurface::Tsuite suite)
{
    fenetre = std::make_unique<QWidget>();
    fenetre->resize(100, 80);
    surface = new Tsurface(fenetre.get(), suite);
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
}

void auRepos() { repos::AuRepos(fenetre.get(), {surface}, "surface", 3000); }

TEST(MesureRepos, APaintThatPaintsOnceSettles)
{
    ouvre(Tsurface::rien);
    auRepos();
    fenetre.reset();
}

TEST(MesureRepos, APaintThatAsksForAnotherNeverSettles)
{
    ouvre(Tsurface::miseAJour);
    EXPECT_FATAL_FAILURE(auRepos(), "never settles");
    fenetre.reset();
}

TEST(MesureRepos, APaintThatStartsATimerPaintsWhileLeftAlone)
{
    ouvre(Tsurface::minuteur);
    EXPECT_NONFATAL_FAILURE(auRepos(), "surface: ");
    fenetre.reset();
}

} // namespace mesureRepos
