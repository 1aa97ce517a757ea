#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Renderer;
namespace ui {
class Graphic;
}
} // namespace engine

// Keeps the renderers of its object just in front of or behind a widget: their materials take the
// queue next to the widget's canvas (3000 + its sort order).
class RenderQueueModifier final : public engine::Behaviour {
public:
    enum class RenderType { FRONT = 0, BACK = 1 };
    static constexpr int UI_QUEUE = 3000;

    engine::Ref<engine::ui::Graphic> m_target;
    RenderType m_type = RenderType::FRONT;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    int _lastQueue = -1;

    void Start() override;
    void FixedUpdate() override;
};
