/*
 * Checks waypoint paths and the followers that walk them. MakePath builds a definer whose points
 * are child objects, and its enumerator gives the order in which they are visited. MakeFollower
 * puts a walker on such a path, and on activation the walker picks a movement strategy from its
 * type, or none if the path or type does not allow one. The tests then step frames and compare the
 * walker's position with the point its walk is heading for. A Harness must be alive before either
 * helper is called.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/PWayPointDefiner.h"
#include "foundation/framework/PWayPointFollow.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using Plimber::PWayPointDefiner;
using Plimber::PWayPointFollow;

namespace {

// Creates the points in list order, which is also the order of the walk, and sets them in world
// space. With an empty list the definer simply has no waypoints.
PWayPointDefiner* MakePath(PWayPointDefiner::Type type, const std::vector<Vec3>& points) {
    GameObject* go = GameObject::Create("Path");
    auto* path = go->AddComponent<PWayPointDefiner>();
    path->m_type = type;
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* point = GameObject::Create("Point " + std::to_string(i), &go->transform());
        point->transform().SetPosition(points[i]);
        path->m_wayPoints.emplace_back(&point->transform());
    }
    return path;
}

// A follower made inactive, set, then switched on, as the scene builders do.
PWayPointFollow* MakeFollower(PWayPointDefiner* path, PWayPointFollow::FollowType type, float speed,
                              bool withBody = false) {
    GameObject* go = GameObject::Create("Walker");
    go->SetActive(false);
    if (withBody) {
        go->AddComponent<engine::SphereCollider>();
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so forces and falling do not move the body and a change
        // of place comes from the follower.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    auto* follow = go->AddComponent<PWayPointFollow>();
    follow->m_wayPointDefiner = path;
    follow->m_type = type;
    follow->m_speed = speed;
    // The strategy is chosen during this activation, so path, type and speed have to be set above
    // it. Log lines about a refused strategy appear here too, which is why tests open their
    // LogCapture before calling this helper.
    go->SetActive(true);
    return follow;
}

// Two legs of length 4 that meet in a right angle, so going back along the path and closing the
// loop give different routes.
const std::vector<Vec3> kThree = {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 0, 4)};

} // namespace

TEST(WayPointPath, WalksItsPointsEndlesslyBackAndForthOrRound) {
    struct Case {
        PWayPointDefiner::Type type;
        int points;
        std::vector<int> indices;
    };
    using T = PWayPointDefiner::Type;
    // PingPong turns at an end without visiting it twice: 0, 1, 2, 1, 0. ClosedWay goes from the
    // last point straight to the first. With two points both give the same order.
    const std::vector<Case> cases = {
        {T::PingPong, 3, {0, 1, 2, 1, 0, 1, 2, 1, 0}},
        {T::ClosedWay, 3, {0, 1, 2, 0, 1, 2, 0}},
        {T::PingPong, 2, {0, 1, 0, 1, 0}},
        {T::ClosedWay, 2, {0, 1, 0, 1}},
    };
    testsupport::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.points);
        std::vector<Vec3> points(kThree.begin(), kThree.begin() + c.points);
        PWayPointDefiner* path = MakePath(c.type, points);
        // The walk begins in front of its start point, so the first MoveNext lands on index 0 and
        // must come before index or Current is read.
        auto walk = path->GetPathEnumerator(0);
        for (int expected : c.indices) {
            ASSERT_TRUE(walk.MoveNext());
            EXPECT_EQ(walk.index(), expected);
            ASSERT_NE(walk.Current(), nullptr);
            EXPECT_EQ(walk.Current(), path->m_wayPoints[static_cast<size_t>(expected)].Get());
        }
    }
}

TEST(WayPointPath, APathOfFewerThanTwoPointsIsAnEmptyWalkAndAWalkCannotBeReset) {
    testsupport::Harness h;
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        PWayPointDefiner* path =
            MakePath(PWayPointDefiner::Type::PingPong, std::vector<Vec3>(kThree.begin(), kThree.begin() + n));
        auto walk = path->GetPathEnumerator(0);
        EXPECT_FALSE(walk.MoveNext());
        EXPECT_EQ(walk.Current(), nullptr);
        // Asked again to show that an ended walk stays ended.
        EXPECT_FALSE(walk.MoveNext());
    }
    PWayPointDefiner* path = MakePath(PWayPointDefiner::Type::ClosedWay, kThree);
    auto walk = path->GetPathEnumerator(0);
    EXPECT_THROW(walk.Reset(), std::logic_error);
    // A point destroyed under a walk reads as missing rather than freed memory.
    ASSERT_TRUE(walk.MoveNext());
    // The walk stands on point 0 and the next one is destroyed. Stepping a frame lets the
    // destruction take effect. The entry stays in the list, so MoveNext still succeeds and it is
    // Current that reads null; callers have to check for that.
    engine::Destroy(&path->m_wayPoints[1]->gameObject());
    h.StepFrames(1);
    EXPECT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), nullptr);
}

TEST(WayPointFollow, WithoutTwoPointsTheFollowerStaysWhereItIsAndIdle) {
    testsupport::Harness h;
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        PWayPointDefiner* path = MakePath(PWayPointDefiner::Type::PingPong, {Vec3(5, 0, 5)});
        if (n == 0) path->m_wayPoints.clear();
        PWayPointFollow* follow = MakeFollower(path, PWayPointFollow::FollowType::MoveTowards, 10.0f);
        // Moved after activation and away from the single point at (5, 0, 5), so either a snap to
        // the path or a step towards it would show.
        follow->transform().SetPosition(Vec3(1, 0, 1));
        EXPECT_EQ(follow->followType(), nullptr);
        h.StepFrames(20);
        EXPECT_EQ(follow->transform().position(), Vec3(1, 0, 1));
    }
    PWayPointFollow* pathless = MakeFollower(nullptr, PWayPointFollow::FollowType::Lerp, 10.0f);
    h.StepFrames(5);
    EXPECT_FALSE(pathless->currentPosition().has_value());
}

TEST(WayPointFollow, MoveTowardsStartsOnTheFirstPointAndWalksThePathWithoutOvershooting) {
    testsupport::Harness h;
    PWayPointDefiner* path = MakePath(PWayPointDefiner::Type::PingPong, kThree);
    PWayPointFollow* follow = MakeFollower(path, PWayPointFollow::FollowType::MoveTowards, 10.0f);
    // No frame has run yet: activation itself puts the walker on the first point.
    EXPECT_EQ(follow->transform().position(), kThree[0]);
    ASSERT_NE(follow->followType(), nullptr);
    std::vector<int> reached;
    // A leg of 4 at 10 * 0.02 = 0.2 per frame takes about 20 frames, so 300 is ample and ends the
    // loop if the walker gets stuck.
    for (int frame = 0; frame < 300 && reached.size() < 4; ++frame) {
        const Vec3 before = follow->transform().position();
        // Read before the step, because the walk may turn to its next point within the frame, and
        // the distances must be measured to the point that was aimed at.
        const int index = follow->currentPosition()->index();
        h.StepFrames(1, 0.02);
        const Vec3 after = follow->transform().position();
        EXPECT_LE(engine::VectorMath::Distance(before, after), 10.0f * 0.02f + 1e-4f);
        // Never past the point: the remaining way only shrinks.
        const Vec3 goal = kThree[static_cast<size_t>(index)];
        EXPECT_LE(engine::VectorMath::Distance(after, goal), engine::VectorMath::Distance(before, goal) + 1e-4f);
        // A change of index means the old point was reached. Point 0 comes first because the
        // walker starts on it.
        if (follow->currentPosition()->index() != index) reached.push_back(index);
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 1}));
}

TEST(WayPointFollow, LerpSlowsDownNearThePointAndSwitchesWithinTheGoalDistance) {
    testsupport::Harness h;
    PWayPointDefiner* path = MakePath(PWayPointDefiner::Type::ClosedWay, kThree);
    PWayPointFollow* follow = MakeFollower(path, PWayPointFollow::FollowType::Lerp, 5.0f);
    h.StepFrames(1, 0.02); // on the first point: the walk turns to the second
    ASSERT_EQ(follow->currentPosition()->index(), 1);
    // Larger than any real step, so the first comparison passes.
    float lastStep = 1e9f;
    while (follow->currentPosition()->index() == 1) {
        const Vec3 before = follow->transform().position();
        h.StepFrames(1, 0.02);
        const float step = engine::VectorMath::Distance(before, follow->transform().position());
        // The frame that switches points is left out of the comparison, since its step need not
        // follow the slowing pattern.
        if (follow->currentPosition()->index() != 1) break;
        EXPECT_LT(step, lastStep);
        lastStep = step;
        // ASSERT leaves the test, which ends this otherwise unbounded loop if the goal distance is
        // never reached.
        ASSERT_LT(h.engine().time().frameCount, 2000);
    }
    EXPECT_LT(engine::VectorMath::Distance(follow->transform().position(), kThree[1]), follow->m_minGoalDistance);
    EXPECT_EQ(follow->currentPosition()->index(), 2);
}

TEST(WayPointFollow, SimpleRigidTurnsAboutTheVerticalAndDrivesItsBodyAndNeedsOne) {
    testsupport::Harness h;
    Plimber::DebugU::SetEnabled(true);
    // The second point lies 3 higher. Facing it directly would tilt the walker by about 17
    // degrees, so the zero x and z angles below show that it turns about the vertical alone.
    PWayPointDefiner* path = MakePath(PWayPointDefiner::Type::PingPong, {Vec3(0, 0, 0), Vec3(0, 3, 10)});
    {
        engine::LogCapture log;
        // Has no Rigidbody, so the strategy logs its complaint and is disposed during activation;
        // the frames that follow must leave the walker at the start.
        PWayPointFollow* bare = MakeFollower(path, PWayPointFollow::FollowType::SimpleRigid, 4.0f);
        EXPECT_TRUE(log.Contains("requires the components Transform and Rigidbody"));
        h.StepFrames(10);
        EXPECT_EQ(bare->transform().position(), Vec3(0, 0, 0)) << "a disposed strategy does nothing";
    }
    // The debug switch is static, so it is turned off again once the log has been read.
    Plimber::DebugU::SetEnabled(false);
    PWayPointFollow* driven = MakeFollower(path, PWayPointFollow::FollowType::SimpleRigid, 4.0f, true);
    h.StepFrames(50, 0.02);
    const Vec3 at = driven->transform().position();
    EXPECT_GT(at.z, 1.0f) << "moved forward towards the point";
    const Vec3 euler = driven->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST(WayPointFollow, APhysicsStepFollowerMovesOnlyInPhysicsSteps) {
    for (bool physicsStep : {false, true}) {
        SCOPED_TRACE(physicsStep);
        // A new harness for each case, so the second begins with a fresh clock and no leftover
        // time towards a physics step.
        testsupport::Harness h;
        PWayPointFollow* follow = MakeFollower(MakePath(PWayPointDefiner::Type::PingPong, kThree),
                                               PWayPointFollow::FollowType::MoveTowards, 10);
        follow->m_braskStep = physicsStep;
        const long steps = h.engine().time().fixedStepCount;
        h.StepFrames(3, 0.005); // short frames: no physics step yet
        ASSERT_EQ(h.engine().time().fixedStepCount, steps);
        // One check for both cases: the frame-driven walker must have left the first point, the
        // physics-driven one must still be on it.
        EXPECT_EQ(follow->transform().position() == kThree[0], physicsStep);
        h.StepFrames(3, 0.02);
        EXPECT_NE(follow->transform().position(), kThree[0]);
    }
}

TEST(WayPointFollow, TheNavigationMeshTypeIsRefusedWithALogLine) {
    testsupport::Harness h;
    engine::LogCapture log;
    PWayPointFollow* follow =
        MakeFollower(MakePath(PWayPointDefiner::Type::PingPong, kThree), PWayPointFollow::FollowType::SimpleNavMesh, 1);
    EXPECT_EQ(follow->followType(), nullptr);
    EXPECT_TRUE(log.Contains("No navigation-mesh agent"));
    h.StepFrames(5);
    EXPECT_EQ(follow->transform().position(), kThree[0]);
}
