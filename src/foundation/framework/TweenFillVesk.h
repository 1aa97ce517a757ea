#pragma once

#include "engine/ui/Image.h"
#include "foundation/framework/FloatTargetTween.h"

namespace Plimber {

// The fill amount of the UI image on its object.
class TweenFillVesk final : public FloatTargetTween<TweenFillVesk, engine::ui::Image> {
public:
    static constexpr const char* TYPE_NAME = "TweenFillVesk";
    static float Read(const engine::ui::Image& i) { return i.fillAmount; }
    static void Write(engine::ui::Image& i, float v) { i.fillAmount = v; }
};

} // namespace Plimber
