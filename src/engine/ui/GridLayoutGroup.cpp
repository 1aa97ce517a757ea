/*
 * Arranges children in equal cells and reports the size such a grid needs. Cells turns the child
 * count and the space inside the padding into columns and rows, and both Preferred and Arrange go
 * through it. Arrange then aligns the block, maps each child's index to a cell and ends with
 * NoteArrangement, which compares the placement with the last one.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

glm::ivec2 GridLayoutGroup::Cells(size_t count, Vec2 inner) const {
    // A count of at least 1 keeps the upper bound of the clamps below from falling under their
    // lower one.
    const int n = static_cast<int>(std::max<size_t>(count, 1));
    const int k = std::max(1, constraintCount);
    switch (constraint) {
    case Constraint::FixedColumnCount:
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        return {k, (n + k - 1) / k};
    case Constraint::FixedRowCount:
        return {(n + k - 1) / k, k};
    case Constraint::Flexible:
    default: {
        if (startAxis == Axis::Horizontal) {
            // A row has one gap fewer than cells, so a gap is added before dividing: 320 wide with
            // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns.
            const int cols = std::clamp(static_cast<int>((inner.x + spacing.x) / (cellSize.x + spacing.x)), 1, n);
            return {cols, (n + cols - 1) / cols};
        }
        const int rows = std::clamp(static_cast<int>((inner.y + spacing.y) / (cellSize.y + spacing.y)), 1, n);
        return {(n + rows - 1) / rows, rows};
    }
    }
}

Vec2 GridLayoutGroup::Preferred(RectTransform& self) {
    const auto& kids = Children(self);
    const Vec2 inner = self.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    glm::ivec2 c = Cells(kids.size(), inner);
    if (kids.empty()) c = {0, 0};
    const auto extent = [&](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
    };
    return Vec2(extent(c.x, cellSize.x, spacing.x), extent(c.y, cellSize.y, spacing.y)) +
           Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const auto& kids = Children(self);
    if (kids.empty()) return;
    const Vec2 inner = self.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::ivec2 c = Cells(kids.size(), inner);
    const int n = static_cast<int>(kids.size());
    const int usedCols = startAxis == Axis::Horizontal ? std::min(c.x, n) : c.x;
    const int usedRows = startAxis == Axis::Horizontal ? c.y : std::min(c.y, n);
    const Vec2 block(static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
                     static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
    // A block larger than the space gets no offset, so it overflows right and down whatever the
    // alignment.
    const Vec2 offset = glm::max(Vec2(0.0f), inner - block) * AlignmentFactor();
    for (int i = 0; i < n; ++i) {
        // Filling by rows with 3 columns, index 4 lands in column 1, row 1.
        const int col = startAxis == Axis::Horizontal ? i % c.x : i / c.y;
        const int row = startAxis == Axis::Horizontal ? i / c.x : i % c.y;
        Place(*kids[static_cast<size_t>(i)],
              padding.left + offset.x + static_cast<float>(col) * (cellSize.x + spacing.x),
              padding.top + offset.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
    NoteArrangement();
}

} // namespace engine::ui
