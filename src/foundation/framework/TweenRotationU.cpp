/*
 * Turns an object between two sets of Euler angles, either by mixing the angles or by Slerp
 * between the two orientations.
 */
#include "foundation/framework/TweenRotationU.h"

#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

namespace Plimber {

void TweenRotationU::OnUpdate(float factor, bool) {
    const float f = engine::Mathf::Clamp01(factor);
    if (quaternionLerp) {
        SetValue(engine::Rotation::Slerp(engine::Rotation::Euler(from), engine::Rotation::Euler(to), f));
        return;
    }
    // Mixing angles keeps whole turns: from 0 to 360 about one axis, factor 0.5 gives 180. As
    // orientations those two ends are the same, so the Slerp branch has no turn to make.
    SetValue(engine::Rotation::Euler(from + (to - from) * f));
}

void TweenRotationU::SetCurrentValueToStart() {
    SetValue(engine::Rotation::Euler(from));
}
void TweenRotationU::SetCurrentValueToEnd() {
    SetValue(engine::Rotation::Euler(to));
}

TweenRotationU* TweenRotationU::Begin(engine::GameObject* go, float duration, const engine::Quat& rot) {
    TweenRotationU* comp = AbsTweener::Begin<TweenRotationU>(go, duration);
    if (!comp) return nullptr;
    comp->from = engine::Rotation::ToEuler(comp->value());
    comp->to = engine::Rotation::ToEuler(rot);
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

} // namespace Plimber
