#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Korvane::Core::Combo {

// The lucky pocket's icon: it sits over the pocket and, once the pocket paid out, flies to the
// booster's button and goes.
class ComboBonusEffect : public engine::Behaviour {
public:
    static constexpr float FLIGHT_SECONDS = 0.6f;

    engine::ui::Image* m_image = nullptr;
    engine::ui::Text* m_label = nullptr;

    // A new icon under `parent` (a canvas) at an anchored position from the canvas centre.
    static ComboBonusEffect* Create(engine::Component& parent, const engine::Vec2& anchored);

    engine::Vec2 AnchoredPosition() const;
    bool Flying() const { return m_flying; }

    void MoveToScreenPosition(const engine::Vec3& pos);
    void SetIcon(const std::string& name);
    void OnTweenFinish();
    void Destroy();

private:
    engine::Routine Fly(engine::Vec2 from, engine::Vec2 to);
    bool m_flying = false;
};

} // namespace Korvane::Core::Combo
