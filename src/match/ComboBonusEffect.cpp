/*
 * Creates the lucky pocket's icon as a disc with a text label and flies it to a target.
 * MoveToScreenPosition starts the Fly routine from the current position, and its end destroys the
 * whole object, so callers must not keep the pointer after the flight.
 */
#include "match/ComboBonusEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServiceUi.h"

namespace Korvane::Core::Combo {

ComboBonusEffect* ComboBonusEffect::Create(engine::Component& parent, const engine::Vec2& anchored) {
    engine::ui::Image* disc = ServiceUi::MakeImage("LuckyPocket", parent, engine::Vec2(0.5f), anchored,
                                                   engine::Vec2(72.0f), ServiceUi::PRIMARY, "UI/Circle");
    auto* effect = disc->gameObject().AddComponent<ComboBonusEffect>();
    effect->m_image = disc;
    effect->m_label = ServiceUi::MakeLabel("Name", *disc, "", 18.0f, true, ServiceUi::PRIMARY_TEXT);
    effect->m_label->rectTransform().Stretch(8.0f, 8.0f, 8.0f, 8.0f);
    return effect;
}

engine::Vec2 ComboBonusEffect::AnchoredPosition() const {
    return m_image ? m_image->rectTransform().anchoredPosition : engine::Vec2(0.0f);
}

void ComboBonusEffect::SetIcon(const std::string& name) {
    if (m_label) m_label->text = name;
}

void ComboBonusEffect::MoveToScreenPosition(const engine::Vec3& pos) {
    m_flying = true;
    // The target is used as an anchored position, in the same space as AnchoredPosition; z is
    // dropped.
    StartRoutine(Fly(AnchoredPosition(), engine::Vec2(pos.x, pos.y)));
}

// Unscaled: the flight goes on while a popup pauses the game.
engine::Routine ComboBonusEffect::Fly(engine::Vec2 from, engine::Vec2 to) {
    float t = 0.0f;
    while (t < 1.0f) {
        // Progress is a share of FLIGHT_SECONDS: a 0.15 second frame adds 0.25, so four such
        // frames finish the flight. The clamp makes a long last frame land exactly on the target.
        t = engine::Mathf::Clamp01(t + engine::Time::Get().unscaledDeltaTime / FLIGHT_SECONDS);
        if (m_image) m_image->rectTransform().anchoredPosition = from + (to - from) * t;
        // Also waits after the last step, so the icon stands on the target for a frame before it
        // is destroyed.
        co_await engine::NextFrame{};
    }
    OnTweenFinish();
}

void ComboBonusEffect::OnTweenFinish() {
    Destroy();
}

void ComboBonusEffect::Destroy() {
    engine::Destroy(&gameObject());
}

} // namespace Korvane::Core::Combo
