#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace Korvane::UI {

// Opens the web or mail link the player taps inside the rich text on its object.
class RxtLinkListenter final : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    unsigned PointerEvents() const override { return engine::ui::POINTER_CLICK; }
    void OnPointerClick(const engine::ui::PointerEventData& e) override;
    void Awake() override;
};

} // namespace Korvane::UI
