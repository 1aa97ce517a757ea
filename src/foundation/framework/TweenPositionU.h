/*
 * Moves an object between two positions by mixing `from` and `to` with the factor given to
 * OnUpdate. All reads and writes go through value and SetValue, so both ends are in the space
 * `worldSpace` names.
 */
#pragma once

#include "engine/math/Vector.h"
#include "foundation/framework/AbsTweener.h"

namespace Plimber {

// The local position, or the world position with `worldSpace`; follows a curve past its ends.
class TweenPositionU final : public AbsTweener {
public:
    static constexpr const char* TYPE_NAME = "TweenPositionU";
    engine::Vec3 from{0.0f};
    engine::Vec3 to{0.0f};
    bool worldSpace = false;

    engine::Vec3 value() const;
    void SetValue(const engine::Vec3& v);
    // The factor is not clamped: from 0 to 10, a factor of 1.2 gives 0 * -0.2 + 10 * 1.2 = 12.
    void OnUpdate(float factor, bool) override { SetValue(from * (1.0f - factor) + to * factor); }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    static TweenPositionU* Begin(engine::GameObject* go, float duration, const engine::Vec3& pos) {
        return BeginTo<TweenPositionU>(go, duration, pos);
    }
    static TweenPositionU* Begin(engine::GameObject* go, float duration, const engine::Vec3& pos, bool worldSpace);
};

} // namespace Plimber
