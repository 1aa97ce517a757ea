#pragma once

#include "foundation/framework/AbsTweener.h"

namespace engine::ui {
class Image;
}

namespace Plimber {

// The fill amount of the UI image on its object.
class TweenFillVesk final : public AbsTweener {
public:
    static constexpr const char* TYPE_NAME = "TweenFillVesk";
    float from = 1.0f;
    float to = 1.0f;

    // 0 without an image, and the tween then switches itself off.
    float value();
    void SetValue(float v);
    void OnUpdate(float factor, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenFillVesk* Begin(engine::GameObject* go, float duration, float fill) {
        return BeginTo<TweenFillVesk>(go, duration, fill);
    }

private:
    engine::ui::Image* Target();
    bool m_chached = false;
    engine::ui::Image* m_sprite = nullptr;
};

} // namespace Plimber
