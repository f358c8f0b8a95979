#pragma once
// Children in cells of one size, filled row by row (or column by column) from a chosen corner, with a free,
// fixed-column or fixed-row count.
#include "Engine/Math/Vector2.h"
#include "Engine/UI/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
    BOOST_DESCRIBE_NESTED_ENUM(Axis, Horizontal, Vertical)
    BOOST_DESCRIBE_NESTED_ENUM(Constraint, Flexible, FixedColumnCount, FixedRowCount)

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayout() override;
    void SetLayout() override;

private:
    // Cells that fit along an axis of the group's current rectangle (at least 1).
    int FittingCells(int axis) const;
    float Extent(int axis, int cells) const;

    BOOST_DESCRIBE_CLASS(GridLayoutGroup, (LayoutGroup),
                         (cellSize, spacing, startCorner, startAxis, constraint, constraintCount), (), ())
};

}  // namespace Engine
