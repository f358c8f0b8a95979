/*
 * Computes the geometry of the vector shapes: radii and boxes for discs and rectangles, and
 * lengths, dashes and boxes for polylines. Each bounds() builds a box in local space and passes it
 * to WorldBounds, which carries it through the object's transform.
 */
#include "Engine/Rendering/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Shape, Engine::Renderer, "Engine.Shape")
ENGINE_REGISTER_TYPE(Engine::Disc, Engine::Shape, "Engine.Disc")
ENGINE_REGISTER_TYPE(Engine::Rectangle, Engine::Shape, "Engine.Rectangle")
ENGINE_REGISTER_TYPE(Engine::DashedLine, Engine::Shape, "Engine.DashedLine")

namespace Engine {

float Disc::innerRadius() const {
    // A ring's thickness straddles its radius: radius 2 with thickness 1 spans 1.5 to 2.5. A ring
    // thicker than twice its radius would give a negative inner edge, so it is held at 0.
    return type == DiscType::Ring ? std::max(0.f, radius - thickness * 0.5f) : 0.f;
}

float Disc::outerRadius() const {
    return std::max(0.f, type == DiscType::Ring ? radius + thickness * 0.5f : radius);
}

Bounds Disc::bounds() const {
    const float r = outerRadius();
    return WorldBounds(Bounds(Vector3::zero(), Vector3{2.f * r, 2.f * r, 0.f}));
}

Rect Rectangle::localRect() const {
    if (pivot == RectanglePivot::Corner) return Rect{0.f, 0.f, width, height};
    return Rect{-width * 0.5f, -height * 0.5f, width, height};
}

Bounds Rectangle::bounds() const {
    const Rect r = localRect();
    Bounds local;
    // Sorting the edges keeps the box valid when a negative width or height puts the maximum below
    // the minimum.
    local.SetMinMax(Vector3{std::min(r.xMin(), r.xMax()), std::min(r.yMin(), r.yMax()), 0.f},
                    Vector3{std::max(r.xMin(), r.xMax()), std::max(r.yMin(), r.yMax()), 0.f});
    return WorldBounds(local);
}

float DashedLine::length() const {
    float total = 0.f;
    for (size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
    return total;
}

// Appends a start and an end point for each piece to out, without clearing it, and returns the
// number of pieces added. A dash that crosses a corner is split into one piece per segment. With
// dash 1, spacing 0.5 and two segments of length 2, the pieces cover 0-1, 1.5-2, 2-2.5 and 3-4, so
// the result is 4.
int DashedLine::GetDashes(std::vector<Vector3>& out) const {
    if (points.size() < 2 || !(dashSize > 0.f)) return 0;
    // Dash k covers [k period, k period + dash] of the distance along the whole line. Working from the dash
    // index in double precision keeps long lines exact where a running float total would drift.
    const double dash = dashSize;
    double period = dash + (dashSpacing > 0.f ? double(dashSpacing) : 0.0);
    // An infinite period would make 0 * period NaN and break the loop test.
    if (!std::isfinite(period)) period = std::numeric_limits<double>::max();  // one dash at the start
    int pieces = 0, steps = 0;
    double start = 0.0;  // distance of the segment's first point along the line
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector3 a = points[i - 1], b = points[i];
        const double length = Vector3::Distance(a, b);
        // Skips repeated points, which would divide by zero below, and lengths that are not
        // finite.
        if (!(length > 0.0) || !std::isfinite(length)) continue;
        const double end = start + length;
        // Begins at the dash period containing the segment's start, so the pattern carries on
        // around corners.
        for (double k = std::floor(start / period); k * period < end; k += 1.0) {
            // Steps are counted apart from pieces, so iterations that add nothing are bounded too.
            if (pieces >= kMaxDashes || ++steps > 2 * kMaxDashes) return pieces;
            const double from = std::max(start, k * period), to = std::min(end, k * period + dash);
            // The dash ended before this segment began, so the segment starts inside a gap.
            if (!(to > from)) continue;
            out.push_back(Vector3::Lerp(a, b, float((from - start) / length)));
            out.push_back(Vector3::Lerp(a, b, float((to - start) / length)));
            ++pieces;
        }
        start = end;
    }
    return pieces;
}

Bounds DashedLine::bounds() const {
    if (points.empty()) return Renderer::bounds();
    // Seeded with the first point so that the local origin is not drawn into the box.
    Bounds local(points.front(), Vector3::zero());
    for (const Vector3& p : points) local.Encapsulate(p);
    local.Expand(thickness);
    return WorldBounds(local);
}

}  // namespace Engine
