/*
 * Moves a factor by a signed speed on each Step, shapes it in Sample and hands the result to
 * OnUpdate. The sign of mAmountPerDelta is the direction, so Play, Toggle and ping-pong turn the
 * tween round by changing that sign. mStarted tells whether the delay has been counted from the
 * current clock; clearing it makes the next Step set a new start time.
 */
#include "foundation/framework/AbsTweener.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace Plimber {

engine::AnimationCurve AbsTweener::IdentityCurve() {
    return engine::AnimationCurve({engine::Keyframe(0.0f, 0.0f, 0.0f, 1.0f), engine::Keyframe(1.0f, 1.0f, 1.0f, 0.0f)});
}

float AbsTweener::amountPerDelta() {
    // The speed is recomputed only when duration has changed, and keeps its sign: a duration of
    // 0.5 gives 2 per second, or -2 in reverse. A duration of zero or less gives 1000, which
    // crosses the whole range in a millisecond.
    if (mDuration == duration) return mAmountPerDelta;
    mDuration = duration;
    const float sign = mAmountPerDelta >= 0.0f ? 1.0f : -1.0f;
    mAmountPerDelta = std::abs(duration > 0.0f ? 1.0f / duration : 1000.0f) * sign;
    return mAmountPerDelta;
}

void AbsTweener::SetTweenFactor(float f) {
    mFactor = engine::Mathf::Clamp01(f);
}

void AbsTweener::Play(bool forward) {
    // The factor is left where it is, so a reversed tween turns back from its present position
    // instead of jumping to an end.
    mAmountPerDelta = std::abs(amountPerDelta());
    if (!forward) mAmountPerDelta = -mAmountPerDelta;
    SetEnabled(true);
    Step();
}

void AbsTweener::ResetToBeginning() {
    mStarted = false;
    mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void AbsTweener::Toggle() {
    mAmountPerDelta = mFactor > 0.0f ? -amountPerDelta() : std::abs(amountPerDelta());
    SetEnabled(true);
}

void AbsTweener::SetOnFinished(std::function<void()> callback) {
    // Only handles recorded by AddOnFinished are removed, which is what keeps listeners wired
    // directly on onFinished.
    for (auto h : m_codeListeners)
        onFinished.Remove(h);
    m_codeListeners.clear();
    AddOnFinished(std::move(callback));
}

void AbsTweener::AddOnFinished(std::function<void()> callback) {
    m_codeListeners.push_back(onFinished.AddListener(std::move(callback)));
}

void AbsTweener::RemoveOnFinished(engine::Event<>::Handle handle) {
    onFinished.Remove(handle);
    std::erase(m_codeListeners, handle);
}

// Four parabolas joined at their ends, each later one shallower. For x = 0.5 the second applies:
// 0.5 - 0.545454 is about -0.0455, and 7.5625 times its square plus 0.75 gives about 0.766.
float AbsTweener::BounceLogic(float x) {
    constexpr float k = 7.5625f;
    if (x < 0.363636f) return k * x * x;
    if (x < 0.727272f) {
        x -= 0.545454f;
        return k * x * x + 0.75f;
    }
    if (x < 0.90909f) {
        x -= 0.818181f;
        return k * x * x + 0.9375f;
    }
    x -= 0.9545454f;
    return k * x * x + 0.984375f;
}

void AbsTweener::Sample(float factor, bool isFinished) {
    float v = engine::Mathf::Clamp01(factor);
    switch (method) {
    case Method::Linear:
        break;
    case Method::EaseIn:
        v = 1.0f - std::sin((1.0f - v) * 1.5707964f);
        if (steeperCurves) v *= v;
        break;
    case Method::EaseOut:
        v = std::sin(v * 1.5707964f);
        if (steeperCurves) v = 1.0f - (1.0f - v) * (1.0f - v);
        break;
    case Method::EaseInOut:
        // At 0.25 this gives about 0.091; the steeper form below pushes it further towards the
        // near end, to about 0.017.
        v = v - std::sin(v * 6.2831855f) / 6.2831855f;
        if (steeperCurves) {
            const float b = v * 2.0f - 1.0f;
            const float s = b >= 0.0f ? 1.0f : -1.0f;
            const float r = 1.0f - std::abs(b);
            v = s * (1.0f - r * r) * 0.5f + 0.5f;
        }
        break;
    case Method::BounceIn:
        v = BounceLogic(v);
        break;
    case Method::BounceOut:
        v = 1.0f - BounceLogic(1.0f - v);
        break;
    }
    // The curve comes after the easing and its result is not clamped, so it may carry the value
    // past either end.
    if (animationCurve) v = animationCurve->Evaluate(v);
    OnUpdate(v, isFinished);
}

void AbsTweener::Step() {
    const engine::Time& time = engine::Time::Get();
    const float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    const float t = static_cast<float>(ignoreTimeScale ? time.unscaledTime : time.time);
    if (!mStarted) {
        mStarted = true;
        mStartTime = t + delay;
    }
    if (t < mStartTime) return;
    mFactor += dt * amountPerDelta();
    if (style == Style::Loop) {
        // Keeps the overshoot, so 1.25 continues at 0.25.
        if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong) {
        if (mFactor > 1.0f) {
            // Reflects the overshoot: 1.2 becomes 0.8, now moving down.
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0.0f) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }
    if (style == Style::Once && (duration == 0.0f || mFactor > 1.0f || mFactor < 0.0f)) {
        mFactor = engine::Mathf::Clamp01(mFactor);
        Sample(mFactor, true);
        // Disabled before the callbacks run, so a callback that plays this tween again is not
        // undone afterwards.
        SetEnabled(false);
        // Finished callbacks are not nested: a tween ending inside another's stays quiet.
        if (!current) {
            AbsTweener* noted = current;
            current = this;
            onFinished.Invoke();
            current = noted;
        }
        return;
    }
    Sample(mFactor, false);
}

} // namespace Plimber
