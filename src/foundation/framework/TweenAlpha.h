#pragma once

#include "engine/ui/CanvasGroup.h"
#include "foundation/framework/FloatTargetTween.h"

namespace Plimber {

// The alpha of the canvas group on its object (a whole widget fades).
class TweenAlpha final : public FloatTargetTween<TweenAlpha, engine::ui::CanvasGroup> {
public:
    static constexpr const char* TYPE_NAME = "TweenAlpha";
    static float Read(const engine::ui::CanvasGroup& g) { return g.alpha; }
    static void Write(engine::ui::CanvasGroup& g, float v) { g.alpha = v; }
};

} // namespace Plimber
