#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Plimber {

// Animates one value of its object from a start to an end over a duration: a factor runs from 0 to
// 1 (or back), is shaped by an easing and an optional curve, and the subclass writes the value.
class AbsTweener : public engine::Behaviour {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };
    enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };

    // The tween whose finished callbacks are running, else null.
    inline static AbsTweener* current = nullptr;

    Method method = Method::Linear;
    Style style = Style::Once;
    std::optional<engine::AnimationCurve> animationCurve = IdentityCurve();
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    bool steeperCurves = false;
    int tweenGroup = 0;
    engine::PersistentEvent<> onFinished;

    static engine::AnimationCurve IdentityCurve();

    float amountPerDelta();
    float tweenFactor() const { return mFactor; }
    void SetTweenFactor(float f);
    Direction direction() { return amountPerDelta() < 0.0f ? Direction::Reverse : Direction::Forward; }

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void ResetToBeginning();
    void Toggle();
    // Replaces the listeners added through these calls (listeners wired on onFinished stay).
    void SetOnFinished(std::function<void()> callback);
    void AddOnFinished(std::function<void()> callback);
    void RemoveOnFinished(engine::Event<>::Handle handle);

    void Sample(float factor, bool isFinished);
    static float BounceLogic(float val);

    virtual void OnUpdate(float factor, bool isFinished) = 0;
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // A ready tween of type T on the object: the first of group 0, else a new one.
    template <class T> static T* Begin(engine::GameObject* go, float duration);

    void Start() override { Step(); }
    void Update() override { Step(); }
    void OnDisable() override { mStarted = false; }

protected:
    // The concrete tweens' Begin: from the present value to `to`; a non-positive duration lands at
    // once, without the finished callbacks.
    template <class T, class V> static T* BeginTo(engine::GameObject* go, float duration, const V& to);

private:
    void Step();

    bool mStarted = false;
    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1000.0f;
    float mFactor = 0.0f;
    std::vector<engine::Event<>::Handle> m_codeListeners;
};

template <class T> T* AbsTweener::Begin(engine::GameObject* go, float duration) {
    if (!go) {
        engine::Log::Error(std::string("Unable to add ") + T::TYPE_NAME + " to (none)");
        return nullptr;
    }
    T* comp = go->GetComponent<T>();
    if (comp && comp->tweenGroup != 0) {
        std::vector<T*> all;
        go->GetComponents(all);
        comp = nullptr;
        for (T* c : all)
            if (c->tweenGroup == 0) {
                comp = c;
                break;
            }
    }
    if (!comp) comp = go->template AddComponent<T>();
    comp->mStarted = false;
    comp->duration = duration;
    comp->mFactor = 0.0f;
    comp->mAmountPerDelta = std::abs(comp->amountPerDelta());
    comp->style = Style::Once;
    comp->animationCurve = IdentityCurve();
    comp->SetEnabled(true);
    return comp;
}

template <class T, class V> T* AbsTweener::BeginTo(engine::GameObject* go, float duration, const V& to) {
    T* comp = Begin<T>(go, duration);
    if (!comp) return nullptr;
    comp->from = comp->value();
    comp->to = to;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

} // namespace Plimber
