#pragma once
// Flat vector shapes: a disc, a rectangle and a dashed line, each drawn in its object's local x-y plane with
// one colour (its alpha fades the shape). They are renderers like any other: enabled, culled and bounded.
// Turn the object 90 degrees about x to lay a shape on the ground.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Renderer.h"

namespace Engine {

class Shape : public Renderer {
public:
    Color color = Color::white();

    float alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }

    BOOST_DESCRIBE_CLASS(Shape, (Renderer), (color), (), ())
};

enum class DiscType { Disc = 0, Ring = 1 };
BOOST_DESCRIBE_ENUM(DiscType, Disc, Ring)

class Disc : public Shape {
public:
    float radius = 1.f;
    DiscType type = DiscType::Disc;  // filled, or a ring of `thickness` centred on `radius`
    float thickness = 0.5f;

    // What is drawn: 0 to radius when filled, radius -/+ half the thickness for a ring (never below 0).
    float innerRadius() const;
    float outerRadius() const;
    Bounds bounds() const override;

    BOOST_DESCRIBE_CLASS(Disc, (Shape), (radius, type, thickness), (), ())
};

enum class RectanglePivot { Center = 0, Corner = 1 };
BOOST_DESCRIBE_ENUM(RectanglePivot, Center, Corner)

class Rectangle : public Shape {
public:
    float width = 1.f;
    float height = 1.f;
    // Centre: the rectangle is centred on the object; corner: it grows right and up from the object.
    RectanglePivot pivot = RectanglePivot::Center;

    // The drawn rectangle in the object's x-y plane.
    Rect localRect() const;
    Bounds bounds() const override;

    BOOST_DESCRIBE_CLASS(Rectangle, (Shape), (width, height, pivot), (), ())
};

class DashedLine : public Shape {
public:
    std::vector<Vector3> points;  // local polyline
    float thickness = 0.1f;
    float dashSize = 1.f;     // length of each dash
    float dashSpacing = 1.f;  // gap after each dash

    // The dash pieces in local space as start/end pairs appended to `out`, laid from the first point along
    // the whole polyline (a dash that meets a corner goes on round it as a second piece). No dashes when
    // dashSize is not positive; a solid line when the spacing is not. Returns the number of pieces.
    int GetDashes(std::vector<Vector3>& out) const;
    float length() const;
    Bounds bounds() const override;

    static constexpr int kMaxDashes = 100000;  // pieces; a line far too long for its dash size stops there

    BOOST_DESCRIBE_CLASS(DashedLine, (Shape), (points, thickness, dashSize, dashSpacing), (), ())
};

}  // namespace Engine
