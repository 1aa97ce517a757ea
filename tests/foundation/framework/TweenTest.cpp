/*
 * Checks the tweens through their public calls, mostly without a running scene loop. Harness
 * supplies the engine and is declared first in each test, because objects are created in it and
 * frames are stepped through it. Timing, wrapping and easing are read through Probe, which records
 * what reaches OnUpdate. The concrete tweens are started with Begin and judged by the value they
 * leave on their object. The static AbsTweener::current is shared by the tweens and is set while
 * finished callbacks run.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/framework/TweenColorVesk.h"
#include "foundation/framework/TweenFillVesk.h"
#include "foundation/framework/TweenLight.h"
#include "foundation/framework/TweenPositionU.h"
#include "foundation/framework/TweenRotationU.h"
#include "foundation/framework/TweenScaleU.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace Plimber;
using engine::GameObject;
using engine::Vec3;

namespace {
// A tween placed inactive, so it starts when the test says.
struct Probe final : AbsTweener {
    // Starts outside 0..1, so a test that reads it before a sample has arrived fails.
    float last = -1.0f;
    bool finished = false;
    void OnUpdate(float f, bool isFinished) override {
        last = f;
        finished = isFinished;
    }
};
} // namespace

TEST(Tweens, DurationGivesTheRateAndZeroFinishesAtOnce) {
    testsupport::Harness h;
    auto* p = GameObject::Create("T")->AddComponent<Probe>();
    p->SetEnabled(false);
    // A duration of zero or less has no usable rate, so a fixed 1000 per second stands in for the
    // division. Positive durations give 1 / duration, here 1 / 4 = 0.25.
    p->duration = 0.0f;
    EXPECT_FLOAT_EQ(p->amountPerDelta(), 1000.0f);
    p->duration = -2.0f;
    EXPECT_FLOAT_EQ(p->amountPerDelta(), 1000.0f);
    p->duration = 4.0f;
    EXPECT_FLOAT_EQ(p->amountPerDelta(), 0.25f);

    int finished = 0;
    p->AddOnFinished([&] { ++finished; });
    p->duration = 0.0f;
    // No frame is stepped after this call: the tween has to finish, switch itself off and raise
    // its callback once inside PlayForward.
    p->PlayForward();
    EXPECT_TRUE(p->finished);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(finished, 1);
}

TEST(Tweens, StylesWrapTheFactor) {
    testsupport::Harness h;
    auto* p = GameObject::Create("T")->AddComponent<Probe>();
    p->SetEnabled(false);
    p->duration = 1.0f;
    p->ignoreTimeScale = false;
    struct Case {
        AbsTweener::Style style;
        float start;
        float forward; // +1 playing forward
        float expect;
        AbsTweener::Direction dir;
    };
    // Each start is moved by 0.35. PingPong from 0.9 reaches 1.25 and folds back to 2 - 1.25 =
    // 0.75, now in reverse. From 0.1 downwards it reaches -0.25 and folds to 0.25, now forward.
    // Loop keeps the fraction of 1.25, which is 0.25, and its direction.
    const Case cases[] = {
        {AbsTweener::Style::PingPong, 0.9f, 1, 0.75f, AbsTweener::Direction::Reverse},
        {AbsTweener::Style::PingPong, 0.1f, -1, 0.25f, AbsTweener::Direction::Forward},
        {AbsTweener::Style::Loop, 0.9f, 1, 0.25f, AbsTweener::Direction::Forward},
    };
    for (const Case& c : cases) {
        p->style = c.style;
        p->Play(c.forward > 0);
        // Set after Play and before the frames, so the case's own start is what the frames move on
        // from, not the factor left by the case before.
        p->SetTweenFactor(c.start);
        h.StepFrames(2, 0.175); // the factor moves 0.35 in all, past an end
        EXPECT_NEAR(p->tweenFactor(), c.expect, 1e-4f);
        EXPECT_EQ(p->direction(), c.dir);
        // The styles here do not end by themselves, so the tween is stopped before the next case
        // changes its style.
        p->SetEnabled(false);
    }
}

TEST(Tweens, EasingsAndBounce) {
    testsupport::Harness h;
    auto* p = GameObject::Create("T")->AddComponent<Probe>();
    p->SetEnabled(false);
    p->method = AbsTweener::Method::EaseInOut;
    p->steeperCurves = true;
    // Sample runs the easing and passes the result to OnUpdate directly, so no frames are needed
    // and the probe may stay disabled. The in-out curve is symmetric, so its midpoint stays at 0.5
    // even with steeper curves.
    p->Sample(0.5f, false);
    EXPECT_NEAR(p->last, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(AbsTweener::BounceLogic(0.0f), 0.0f);
    EXPECT_NEAR(AbsTweener::BounceLogic(1.0f), 1.0f, 1e-4f);
    p->method = AbsTweener::Method::BounceOut;
    p->Sample(1.0f, false);
    EXPECT_NEAR(p->last, 1.0f, 1e-4f);
    p->method = AbsTweener::Method::EaseIn;
    p->steeperCurves = false;
    p->Sample(0.5f, false);
    // At factor 0.5 this is 1 - sin(0.7854), about 0.293: below the linear 0.5, as a slow start
    // should be.
    EXPECT_NEAR(p->last, 1.0f - std::sin(0.5f * 1.5707964f), 1e-5f);
}

TEST(Tweens, BeginLandsAtOnceForNoDurationAndReusesGroupZero) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("T");
    int finished = 0;
    auto* t = TweenScaleU::Begin(go, 0.0f, Vec3(2));
    t->AddOnFinished([&] { ++finished; });
    EXPECT_EQ(go->transform().localScale(), Vec3(2));
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(finished, 0) << "landing at once raises no finished callback";

    // Begin looks for a tween of group 0 on the object. Moving the first one to group 3 makes the
    // next Begin add a new tween, and the Begin after that finds the new one and takes it over.
    t->tweenGroup = 3;
    auto* second = TweenScaleU::Begin(go, 1.0f, Vec3(1));
    EXPECT_NE(second, t) << "a tween of another group is left alone";
    EXPECT_EQ(TweenScaleU::Begin(go, 1.0f, Vec3(1)), second);
    h.RunUntil([&] { return !second->enabled(); }, 3.0);
    EXPECT_EQ(go->transform().localScale(), Vec3(1));
}

TEST(Tweens, ResetToBeginningOfAReverseTweenShowsTheEnd) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("T");
    auto* t = TweenPositionU::Begin(go, 1.0f, Vec3(10, 0, 0));
    // The beginning depends on the direction: played in reverse, the tween starts at factor 1, so
    // the reset has to show the target x of 10 and not the 0 it began from.
    t->PlayReverse();
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(t->tweenFactor(), 1.0f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10.0f);
}

TEST(Tweens, PositionAndScaleOvershootWithTheCurveOthersClamp) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("T");
    // The zero start values must be in place before Begin, so that an unclamped result would stand
    // out: the fill would read 1.5 and the light 3.0.
    go->AddComponent<engine::ui::Image>()->fillAmount = 0.0f;
    go->AddComponent<engine::Light>()->intensity = 0.0f;
    // The curve ends at 1.5 instead of 1. Position follows it to 0 + 1.5 * 10 = 15 and scale to 1
    // + 1.5 * (2 - 1) = 2.5, while fill, light, colour and rotation stop at their targets.
    const engine::AnimationCurve overshoot({engine::Keyframe(0, 0, 0, 0), engine::Keyframe(1, 1.5f, 0, 0)});
    auto* pos = TweenPositionU::Begin(go, 1.0f, Vec3(10, 0, 0));
    auto* scale = TweenScaleU::Begin(go, 1.0f, Vec3(2));
    auto* fill = TweenFillVesk::Begin(go, 1.0f, 1.0f);
    auto* light = TweenLight::Begin(go, 1.0f, 2.0f);
    auto* colour = TweenColorVesk::Begin(go, 1.0f, engine::Color::Black());
    auto* rot = TweenRotationU::Begin(go, 1.0f, engine::Rotation::Euler(0, 90, 0));
    for (AbsTweener* t : std::initializer_list<AbsTweener*>{pos, scale, fill, light, colour, rot}) {
        t->animationCurve = overshoot;
        t->Sample(1.0f, false);
    }
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.5f);
    EXPECT_FLOAT_EQ(go->GetComponent<engine::ui::Image>()->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(go->GetComponent<engine::Light>()->intensity, 2.0f);
    EXPECT_FLOAT_EQ(go->GetComponent<engine::ui::Image>()->color.r, 0.0f);
    EXPECT_NEAR(go->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST(Tweens, FinishingInsideAnotherTweensCallbackStaysQuiet) {
    testsupport::Harness h;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ta = TweenScaleU::Begin(a, 0.1f, Vec3(2));
    // A zero duration lands B at scale 3 straight away, before its callback is attached.
    auto* tb = TweenScaleU::Begin(b, 0.0f, Vec3(3));
    int bFinished = 0;
    AbsTweener* seen = nullptr;
    tb->AddOnFinished([&] { ++bFinished; });
    // Runs while A is the current tween. B ends in the nested PlayForward, yet its own callback
    // must stay silent and current must still name A. Once A is done, current goes back to null.
    ta->AddOnFinished([&] {
        seen = AbsTweener::current;
        tb->duration = 0.0f;
        tb->PlayForward(); // ends inside A's callback
    });
    h.RunUntil([&] { return !ta->enabled(); }, 1.0);
    EXPECT_EQ(seen, ta);
    EXPECT_EQ(bFinished, 0);
    EXPECT_EQ(AbsTweener::current, nullptr);
    EXPECT_EQ(b->transform().localScale(), Vec3(3));
}

TEST(Tweens, ColourWithoutTargetSwitchesOff) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("Bare");
    // The bare object has nothing that carries a colour, so Begin returns a tween that is already
    // disabled and whose value reads as white.
    auto* t = TweenColorVesk::Begin(go, 1.0f, engine::Color::Red());
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(t->value(), engine::Color::White());
}

TEST(Tweens, DelayWaitsOnTheChosenClock) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("T");
    // Kept inactive while the fields are set, so the delay is known before the tween first runs.
    go->SetActive(false);
    auto* t = go->AddComponent<TweenPositionU>();
    t->to = Vec3(1, 0, 0);
    t->delay = 0.5f;
    t->duration = 1.0f;
    go->SetActive(true);
    h.engine().time().timeScale = 0.0f; // unscaled by default: a paused game still animates
    // 20 frames of 0.02 make 0.4 s, still inside the 0.5 s delay. The next 20 reach 0.8 s, about
    // 0.3 s into a one-second tween, and the bound of 0.2 leaves room for the frame in which it
    // starts.
    h.StepFrames(20, 0.02);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0f);
    h.StepFrames(20, 0.02);
    EXPECT_GT(t->tweenFactor(), 0.2f);
}
