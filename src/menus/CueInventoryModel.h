#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <string>

namespace engine {
class GameObject;
class Renderer;
} // namespace engine

namespace Korvane::UI::Inventory {

// The 3D cue of an older shop card; its effect object is shown only while the model is on screen.
class CueInventoryModel final : public engine::Behaviour {
public:
    static constexpr const char* FX_LAYER = "Wkit";

    engine::Color gismogolor = engine::Color::White();
    engine::Event<bool> onVisibilityChange;

    engine::Renderer* renderer();
    engine::GameObject* FX() const { return m_FX.Get(); }

    // Makes the effect template `fx` under the model (replacing the last one) on the widget layer;
    // an empty name leaves no effect.
    CueInventoryModel* Init(const std::string& fx);
    void SetSortLayer(int order);

    // The renderer's on-screen notices.
    void OnBecameVisible() { onVisibilityChange.Fire(true); }
    void OnBecameInvisible() { onVisibilityChange.Fire(false); }

    void OnDestroy() override;

private:
    void OnVisible(bool visible);

    engine::Ref<engine::Renderer> m_renderer;
    engine::Ref<engine::GameObject> m_FX;
    bool m_cached = false;
};

} // namespace Korvane::UI::Inventory
