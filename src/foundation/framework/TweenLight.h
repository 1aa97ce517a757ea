#pragma once

#include "foundation/framework/AbsTweener.h"

namespace engine {
class Light;
}

namespace Plimber {

// The intensity of the light on its object.
class TweenLight final : public AbsTweener {
public:
    static constexpr const char* TYPE_NAME = "TweenLight";
    float from = 1.0f;
    float to = 1.0f;

    // 0 without a light, and the tween then switches itself off.
    float value();
    void SetValue(float v);
    void OnUpdate(float factor, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenLight* Begin(engine::GameObject* go, float duration, float intensity) {
        return BeginTo<TweenLight>(go, duration, intensity);
    }

private:
    engine::Light* Target();
    bool m_chached = false;
    engine::Light* m_light = nullptr;
};

} // namespace Plimber
