#pragma once

#include "ingame_ui/TimedAdButton.h"

namespace Korvane::UI {

// The free-chips button of the canvas screens: its reward follows the gold prize of the last
// career level done, and every tap schedules a reminder for when it is free again.
class FreeCoin final : public TimedAdButton {
public:
    void OnEnable() override;
    void Click() override;
};

} // namespace Korvane::UI
