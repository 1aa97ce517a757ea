#pragma once

#include "ingame_ui/PopupButton.h"

namespace Korvane::UI::Popup {

// A popup button that also shows its record's price.
class PopupButtonCurrency final : public PopupButton {
public:
    engine::Ref<engine::ui::Text> costText;

    void Setup(ButtonDataPtr data) override;
};

} // namespace Korvane::UI::Popup
