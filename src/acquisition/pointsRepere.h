#pragma once
// The reference points of an image window, one per value of its drag style: the style says
// which point a press moves, and indexes the point itself.
#include <QPointF>

#include <array>
#include <cstddef>

template <class Tstyle, std::size_t N>
class TpointsRepere
{
public:
    QPointF &operator[](Tstyle s) { return p_[std::size_t(s)]; }
    const QPointF &operator[](Tstyle s) const { return p_[std::size_t(s)]; }
    // Every point through f (image to control pixels, or back), in the same places.
    template <class F>
    TpointsRepere transforme(F f) const
    {
        TpointsRepere r;
        for (std::size_t k = 0; k < N; ++k)
            r.p_[k] = f(p_[k]);
        return r;
    }

private:
    std::array<QPointF, N> p_{};
};
