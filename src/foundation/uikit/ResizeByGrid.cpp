/*
 * Sets a rectangle's size from the number of active cells in a grid. It runs once at the end of
 * the frame in which it starts and again whenever the grid reports a reposition; without a grid
 * the component switches itself off.
 */
#include "foundation/uikit/ResizeByGrid.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void ResizeByGrid::Awake() {
    if (!m_grid) m_grid = GetComponent<engine::ui::GridLayoutGroup>();
    if (!m_grid) {
        SetEnabled(false);
        return;
    }
    if (!m_widget) m_widget = &engine::ui::RectTransform::Of(gameObject());
    m_grid->onReposition.Add([this] { Resize(); }, this);
}

void ResizeByGrid::Start() {
    StartRoutine(ResizeAfterFrame());
}

engine::Routine ResizeByGrid::ResizeAfterFrame() {
    co_await engine::EndOfFrame{};
    Resize();
}

void ResizeByGrid::Resize() {
    if (!m_grid || !m_widget) return;
    int n = 0;
    for (engine::Transform* c : m_grid->transform().children())
        if (c->gameObject().activeInHierarchy() && c->gameObject().GetComponent<engine::ui::RectTransform>()) ++n;
    using Grid = engine::ui::GridLayoutGroup;
    const bool fixed = m_grid->constraint != Grid::Constraint::Flexible;
    // A flexible grid has no set count, and the 0 makes all its cells count as one line.
    const int perLine = fixed ? m_grid->constraintCount : 0;
    const bool horizontal = m_grid->startAxis == Grid::Axis::Horizontal;
    const float along = horizontal ? m_grid->cellSize.x : m_grid->cellSize.y;
    const float across = horizontal ? m_grid->cellSize.y : m_grid->cellSize.x;
    // Seven cells of 100 by 50, three per horizontal line, give a length of 300, three lines and a
    // depth of 150.
    const float length = static_cast<float>(perLine > 0 ? perLine : n) * std::trunc(along);
    const float lines = perLine > 0 ? std::ceil(static_cast<float>(n) / static_cast<float>(perLine)) : 1.0f;
    const float depth = std::trunc(across * lines);
    m_widget->SetSize(horizontal ? engine::Vec2(length, depth) : engine::Vec2(depth, length));
}
