/*
 * Moves a light's intensity between `from` and `to`; reads and writes go through Target, which
 * searches for the light only once.
 */
#include "foundation/framework/TweenLight.h"

#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "foundation/framework/DebugU.h"

namespace Plimber {

engine::Light* TweenLight::Target() {
    if (!m_chached) {
        m_chached = true;
        m_light = GetComponent<engine::Light>();
        if (!m_light) {
            SetEnabled(false);
            if (DebugU::enabled()) engine::Log::Warning("[TweenLight] Tween Light target is missing;");
        }
    }
    // Tested on each call, as the light can be destroyed after it was found; value then gives 0
    // and SetValue does nothing.
    return m_light && m_light->IsAlive() ? m_light : nullptr;
}

float TweenLight::value() {
    engine::Light* l = Target();
    return l ? l->intensity : 0.0f;
}

void TweenLight::SetValue(float v) {
    if (engine::Light* l = Target()) l->intensity = v;
}

void TweenLight::OnUpdate(float factor, bool) {
    SetValue(from + (to - from) * engine::Mathf::Clamp01(factor));
}

} // namespace Plimber
