/*
 * Keeps the pixel trace as runs and builds its point list only when read: each append marks the
 * cached list stale, and points() rebuilds it once from the runs through pourChaque, reserving the
 * running count taille_.
 */
#include "graphkerTracePixels.h"

void TtracePixels::clear()
{
    runs_.clear();
    taille_ = 0;
    points_.clear();
    faits_ = true;
}

void TtracePixels::push_back(QPointF P)
{
    runs_.push_back(Trun{P});
    ++taille_;
    faits_ = false;
}

void TtracePixels::ajouteRun(QPointF A, double pente, double debut, int k, bool selonY)
{
    // A run of zero or fewer points adds nothing and leaves the cached list valid.
    if (k <= 0)
        return;
    runs_.push_back(Trun{A, pente, debut, k, selonY, false});
    taille_ += std::size_t(k);
    faits_ = false;
}

const std::vector<QPointF> &TtracePixels::points() const
{
    if (!faits_) {
        points_.clear();
        points_.reserve(taille_);
        pourChaque(taille_, [this](QPointF P) { points_.push_back(P); });
        faits_ = true;
    }
    return points_;
}
