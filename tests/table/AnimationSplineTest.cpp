/*
 * Exercises AnimationSpline from building a path out of marker transforms to reading points by
 * distance, editing its curves and moving a ball along it. The fixture keeps an engine running
 * because markers and balls are game objects. No frames are stepped: the slider tests pass the
 * time step themselves and carry the distance and velocity from call to call.
 */
#include "table/AnimationSpline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/Harness.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;
using testsupport::ExpectNear;

namespace {

class AnimationSplineTest : public ::testing::Test {
protected:
    // Makes one object per point, in the given order, which is the order in which the path visits
    // them.
    std::vector<engine::Transform*> Nodes(std::initializer_list<Vec3> points) {
        std::vector<engine::Transform*> nodes;
        for (const Vec3& p : points) {
            auto* go = engine::GameObject::Create("node");
            go->transform().SetPosition(p);
            nodes.push_back(&go->transform());
        }
        return nodes;
    }
    testsupport::Harness harness;
};

// Pulls out the times alone, so a whole key list can be compared with a literal in one check.
std::vector<float> KeyTimes(const AnimationSpline& s) {
    std::vector<float> t;
    for (const auto& k : s.keys())
        t.push_back(k.time);
    return t;
}

} // namespace

TEST_F(AnimationSplineTest, KeysAreCumulativeDistances) {
    AnimationSpline spline;
    // The first leg is a 3-4-5 triangle and the second is 6 long, so the keys fall at 0, 5 and 5 +
    // 6 = 11.
    ASSERT_TRUE(spline.CreateSpline(Nodes({{0, 0, 0}, {3, 0, 4}, {3, 0, 10}}), true, false, true, 0.7f));
    EXPECT_EQ(KeyTimes(spline), (std::vector<float>{0, 5, 11}));
    EXPECT_FLOAT_EQ(spline.splineLength(), 11.0f);
    ExpectNear(spline.Evaluate(5), {3, 0, 4});
    ExpectNear(spline.Evaluate(0), {0, 0, 0});
    ExpectNear(spline.Evaluate(11), {3, 0, 10});
    // This stays zero even though 0.7 was passed as the last argument.
    EXPECT_EQ(spline.parabolaDistance(), 0.0f);
}

TEST_F(AnimationSplineTest, ClosedPathReturnsToItsStart) {
    AnimationSpline spline;
    ASSERT_TRUE(spline.CreateSpline(Nodes({{0, 0, 0}, {4, 0, 0}}), false, true, false, 0));
    // Closing the path adds a key back at the first marker, so two markers give three keys: 4 out
    // and 4 back make 8.
    EXPECT_EQ(KeyTimes(spline), (std::vector<float>{0, 4, 8}));
    ExpectNear(spline.Evaluate(8), {0, 0, 0});
    EXPECT_FLOAT_EQ(spline.splineLength(), 8.0f);
}

TEST_F(AnimationSplineTest, RebuildReusesTheKeyListAndCurveEditsLeaveIt) {
    AnimationSpline spline;
    spline.CreateSpline(Nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), true, false, false, 0);
    // Only the address is kept, for comparison. A rebuild with the same number of markers must
    // write into the same storage, not allocate anew.
    const SplineKeyframe* before = spline.keys().data();
    spline.CreateSpline(Nodes({{0, 0, 0}, {0, 0, 2}, {0, 0, 5}}), true, false, false, 0);
    EXPECT_EQ(spline.keys().data(), before);
    EXPECT_FLOAT_EQ(spline.splineLength(), 5.0f);

    // Hand edits reach the axis curves alone. Those go from 3 keys to 4 and then, after two
    // removals, to 2, while the spline's own list stays at 3.
    spline.AddKey(7, Vec3(1, 1, 1));
    EXPECT_EQ(spline.length(), 3);
    EXPECT_EQ(spline.curveX().length(), 4);
    spline.RemoveKey(0);
    spline.RemoveKey(0);
    EXPECT_EQ(spline.length(), 3);
    EXPECT_EQ(spline.curveY().length(), 2);
}

TEST_F(AnimationSplineTest, SliderPastTheEndHoldsTheEndAndLooksBackForVelocity) {
    AnimationSpline spline;
    spline.CreateSpline(Nodes({{0, 0, 0}, {0, 0, 3}}), true, false, false, 0);
    auto* ball = engine::GameObject::Create("ball");
    float step = 0.0f;
    Vec3 velocity(0.0f);
    const float dt = 0.02f;
    // The ball is placed at the old distance and the distance advances afterwards: the ball is
    // still at 0 when step has become 15 * 0.02 = 0.3.
    spline.AnimationSlider(ball->transform(), 15, step, velocity, 1, false, dt);
    ExpectNear(ball->transform().position(), {0, 0, 0});
    EXPECT_FLOAT_EQ(step, 0.3f);
    EXPECT_GT(velocity.z, 0.0f);

    // Far beyond the path's length of 3, so the position has to stop at the last marker.
    step = 10.0f;
    spline.AnimationSlider(ball->transform(), 15, step, velocity, 1, false, dt);
    ExpectNear(ball->transform().position(), {0, 0, 3});
    // Backwards from the end over a held stretch: no motion, not a jump from far away.
    ExpectNear(velocity, {0, 0, 0});

    // The last stride reads its velocity backwards too, which settles it at zero.
    step = 2.9f;
    // This stride runs from 2.9 to 2.9 + 0.3 = 3.2 and so crosses the end at 3.
    spline.AnimationSlider(ball->transform(), 15, step, velocity, 1, false, dt);
    ExpectNear(velocity, {0, 0, 0});
}

TEST_F(AnimationSplineTest, ZeroStepPlacesTheSliderWithoutDividing) {
    AnimationSpline spline;
    spline.CreateSpline(Nodes({{0, 0, 0}, {2, 0, 0}}), true, false, false, 0);
    auto* ball = engine::GameObject::Create("ball");
    float step = 1.0f;
    Vec3 velocity(5, 0, 0);
    // With no time passed there is no rate to work out, so the earlier velocity of 5 must survive
    // while the position is still updated.
    spline.AnimationSlider(ball->transform(), 15, step, velocity, 1, false, 0.0f);
    ExpectNear(ball->transform().position(), {1, 0, 0}, 0.05f);
    ExpectNear(velocity, {5, 0, 0});
}

TEST_F(AnimationSplineTest, DegenerateMarkersAreRefusedOrMerged) {
    struct Case {
        std::vector<Vec3> points;
        bool built;
        float length;
    };
    // Without two distinct markers there is no length to travel and the build is refused. In the
    // last row the repeated markers merge, leaving legs of 2 and 3, which make 5.
    const Case cases[] = {
        {{}, false, 0},
        {{{1, 0, 1}}, false, 0},
        {{{1, 0, 1}, {1, 0, 1}}, false, 0},
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 5}}, true, 5},
    };
    for (const Case& c : cases) {
        // A capture for each row keeps a refusal logged by an earlier row from counting here.
        engine::LogCapture log;
        std::vector<engine::Transform*> nodes;
        for (const Vec3& p : c.points)
            nodes.push_back(Nodes({p})[0]);
        AnimationSpline spline;
        EXPECT_EQ(spline.CreateSpline(nodes, true, false, false, 0), c.built) << c.points.size();
        EXPECT_FLOAT_EQ(spline.splineLength(), c.length);
        EXPECT_EQ(log.Contains("[AnimationSpline]"), !c.built);
        // A refused spline has length 0, so the loop still runs once and checks that Evaluate(0)
        // gives finite numbers.
        for (float t = 0; t <= c.length; t += 0.25f) {
            const Vec3 p = spline.Evaluate(t);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

TEST_F(AnimationSplineTest, SmoothedPathStaysNearItsPolyline) {
    AnimationSpline spline;
    // The markers span 0 to 3 in z and -1 to 0 in y. The limits below let the smoothing overshoot
    // that range by 0.15 and 0.2.
    spline.CreateSpline(Nodes({{0, 0, 0}, {1, -0.5f, 0}, {2, -1, 1}, {2, -1, 3}}), true, false, false, 0);
    for (float t = 0; t <= spline.splineLength(); t += 0.1f) {
        const Vec3 p = spline.Evaluate(t);
        EXPECT_GT(p.z, -0.15f);
        EXPECT_LT(p.z, 3.15f);
        EXPECT_GT(p.y, -1.2f);
        EXPECT_LT(p.y, 0.2f);
    }
    // Keys are distances, so the position changes by about one unit per unit of path and the
    // tangent is close to unit length. A zero span has no direction and must give the zero vector.
    const Vec3 tangent = spline.GetTangentsVector(spline.splineLength() - 0.5f, 0.1f);
    EXPECT_NEAR(glm::length(tangent), 1.0f, 0.2f);
    EXPECT_EQ(spline.GetTangentsVector(1, 0.0f), Vec3(0.0f));
}
