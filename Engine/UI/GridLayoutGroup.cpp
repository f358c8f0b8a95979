/*
 * Measures and places children in a grid of equal cells. CalculateLayout turns the child count and
 * constraint into size totals, and SetLayout later derives columns and rows from the current
 * rectangle and positions each child. Both rely on the same helpers for cell counts and extents,
 * so measured and placed sizes agree on padding and spacing.
 */
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/Core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::GridLayoutGroup, Engine::LayoutGroup, "Engine.GridLayoutGroup")

namespace Engine {

namespace {
// Rounds up, so 7 children in lines of 3 need 3 lines; a divisor of zero or less gives 0.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

int GridLayoutGroup::FittingCells(int axis) const {
    const float size = GetComponent<RectTransform>()->rect().size()[axis];
    // n cells have only n - 1 gaps, hence the one extra spacing. Unpadded, 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing a cell
    // that fits exactly.
    const float room = size - Padding(axis) + spacing[axis] + 0.001f;
    return std::max(1, int(std::floor(room / (cellSize[axis] + spacing[axis]))));
}

float GridLayoutGroup::Extent(int axis, int cells) const {
    return Padding(axis) + (cellSize[axis] + spacing[axis]) * float(cells) - spacing[axis];
}

void GridLayoutGroup::CalculateLayout() {
    const int n = static_cast<int>(LayoutChildren().size());
    const int count = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, count);
    } else {
        // Prefers a roughly square grid: 10 children ask for 4 columns, while the minimum stays at
        // 1.
        preferredColumns = int(std::ceil(std::sqrt(float(n))));
    }
    totals[0] = {Extent(0, minColumns), Extent(0, std::max(minColumns, preferredColumns)), 0.0f};

    // In the flexible case the rows depend on the rectangle's current width, so the height total
    // holds only for that width.
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount)
        rows = CeilDiv(n, count);
    else if (constraint == Constraint::FixedRowCount)
        rows = count;
    else
        rows = CeilDiv(n, FittingCells(0));
    totals[1] = {Extent(1, rows), Extent(1, rows), 0.0f};
}

void GridLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    // Also keeps the clamps below valid, as their upper bound would be 0 without children.
    if (n == 0) return;
    int columns = FittingCells(0), rows = FittingCells(1);
    // A count below 1 is treated as 1, which keeps perLine from being zero.
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = CeilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = CeilDiv(n, rows);
    }
    const bool byRows = startAxis == Axis::Horizontal;
    const int perLine = byRows ? columns : rows;
    // Limits the aligned block to cells that children can occupy: 2 children in a row with room
    // for 5 are aligned as 2 columns.
    const int usedColumns = byRows ? std::clamp(columns, 1, n) : std::clamp(columns, 1, CeilDiv(n, rows));
    const int usedRows = byRows ? std::clamp(rows, 1, CeilDiv(n, columns)) : std::clamp(rows, 1, n);
    const float startX = StartOffset(0, Extent(0, usedColumns) - Padding(0));
    const float startY = StartOffset(1, Extent(1, usedRows) - Padding(1));
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        int x = byRows ? i % perLine : i / perLine;
        int y = byRows ? i / perLine : i % perLine;
        // The corner value's low bit mirrors columns and the next one rows, so LowerRight (3)
        // mirrors both. With 3 used columns, UpperRight puts the first child in column 2.
        if (corner % 2 == 1) x = usedColumns - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        Place(*children[size_t(i)], 0, startX + (cellSize.x + spacing.x) * float(x), cellSize.x);
        Place(*children[size_t(i)], 1, startY + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

}  // namespace Engine
