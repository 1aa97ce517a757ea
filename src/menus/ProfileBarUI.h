#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Korvane::UI {

// The panel menu's experience bar and profile picture.
class ProfileBarUI final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Slider> xpBar;
    engine::Ref<engine::ui::Image> profilePicture;

    void OnEnable() override;
};

} // namespace Korvane::UI
