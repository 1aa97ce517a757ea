#pragma once

#include "engine/render/Light.h"
#include "foundation/framework/FloatTargetTween.h"

namespace Plimber {

// The intensity of the light on its object.
class TweenLight final : public FloatTargetTween<TweenLight, engine::Light> {
public:
    static constexpr const char* TYPE_NAME = "TweenLight";
    static float Read(const engine::Light& l) { return l.intensity; }
    static void Write(engine::Light& l, float v) { l.intensity = v; }
};

} // namespace Plimber
