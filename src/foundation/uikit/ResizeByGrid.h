#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {
class GridLayoutGroup;
class RectTransform;
} // namespace engine::ui

// Sizes a rectangle to its grid's content: whole cells per line, lines rounded up.
class ResizeByGrid final : public engine::Behaviour {
public:
    engine::ui::GridLayoutGroup* m_grid = nullptr;
    engine::ui::RectTransform* m_widget = nullptr;

    void Resize();
    void Awake() override;
    void Start() override;

private:
    engine::Routine ResizeAfterFrame();
};
