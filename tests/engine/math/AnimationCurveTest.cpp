/*
 * Checks curve evaluation between keys, beyond them and on awkward key sets, then the editing of
 * keys. Expected values come from simple curves whose answers can be worked out by hand. Wrap
 * modes first map a time outside the keys to one inside, after which the curve is read as usual.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {

// Hands the curve its whole key list first, then smooths each key by index.
AnimationCurve SmoothedCurve(std::vector<Keyframe> keys) {
    AnimationCurve c(std::move(keys));
    for (int i = 0; i < c.length(); ++i)
        c.SmoothTangents(i, 0.0f);
    return c;
}

// Central difference: the rise from t - h to t + h over 2h. With the default h, t = 0.001 samples
// 0 and 0.002, so it just stays inside a curve that starts at 0.
float Slope(const AnimationCurve& c, float t, float h = 1e-3f) {
    return (c.Evaluate(t + h) - c.Evaluate(t - h)) / (2 * h);
}

} // namespace

TEST(AnimationCurveTest, PassesThroughEveryKeyAndIsSmoothAcrossThem) {
    const AnimationCurve c = SmoothedCurve({{0, 0}, {5, 3}, {11, 3}, {12, -1}});
    for (const Keyframe& k : c.keys())
        EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << k.time;
    // Compares the slope on either side of the two inner keys; the end keys have a segment on one
    // side only.
    for (float t : {5.0f, 11.0f}) {
        const float left = (c.Evaluate(t) - c.Evaluate(t - 1e-3f)) / 1e-3f;
        const float right = (c.Evaluate(t + 1e-3f) - c.Evaluate(t)) / 1e-3f;
        EXPECT_NEAR(left, right, 0.02f) << t;
    }
}

TEST(AnimationCurveTest, LinearCurveIsAStraightLine) {
    const AnimationCurve c = AnimationCurve::Linear(1, 2, 3, 6);
    // The line rises from 2 to 6 over times 1 to 3, a slope of 2.
    for (float t : {1.0f, 1.5f, 2.0f, 2.75f, 3.0f})
        EXPECT_NEAR(c.Evaluate(t), 2 + (t - 1) * 2, 1e-5f) << t;
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtBothEnds) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 2, 1);
    EXPECT_NEAR(Slope(c, 0.001f), 0.0f, 0.01f);
    EXPECT_NEAR(Slope(c, 1.999f), 0.0f, 0.01f);
    // Flat ends make the curve symmetric, so half the time gives half the rise.
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0.5f);
}

// One time outside or near the keys and the value its mode should give. The curve used rises from
// 0 to 4 over times 0 to 2, so the value is twice the mapped time.
struct WrapCase {
    WrapMode mode;
    float time;
    float expected;
};

class AnimationCurveWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(AnimationCurveWrapTest, MapsTimeOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
    c.SetWrapMode(GetParam().mode);
    EXPECT_NEAR(c.Evaluate(GetParam().time), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimationCurveWrapTest,
                         ::testing::Values(WrapCase{WrapMode::Clamp, -1, 0}, WrapCase{WrapMode::Clamp, 9, 4},
                                           WrapCase{WrapMode::Default, 9, 4}, WrapCase{WrapMode::ClampForever, -3, 0},
                                           WrapCase{WrapMode::Loop, 2.5f, 1}, WrapCase{WrapMode::Loop, -0.5f, 3},
                                           WrapCase{WrapMode::PingPong, 2.5f, 3}, WrapCase{WrapMode::PingPong, 3.5f, 1},
                                           WrapCase{WrapMode::PingPong, -0.5f, 1}));

TEST(AnimationCurveTest, PreAndPostWrapAreIndependent) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
    c.SetPreWrapMode(WrapMode::Loop);
    EXPECT_NEAR(c.Evaluate(-0.5f), 3.0f, 1e-4f);
    // The end was not given a mode, so it still holds the last value.
    EXPECT_FLOAT_EQ(c.Evaluate(5.0f), 4.0f);
}

TEST(AnimationCurveTest, StepTangentHoldsTheLeftValue) {
    // The step mark sits on the left key's outgoing side and holds 1 right up to the next key.
    const AnimationCurve c({{0, 1, 0, AnimationCurve::kStepTangent}, {1, 5}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, DegenerateKeySetsGiveFiniteValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({{2, 7}}).Evaluate(-100), 7.0f);
    // Keys sharing a time (coincident path markers) never divide by a zero segment.
    AnimationCurve dup({{0, 0}, {1, 2}, {1, 3}, {2, 4}});
    for (int i = 0; i < dup.length(); ++i)
        dup.SmoothTangents(i, 0.0f);
    for (float t : {0.5f, 1.0f, 1.5f})
        EXPECT_TRUE(std::isfinite(dup.Evaluate(t))) << t;
    // At a shared time the later key wins, 3 and not 2.
    EXPECT_FLOAT_EQ(dup.Evaluate(1.0f), 3.0f);
    // Both keys sit at time 1, so the loop has no length and a plain remainder by it would be NaN.
    AnimationCurve zeroSpan({{1, 2}, {1, 5}});
    zeroSpan.SetWrapMode(WrapMode::Loop);
    EXPECT_TRUE(std::isfinite(zeroSpan.Evaluate(4)));
}

TEST(AnimationCurveTest, KeyEditingKeepsTimeOrder) {
    AnimationCurve c;
    // AddKey returns the new key's place in time order: adding 0 pushes 2 back, and 1 lands
    // between them. A time already taken gives -1.
    EXPECT_EQ(c.AddKey(2, 0), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 0), 1);
    EXPECT_EQ(c.AddKey(1, 9), -1);
    // Moving time 0 to 3 leaves the times 1, 2, 3, so the key ends at index 2. The next move would
    // land on the taken time 2 and is refused.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 1)), 2);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 1)), -1);
    EXPECT_FALSE(c.RemoveKey(5));
    EXPECT_TRUE(c.RemoveKey(0));
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c[0].time, 2.0f);
    EXPECT_EQ(c[1].time, 3.0f);
    c.SetKeys({{5, 0}, {-1, 0}});
    EXPECT_EQ(c[0].time, -1.0f);
}
