#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <limits>

namespace engine::ui {
class RectTransform;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace Korvane::UI {

// Sizes its rectangle to the bounds of its active children (their anchored positions and sizes,
// y measured downwards), together with its own base size; nested fitters first.
class CustomContentFitter final : public engine::Behaviour {
public:
    struct RectBounds {
        engine::Vec2 min{std::numeric_limits<float>::infinity()};
        engine::Vec2 max{-std::numeric_limits<float>::infinity()};
        RectBounds() = default;
        RectBounds(engine::Vec2 position, engine::Vec2 size) : min(position), max(position + size) {}
        void Encapsulate(engine::Vec2 position, engine::Vec2 size) {
            min = glm::min(min, position);
            max = glm::max(max, position + size);
        }
    };

    bool refreshOnStart = false;
    engine::ui::VerticalLayoutGroup* verticalLayoutGroup = nullptr;
    engine::Vec2 _baseSize{0.0f};

    void RefreshSize();
    void RefreshTransformSize(engine::ui::RectTransform& rect);
    void Start() override {
        if (refreshOnStart) RefreshSize();
    }
};

} // namespace Korvane::UI
