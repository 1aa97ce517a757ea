#pragma once

#include "engine/math/Color.h"
#include "foundation/framework/AbsTweener.h"

namespace engine::ui {
class Graphic;
}

namespace Plimber {

// The colour of the UI image on its object, else of its label.
class TweenColorVesk final : public AbsTweener {
public:
    static constexpr const char* TYPE_NAME = "TweenColorVesk";
    engine::Color from = engine::Color::White();
    engine::Color to = engine::Color::White();

    // White when the object has neither an image nor a label.
    engine::Color value();
    void SetValue(const engine::Color& c);
    void OnUpdate(float factor, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenColorVesk* Begin(engine::GameObject* go, float duration, const engine::Color& color) {
        return BeginTo<TweenColorVesk>(go, duration, color);
    }

private:
    engine::ui::Graphic* Target();
    bool m_chached = false;
    bool m_isImage = false;
    engine::ui::Graphic* m_image = nullptr;
    engine::ui::Graphic* m_text = nullptr;
};

} // namespace Plimber
