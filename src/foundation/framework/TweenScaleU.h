/*
 * Scales an object between `from` and `to` by the factor given to OnUpdate. Values are local, so
 * the scale of a parent is not part of them.
 */
#pragma once

#include "engine/math/Vector.h"
#include "foundation/framework/AbsTweener.h"

namespace Plimber {

// The local scale; follows a curve past its ends.
class TweenScaleU final : public AbsTweener {
public:
    static constexpr const char* TYPE_NAME = "TweenScaleU";
    engine::Vec3 from{1.0f};
    engine::Vec3 to{1.0f};

    engine::Vec3 value() const { return transform().localScale(); }
    void SetValue(const engine::Vec3& v) { transform().SetLocalScale(v); }
    // The factor is not clamped, so a curve can overshoot: from 1 to 2, a factor of 1.1 gives 1 *
    // -0.1 + 2 * 1.1 = 2.1.
    void OnUpdate(float factor, bool) override { SetValue(from * (1.0f - factor) + to * factor); }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    static TweenScaleU* Begin(engine::GameObject* go, float duration, const engine::Vec3& scale) {
        return BeginTo<TweenScaleU>(go, duration, scale);
    }
};

} // namespace Plimber
