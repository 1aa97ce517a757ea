/*
 * Blends a colour between `from` and `to` and writes it to the graphic that Target finds on the
 * object. Reads and writes both go through Target, so without a living graphic a write does
 * nothing.
 */
#include "foundation/framework/TweenColorVesk.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/framework/DebugU.h"

namespace Plimber {

engine::ui::Graphic* TweenColorVesk::Target() {
    if (!m_chached) {
        // Set before the lookup, so a failed search is not repeated on later calls; a graphic
        // added afterwards is not picked up.
        m_chached = true;
        m_image = GetComponent<engine::ui::Image>();
        m_isImage = m_image != nullptr;
        if (!m_isImage) m_text = GetComponent<engine::ui::Text>();
        if (!m_image && !m_text) {
            SetEnabled(false);
            if (DebugU::enabled()) engine::Log::Warning("[TweenColorVesk] Tween Color target is missing;");
        }
    }
    engine::ui::Graphic* g = m_isImage ? m_image : m_text;
    return g && g->IsAlive() ? g : nullptr;
}

engine::Color TweenColorVesk::value() {
    engine::ui::Graphic* g = Target();
    return g ? g->color : engine::Color::White();
}

void TweenColorVesk::SetValue(const engine::Color& c) {
    if (engine::ui::Graphic* g = Target()) g->color = c;
}

void TweenColorVesk::OnUpdate(float factor, bool) {
    // A factor past the ends is held there: 1.2 gives exactly the `to` colour.
    const float f = engine::Mathf::Clamp01(factor);
    SetValue(engine::Color(from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
                           from.a + (to.a - from.a) * f));
}

} // namespace Plimber
