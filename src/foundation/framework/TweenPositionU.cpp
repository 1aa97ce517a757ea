/*
 * Reads and writes the position in the space that `worldSpace` picks, and starts a tween from
 * where the object now stands.
 */
#include "foundation/framework/TweenPositionU.h"

namespace Plimber {

engine::Vec3 TweenPositionU::value() const {
    return worldSpace ? transform().position() : transform().localPosition();
}

void TweenPositionU::SetValue(const engine::Vec3& v) {
    if (worldSpace)
        transform().SetPosition(v);
    else
        transform().SetLocalPosition(v);
}

TweenPositionU* TweenPositionU::Begin(engine::GameObject* go, float duration, const engine::Vec3& pos, bool world) {
    // The space is set first so the start value is read in it.
    TweenPositionU* comp = AbsTweener::Begin<TweenPositionU>(go, duration);
    if (!comp) return nullptr;
    comp->worldSpace = world;
    comp->from = comp->value();
    comp->to = pos;
    // With no time to run, the end is applied at once and the tween is switched off. Both ends
    // must be set before this sample.
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

} // namespace Plimber
