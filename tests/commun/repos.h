#pragma once
// A window left alone costs nothing: once what the user did has been painted and the
// window's layouts have settled, its paint boxes paint no more. A paint that asks for
// another one (a marker placed, a shape moved, a geometry set while painting) paints
// forever; this measures it.
#include "graph/graphkerPaintBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace repos {

// Counts the paint events of every paint box under a window and of the other surfaces given
// (widgets that paint themselves), and watches the work of the whole application that can
// lead to a paint (layouts, updates, paints, geometry).
class Tpeintures : public QObject
{
public:
    // The paint boxes of the window, and the other surfaces given.
    Tpeintures(QWidget *fenetre, const std::vector<QWidget *> &surfaces)
    {
        for (TPaintBox *p : fenetre->findChildren<TPaintBox *>())
            observees_.insert(p);
        observees_.insert(surfaces.begin(), surfaces.end());
        qApp->installEventFilter(this); // sees every event of every widget
        depuisTravail_.start();
    }
    ~Tpeintures() override { qApp->removeEventFilter(this); }
    int total() const
    {
        int n = 0;
        for (const auto &[w, k] : peintures_)
            n += k;
        return n;
    }
    // The boxes that painted, by name, with their counts.
    std::string detail() const
    {
        std::string s;
        for (const auto &[w, k] : peintures_)
            s += w->objectName().toStdString() + "=" + std::to_string(k) + " ";
        return s;
    }
    // True when the paint boxes have painted, and since then the application has done no
    // layout, update, paint or geometry change for longer than a few frames of the update
    // timer (an update asked for is delivered on its tick, some 16 ms later).
    bool calme() const { return total() > 0 && depuisTravail_.elapsed() > 50; }
    void raz() { peintures_.clear(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Paint:
            if (auto *w = qobject_cast<QWidget *>(o); w != nullptr && observees_.contains(w))
                ++peintures_[w];
            depuisTravail_.start();
            break;
        case QEvent::LayoutRequest:
        case QEvent::UpdateRequest:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            depuisTravail_.start();
            break;
        default: break;
        }
        return false;
    }

private:
    std::set<QWidget *> observees_;
    std::map<QWidget *, int> peintures_;
    QElapsedTimer depuisTravail_;
};

// What the user did is painted (the surfaces are painted again, as a window is when it
// shows), the window settles, then for a second nothing of it paints.
inline void AuRepos(QWidget *fenetre, const std::vector<QWidget *> &surfaces, const std::string &etat)
{
    Tpeintures p(fenetre, surfaces);
    for (QWidget *w : surfaces)
        w->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.calme(); }, 10000))
        << etat << ": the window never settles, it painted " << p.detail();
    p.raz();
    QTest::qWait(1000);
    EXPECT_EQ(p.total(), 0) << etat << ": " << p.detail();
}

inline void AuRepos(QWidget *fenetre, QWidget *surface, const std::string &etat)
{
    AuRepos(fenetre, std::vector<QWidget *>{surface}, etat);
}

} // namespace repos
