/*
 * Holds a rotation tween whose ends are Euler angles while the object is read and written as a
 * quaternion. The conversion to a quaternion happens when a value is applied, so changed ends or a
 * changed mode count from the next update.
 */
#pragma once

#include "engine/math/Vector.h"
#include "foundation/framework/AbsTweener.h"

namespace Plimber {

// The local rotation, between two sets of Euler angles (degrees), angle by angle or spherically.
class TweenRotationU final : public AbsTweener {
public:
    static constexpr const char* TYPE_NAME = "TweenRotationU";
    engine::Vec3 from{0.0f};
    engine::Vec3 to{0.0f};
    // False mixes the three angles one by one; true uses Slerp between the two orientations.
    bool quaternionLerp = false;

    engine::Quat value() const { return transform().localRotation(); }
    void SetValue(const engine::Quat& q) { transform().SetLocalRotation(q); }
    void OnUpdate(float factor, bool isFinished) override;
    void SetStartToCurrentValue() override { from = transform().localEulerAngles(); }
    void SetEndToCurrentValue() override { to = transform().localEulerAngles(); }
    void SetCurrentValueToStart();
    void SetCurrentValueToEnd();

    static TweenRotationU* Begin(engine::GameObject* go, float duration, const engine::Quat& rot);
};

} // namespace Plimber
