#pragma once
// The screen points of a curve one pixel apart, which the mouse follows. A line over the
// whole height of the graph spans hundreds of them per segment, millions on a long curve:
// each straight run is kept as its start and slope, and its points are only made when they
// are read, so that painting does not fill memory with points no one may ask for.
#include <QPointF>

#include <cstddef>
#include <utility>
#include <vector>

class TtracePixels
{
public:
    using value_type = QPointF;
    using const_iterator = std::vector<QPointF>::const_iterator;
    using iterator = const_iterator;

    std::size_t size() const { return taille_; }
    bool empty() const { return taille_ == 0; }
    void clear();
    void push_back(QPointF P);
    template <class... A>
    void emplace_back(A &&...a)
    {
        push_back(QPointF(std::forward<A>(a)...));
    }
    // k points of a straight run: along y (selonY) the points (A.x + (v - A.y)·pente, v),
    // else (v, A.y + (v - A.x)·pente), for v = debut, debut + 1…
    void ajouteRun(QPointF A, double pente, double debut, int k, bool selonY);

    // The points in order, made at the first read after a change.
    const std::vector<QPointF> &points() const;
    QPointF operator[](std::size_t i) const { return points()[i]; }
    const_iterator begin() const { return points().begin(); }
    const_iterator end() const { return points().end(); }

    // f(point) for the first n points in order, without making the list.
    template <class F>
    void pourChaque(std::size_t n, F &&f) const
    {
        for (const Trun &r : runs_)
            for (int j = 0; j < r.k; ++j) {
                if (n == 0)
                    return;
                --n;
                f(r.point(j));
            }
    }

    friend bool operator==(const TtracePixels &a, const std::vector<QPointF> &b) { return a.points() == b; }

private:
    struct Trun
    {
        QPointF A;
        double pente = 0, debut = 0;
        int k = 1;
        bool selonY = false, seul = true; // seul: the run is the point A alone
        QPointF point(int j) const
        {
            if (seul)
                return A;
            const double v = debut + j;
            return selonY ? QPointF((v - A.y()) * pente + A.x(), v) : QPointF(v, (v - A.x()) * pente + A.y());
        }
    };
    std::vector<Trun> runs_;
    std::size_t taille_ = 0;
    mutable std::vector<QPointF> points_;
    mutable bool faits_ = true; // points_ holds every point
};
