/*
 * Plays the built table with real physics: random shots, a full break, pocket drops, cushion
 * rebounds and hits between two balls. Tests set velocities and spins directly on the bodies, with
 * no cue involved, then step until a contact or until rest. Where balls must come to rest, a
 * braking step is used, since the brake is applied by the caller and not by the physics. Loops are
 * bounded by a step count or a time limit, so a ball that never arrives or never stops can't hang
 * the run.
 */
#include "TableTestSupport.h"

#include "engine/core/Behaviour.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "scenes/TableLayers.h"

#include <gtest/gtest.h>

#include <sstream>

using engine::Vec3;
using tabletest::TableFixture;

namespace {

constexpr float PI = 3.14159265f;

// Rolling without slipping along a horizontal velocity.
Vec3 RollingSpin(const Vec3& v, float r) {
    // The cross product with the up axis gives the rolling axis and drops any vertical speed. For
    // v = (12.25, 0, 0) and r = 0.35 the result is (0, 0, -35) radians per second.
    return glm::cross(Vec3(0, 1, 0), v) / r;
}

class TriggerProbe : public engine::Behaviour {
public:
    // Colliders without a rigidbody are ignored, so only moving bodies such as balls are counted.
    void OnTriggerEnter(engine::Collider& other) override {
        if (other.attachedRigidbody()) ++entered;
    }
    int entered = 0;
};

} // namespace

class TablePlayTest : public ::testing::Test, public TableFixture {};

TEST_F(TablePlayTest, SeededShotsStayOnTheTableAndComeToRest) {
    // The fixed seed repeats the same shots on each run, so the shot number in a failure message
    // can be replayed.
    engine::Random random(20261226);
    engine::Rigidbody* ball = Ball(0, Vec3(0, config.ballRadius, 0));
    const float r = config.ballRadius;
    // Keeps each start a full diameter inside the bed's edges, so no shot begins in contact with a
    // cushion. For a bed of 31.1 by 15.6 this gives 14.85 and 7.1.
    const float hx = config.bedLength * 0.5f - 2 * r, hz = config.bedWidth * 0.5f - 2 * r;
    int potted = 0;
    for (int shot = 0; shot < 100; ++shot) {
        const Vec3 start(random.Range(-hx, hx), r, random.Range(-hz, hz));
        const float angle = random.Range(0.0f, 2 * PI);
        const float speed = random.Range(8.0f, 168.0f);
        const Vec3 v(std::cos(angle) * speed, 0, std::sin(angle) * speed);
        ball->SetPosition(start);
        ball->SetVelocity(v);
        ball->SetAngularVelocity(Vec3(0.0f));
        Step();
        bool inPocket = false;
        double t = 0;
        for (; t < 60.0 && !Resting(*ball); t += STEP) {
            const Place place = Where(ball->position(), nullptr, true);
            ASSERT_NE(place, Place::Outside)
                << "shot " << shot << " speed " << speed << " angle " << angle << " at " << ball->position().x << ","
                << ball->position().y << "," << ball->position().z << " after " << t << " s";
            // Once down a pocket a ball never climbs back out.
            if (inPocket) {
                ASSERT_EQ(place, Place::Pocket) << "shot " << shot;
            }
            // Counts as potted only once the ball's centre is below the cloth's top. A ball
            // crossing a pocket's mouth higher up may still come back to the bed, and the check
            // above must not fail for it.
            inPocket = inPocket || (place == Place::Pocket && ball->position().y < 0);
            StepBraking({ball});
        }
        // The loop ends at rest or at the limit; only the time tells which.
        ASSERT_LT(t, 60.0) << "shot " << shot << " never came to rest";
        ASSERT_NE(Where(ball->position()), Place::Outside) << "shot " << shot << " rests inside a cushion";
        if (inPocket) ++potted;
    }
    // Some of a hundred random shots drop; most don't.
    EXPECT_GT(potted, 0);
    EXPECT_LT(potted, 90);
}

TEST_F(TablePlayTest, FullPowerBreakKeepsEveryBallOnTheTable) {
    scenes::BallTemplates::Rack(*table.firstBallPoint, *table.mainBallPoint, table.ballsParent, config.ballRadius);
    Step();
    std::vector<engine::Rigidbody*> balls;
    for (engine::Transform* child : table.ballsParent->children())
        balls.push_back(child->gameObject().GetComponent<engine::Rigidbody>());
    ASSERT_EQ(balls.size(), 16u);
    // The small sideways speed keeps the break from being perfectly square, so the rack doesn't
    // scatter as a mirror image.
    balls[0]->SetVelocity(Vec3(168, 0, 0.3f));
    double t = 0;
    auto allResting = [&] {
        for (auto* b : balls)
            if (!Resting(*b)) return false;
        return true;
    };
    // The first tenth of a second always runs, whatever the rest check says at the start.
    for (; t < 90.0 && (t < 0.1 || !allResting()); t += STEP) {
        StepBraking(balls);
        for (auto* b : balls)
            ASSERT_NE(Where(b->position(), nullptr, true), Place::Outside)
                << b->gameObject().name() << " at " << b->position().x << "," << b->position().y << ","
                << b->position().z << " after " << t << " s";
    }
    EXPECT_LT(t, 90.0);
    for (auto* b : balls)
        EXPECT_NE(Where(b->position()), Place::Outside) << b->gameObject().name();
}

TEST_F(TablePlayTest, APocketTriggerSeesTheBallDrop) {
    // The probe sits on the pocket's own object, where the trigger is, and is added before the
    // ball moves so that it can't miss the entry.
    auto* probe = table.Pocket(3)->object->AddComponent<TriggerProbe>();
    const scenes::TablePocket& p = *table.Pocket(3);
    // Starts 3 units short of the mouth on the pocket's own line and is sent straight in.
    engine::Rigidbody* ball = Ball(5, p.mouthCenter - p.direction * 3.0f + Vec3(0, config.ballRadius, 0));
    ball->SetVelocity(p.direction * 16.0f);
    Step(100);
    // Exactly one: a second entry would mean that the ball left the trigger and came back, or was
    // reported twice.
    EXPECT_EQ(probe->entered, 1);
    EXPECT_EQ(Where(ball->position()), Place::Pocket);
}

TEST_F(TablePlayTest, CushionReturnsMostOfTheNormalSpeed) {
    const float r = config.ballRadius;
    for (float speed : {16.0f, 38.0f, 66.0f}) {
        // At x = 8 the ball meets plain cushion, away from the side pocket in the middle.
        engine::Rigidbody* ball = Ball(0, Vec3(8, r, config.bedWidth * 0.5f - 3.0f));
        const Vec3 v(0, 0, speed);
        ball->SetVelocity(v);
        ball->SetAngularVelocity(RollingSpin(v, r));
        float before = 0, after = 0;
        for (int i = 0; i < 100; ++i) {
            const float vz = ball->velocity().z;
            // Keeps the last speed towards the cushion, which is the one just before the bounce.
            // It stops updating once the ball has come back.
            if (vz > 0 && after == 0) before = vz;
            if (vz < 0) after = std::max(after, -vz);
            // Ends once the return speed has dropped to under 90% of its peak: after a peak of 30,
            // at 27. By then the peak itself is known, even if the bounce took several steps.
            if (after > 0 && vz > -after * 0.9f) break;
            Step();
        }
        // A ball arriving at 16 must come back at 12.8 to 13.6.
        const float ratio = after / before;
        EXPECT_GE(ratio, 0.80f) << speed;
        EXPECT_LE(ratio, 0.85f) << speed;
        // A rolling ball doesn't hop off the cushion.
        EXPECT_LT(ball->position().y, r + 0.1f) << speed;
        engine::Destroy(&ball->gameObject());
        // A step between the balls lets the old one go before the next is placed in the same spot.
        Step();
    }
}

// Cuts from a little thicker than half-ball to thin: on a fuller hit the cue ball keeps part of its speed along
// the line of centres (bounciness 0.94) and the balls part well under 90 degrees, as real balls do.
TEST_F(TablePlayTest, StunCutPartsAtRightAngles) {
    const float r = config.ballRadius;
    // The offset is the sideways distance between the centres, and the cut angle's sine is offset
    // / 2r: 0.375, 0.5 and 0.75, or about 22, 30 and 49 degrees.
    for (float offset : {0.75f * r, r, 1.5f * r}) {
        // Struck from close by, so the cue ball arrives sliding, with no roll yet.
        engine::Rigidbody* cue = Ball(0, Vec3(-2.0f - std::sqrt(4 * r * r - offset * offset) - 0.3f, r, 0));
        engine::Rigidbody* object = Ball(1, Vec3(-2, r, offset));
        cue->SetVelocity(Vec3(30, 0, 0));
        int i = 0;
        while (glm::length(object->velocity()) < 1e-3f && i++ < 50)
            Step();
        const Vec3 a = cue->velocity(), b = object->velocity();
        const float deg = std::acos(glm::dot(glm::normalize(a), glm::normalize(b))) * 180.0f / PI;
        EXPECT_NEAR(deg, 90.0f, 8.0f) << offset;
        // The cue ball starts without spin, so spin about the vertical axis can only come from
        // friction in the hit. The limit keeps that throw small.
        EXPECT_LT(std::fabs(cue->angularVelocity().y), 12.0f) << offset;
        engine::Destroy(&cue->gameObject());
        engine::Destroy(&object->gameObject());
        Step();
    }
}

// Runs without the table: the ball gets a plain strip of cloth long enough that no cushion ends
// its roll. Free rolling slows it first, then the brake takes over at low speed, as in play.
TEST(TableFeelTest, RollingBallAtOneMetrePerSecondStopsInRealDistance) {
    testsupport::Harness harness;
    harness.engine().Service<engine::PhysicsWorld>();
    const scenes::TableConfig config = scenes::TableConfig::Shipped();
    scenes::TableBuilder::ApplyPhysicsSettings(config);
    auto* cloth = engine::GameObject::Create("Long Cloth");
    cloth->SetLayer(scenes::TableLayers::GRAUND);
    // Half a unit down for a box one unit thick puts its top at height 0. The strip reaches from x
    // = -100 to 300, well past the longest distance accepted.
    cloth->transform().SetPosition(Vec3(100, -0.5f, 0));
    auto* box = cloth->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(400, 1, 20));
    box->SetFriction(config.clothFriction);
    scenes::BallTemplates::Register(config);
    auto* go =
        engine::Templates::Get().Instantiate("Ball (3)", Vec3(0, config.ballRadius, 0), engine::Quat(1, 0, 0, 0));
    auto* ball = go->GetComponent<engine::Rigidbody>();
    // At 12.25 units to the metre, the accepted 42 to 125 units are about 3.4 to 10.2 metres.
    const Vec3 v(12.25f, 0, 0); // 1 m/s
    ball->SetVelocity(v);
    ball->SetAngularVelocity(RollingSpin(v, config.ballRadius));
    // Distance to the brake's threshold, then what the brake lets it roll.
    harness.RunUntil([&] { return glm::length(ball->velocity()) < 1.68f; }, 120.0, 0.02);
    harness.RunUntil(
        [&] {
            // The condition does the braking itself, each time it is asked, before testing for
            // rest. Without it the ball would only have the physics' own drag to stop it.
            TableFixture::Brake(*ball, config.ballDrag, config.ballAngularDrag);
            return TableFixture::Resting(*ball);
        },
        10.0, 0.02);
    // The ball started at x = 0, so its position is the distance rolled.
    const float distance = ball->position().x;
    EXPECT_GE(distance, 42.0f);
    EXPECT_LE(distance, 125.0f);
    EXPECT_NEAR(ball->position().y, config.ballRadius, 0.02f);
}

TEST_F(TablePlayTest, FullHitsStopFollowAndDraw) {
    const float r = config.ballRadius;
    struct Case {
        const char* name;
        float spin; // surface speed of the cue ball's top/back spin over its speed: 1 rolling, -1 strong draw
        float minForward, maxForward; // where the cue ball ends up along the line, from the object ball's spot
    };
    // The distance is measured from the object ball's spot, and at contact the cue ball's centre
    // is 0.7 short of it. A stop shot may thus drift 0.1 to 1.3 past the point of contact, while
    // draw has to come back at least 0.8 from there.
    const Case cases[] = {
        {"stop", 0.0f, -0.6f, 0.6f},
        {"follow", 1.0f, 1.5f, 40.0f},
        {"draw", -1.5f, -40.0f, -1.5f},
    };
    for (const Case& c : cases) {
        // Close enough that the cloth hasn't changed the spin much before the hit.
        engine::Rigidbody* cue = Ball(0, Vec3(-3.0f, r, 2));
        // The surfaces start 0.4 apart, with both centres at z = 2 for a full hit.
        engine::Rigidbody* object = Ball(1, Vec3(-3.0f + 2 * r + 0.4f, r, 2));
        const Vec3 v(25, 0, 0);
        cue->SetVelocity(v);
        // The factor scales natural roll: at speed 25 that is about 71 radians per second, so -1.5
        // gives about 107 the other way.
        cue->SetAngularVelocity(RollingSpin(v, r) * c.spin);
        int i = 0;
        while (glm::length(object->velocity()) < 1e-3f && i++ < 50)
            Step();
        // Lets the contact finish before the object ball is taken away, so the cue ball gets its
        // full reaction.
        Step(2);
        // The object ball would come back off the end cushion into the cue ball's path.
        object->gameObject().SetActive(false);
        for (double t = 0; t < 20 && !Resting(*cue); t += STEP)
            StepBraking({cue});
        const float forward = cue->position().x - (-3.0f + 2 * r + 0.4f);
        EXPECT_GE(forward, c.minForward) << c.name;
        EXPECT_LE(forward, c.maxForward) << c.name;
        // A full hit has no sideways part, so the cue ball should stay close to its line.
        EXPECT_NEAR(cue->position().z, 2.0f, 0.5f) << c.name;
        engine::Destroy(&cue->gameObject());
        engine::Destroy(&object->gameObject());
        Step();
    }
}

TEST_F(TablePlayTest, RollingBallLeavesACushionNearItsIncomingAngle) {
    const float r = config.ballRadius;
    for (float deg : {30.0f, 45.0f, 60.0f}) {
        const float a = deg * PI / 180.0f;
        // From here the ball meets the long cushion at about x = -6, -9 and -11 for the three
        // angles, clear of both the corner and the side pocket.
        engine::Rigidbody* ball = Ball(0, Vec3(-13, r, 3.5f));
        const Vec3 v(std::cos(a) * 30.0f, 0, std::sin(a) * 30.0f);
        ball->SetVelocity(v);
        ball->SetAngularVelocity(RollingSpin(v, r));
        int i = 0;
        while (ball->velocity().z > 0 && i++ < 100)
            Step();
        // A few more steps carry the ball off the cushion, so the speed read isn't taken in the
        // middle of the contact.
        Step(3);
        const Vec3 out = ball->velocity();
        // The sign of z is turned because the ball now heads away from the cushion. A velocity of
        // (20, 0, -20) reads as 45 degrees, comparable with the angle it came in at.
        const float outDeg = std::atan2(-out.z, out.x) * 180.0f / PI;
        EXPECT_NEAR(outDeg, deg, 12.0f) << deg;
        engine::Destroy(&ball->gameObject());
        Step();
    }
}
