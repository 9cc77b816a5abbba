#pragma once
// A window left alone costs nothing: once what the user did has been painted and the
// window's layouts have settled, its paint boxes paint no more. A paint that asks for
// another one (a marker placed, a shape moved, a geometry set while painting) paints
// forever; this measures it.
#include "graph/graphkerPaintBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace repos {

// Counts the paint events of every paint box under a window and of the other surfaces given
// (widgets that paint themselves), and counts the work of the whole application that can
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
    // One turn of the event loop: a marker event is posted behind whatever is waiting (an
    // update asked for is a posted event of the same priority), and the loop runs until the
    // marker comes back. True when no work was done meanwhile: nothing was waiting.
    bool tourSansTravail()
    {
        const long avant = travail_;
        bool revenu = false;
        Tmarque marque(revenu);
        QCoreApplication::postEvent(&marque, new QEvent(typeMarque()), Qt::LowEventPriority);
        while (!revenu)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return travail_ == avant;
    }
    // True when the boxes have painted, and then several turns of the event loop in a row
    // found no work waiting (the timers due at once, such as the views' delayed layouts, run
    // between turns), and no timer of the application's own objects is running. Measured in
    // turns, not in time: a loaded machine only makes the turns slower.
    bool calme()
    {
        if (total() == 0)
            return false;
        for (int tour = 0; tour < 3; ++tour)
            if (!tourSansTravail())
                return false;
        return aucunMinuteurActif();
    }
    void raz() { peintures_.clear(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Paint:
            if (auto *w = qobject_cast<QWidget *>(o); w != nullptr && observees_.contains(w))
                ++peintures_[w];
            ++travail_;
            break;
        case QEvent::LayoutRequest:
        case QEvent::UpdateRequest:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            ++travail_;
            break;
        default: break;
        }
        return false;
    }

private:
    static QEvent::Type typeMarque()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    // The object the marker event is posted to.
    class Tmarque : public QObject
    {
    public:
        explicit Tmarque(bool &revenu) : revenu_(revenu) {}
        bool event(QEvent *e) override
        {
            if (e->type() != typeMarque())
                return QObject::event(e);
            revenu_ = true;
            return true;
        }

    private:
        bool &revenu_;
    };
    // The program's timers (start-up, animation...) are QTimer objects under its windows.
    static bool aucunMinuteurActif()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            for (const QTimer *t : w->findChildren<QTimer *>())
                if (t->isActive())
                    return false;
        return true;
    }
    std::set<QWidget *> observees_;
    std::map<QWidget *, int> peintures_;
    long travail_ = 0;
};

// What the user did is painted (the surfaces are painted again, as a window is when it
// shows), the window settles, then for a second nothing of it paints: a paint that asks
// for another one, at once or through a timer, never settles or paints in that second.
inline void AuRepos(QWidget *fenetre, const std::vector<QWidget *> &surfaces, const std::string &etat,
                    int delaiMs = 30000)
{
    Tpeintures p(fenetre, surfaces);
    for (QWidget *w : surfaces)
        w->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.calme(); }, delaiMs))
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
