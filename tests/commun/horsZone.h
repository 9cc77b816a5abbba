#pragma once
// What a recorded drawing shows outside a rectangle: the box of each stroke or fill of the given
// colours, cut to the clip in force when it was drawn (a clipping surface shows only that part).
#include "graph/graphkerEnregistreur.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The box (left, top, right, bottom) of what a primitive shows; none for other kinds and for a
// primitive wholly outside its clip.
inline std::optional<std::array<double, 4>> BoiteVue(const Tprimitive &p)
{
    std::optional<std::array<double, 4>> b;
    auto ajoute = [&b](QPointF P) {
        if (!b)
            b = std::array<double, 4>{P.x(), P.y(), P.x(), P.y()};
        else
            b = std::array<double, 4>{std::min((*b)[0], P.x()), std::min((*b)[1], P.y()),
                                      std::max((*b)[2], P.x()), std::max((*b)[3], P.y())};
    };
    switch (p.genre) {
    case Tprimitive::Ligne:
        ajoute(p.p1);
        ajoute(p.p2);
        break;
    case Tprimitive::Polyligne:
    case Tprimitive::PolygonePlein:
        for (QPointF P : p.points)
            ajoute(P);
        break;
    case Tprimitive::Lignes:
        for (const QLineF &l : p.traits) {
            ajoute(l.p1());
            ajoute(l.p2());
        }
        break;
    case Tprimitive::Rectangle:
    case Tprimitive::Ellipse:
    case Tprimitive::RectanglePlein:
    case Tprimitive::EllipsePleine:
    case Tprimitive::Arc:
        ajoute(p.rect.topLeft());
        ajoute(p.rect.bottomRight());
        break;
    default:
        break;
    }
    if (!b || p.decoupe.isNull())
        return b;
    const QRectF d = p.decoupe;
    const std::array<double, 4> vu{std::max((*b)[0], d.left()), std::max((*b)[1], d.top()),
                                   std::min((*b)[2], d.right()), std::min((*b)[3], d.bottom())};
    if (vu[0] > vu[2] || vu[1] > vu[3])
        return std::nullopt; // nothing of it shows
    return vu;
}

// The boxes of the strokes and fills of those colours that reach beyond zone widened by marge.
inline std::vector<QRectF> HorsZone(const TcanvasEnregistreur &rec, const std::set<TAlphaColor> &couleurs,
                                    const QRectF &zone, double marge)
{
    const QRectF permis = zone.adjusted(-marge, -marge, marge, marge);
    std::vector<QRectF> dehors;
    bool local = false; // drawn in an annotation's own frame, not the paint box's
    for (const Tprimitive &p : rec.primitives) {
        if (p.genre == Tprimitive::Repere)
            local = p.ancre != QPointF() || p.angle != 0;
        if (local || !couleurs.contains(p.couleur))
            continue;
        const auto b = BoiteVue(p);
        if (b && ((*b)[0] < permis.left() || (*b)[2] > permis.right() || (*b)[1] < permis.top()
                  || (*b)[3] > permis.bottom()))
            dehors.push_back(QRectF(QPointF((*b)[0], (*b)[1]), QPointF((*b)[2], (*b)[3])));
    }
    return dehors;
}

// "n strokes, the first over (left, top)-(right, bottom)" for a failure message.
inline std::string DecritHorsZone(const std::vector<QRectF> &dehors)
{
    if (dehors.empty())
        return "none";
    const QRectF &b = dehors.front();
    return std::to_string(dehors.size()) + " strokes, the first over (" + std::to_string(b.left()) + ", "
           + std::to_string(b.top()) + ")-(" + std::to_string(b.right()) + ", " + std::to_string(b.bottom()) + ")";
}
