/*
 * Moves an image's fill amount between `from` and `to`, reaching the image through Target, which
 * looks it up once and then tests on each call that it is alive.
 */
#include "foundation/framework/TweenFillVesk.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "foundation/framework/DebugU.h"

namespace Plimber {

engine::ui::Image* TweenFillVesk::Target() {
    if (!m_chached) {
        m_chached = true;
        m_sprite = GetComponent<engine::ui::Image>();
        if (!m_sprite) {
            // With no image there is nothing to drive, so the tween switches itself off.
            SetEnabled(false);
            if (DebugU::enabled()) engine::Log::Warning("[TweenFillVesk] Tween Fill target is missing;");
        }
    }
    return m_sprite && m_sprite->IsAlive() ? m_sprite : nullptr;
}

float TweenFillVesk::value() {
    engine::ui::Image* i = Target();
    return i ? i->fillAmount : 0.0f;
}

void TweenFillVesk::SetValue(float v) {
    if (engine::ui::Image* i = Target()) i->fillAmount = v;
}

void TweenFillVesk::OnUpdate(float factor, bool) {
    SetValue(from + (to - from) * engine::Mathf::Clamp01(factor));
}

} // namespace Plimber
