#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine::ui {
class Toggle;
}

namespace Korvane::UI {

// Reports whether any of its toggles is on, whenever one of them changes.
class MultipleToggle final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::Toggle>> toggles;
    engine::PersistentEvent<bool> onAnyActive;

    void OnToggleChanged(bool value);
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Korvane::UI
