// What a player sees of the physics, through the real stroke on the shipped practice table.

#include "../table/MatchFakes.h"
#include "GameTable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"
#include "table/CueController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Vec2;
using engine::Vec3;
using gametest::GameTable;
namespace VM = engine::VectorMath;

namespace {

constexpr float R = 0.35f;
constexpr float HALF_Z = 7.8f; // half the bed's width

float Energy(const std::vector<BallController*>& balls) {
    float e = 0.0f;
    for (const BallController* b : balls)
        e += 0.5f * b->rigidbody()->mass() * VM::SqrMagnitude(b->rigidbody()->velocity());
    return e;
}

// Counts the cushion contacts a ball reports.
class CushionHits : public engine::Behaviour {
public:
    int hits = 0;
    void OnCollisionEnter(const engine::Collision& c) override {
        if (c.gameObject->layer() == engine::Layers::Get().NameToLayer("Wall")) ++hits;
    }
};

// Strikes the cue ball full at ball 1 from `gap` behind it, with the tip `spin` up (+) or down (-), and returns the
// cue ball's fastest speed along the line once the spin has taken hold after the hit: forward for follow, backward
// (negative) for draw. Ball 1 leaves the table once struck, so it can't get in the way.
float FullHitRunOn(float power, float spin, float gap) {
    GameTable t;
    t.KeepOnly(1);
    const Vec3 object(0.0f, R, 0.0f);
    t.ball(0).ResetPosition(Vec3(object.x - 2.0f * R - gap, R, 0.0f), true);
    t.ball(1).ResetPosition(object, true);
    t.Shoot(object, power, Vec2(0.0f, spin));
    engine::Rigidbody& cueBall = *t.ball(0).rigidbody();
    if (!t.h.RunUntil([&] { return t.ball(1).rigidbody()->velocity().x > 1e-3f; }, 5.0, 0.02)) return NAN;
    t.h.StepFrames(1, 0.02);
    t.ball(1).gameObject().SetActive(false);
    float fastest = 0.0f;
    // Long enough for the spin to take hold, too short to reach a cushion.
    for (int step = 0; step < 25; ++step) {
        t.h.StepFrames(1, 0.02);
        const float along = cueBall.velocity().x;
        if (std::fabs(along) > std::fabs(fastest)) fastest = along;
    }
    return fastest;
}

} // namespace

// Follow runs on and draw comes back, the more the further the tip is off centre and the harder the stroke.
TEST(StrokePhysics, FollowRunsOnAndDrawComesBackWithTheOffsetAndTheSpeed) {
    struct Case {
        float power, tip;
    };
    // In each list the run grows from one case to the next.
    const std::vector<Case> byOffset = {{0.4f, 0.4f}, {0.4f, 0.7f}, {0.4f, 1.0f}};
    const std::vector<Case> bySpeed = {{0.2f, 1.0f}, {0.3f, 1.0f}, {0.45f, 1.0f}};
    for (const float side : {1.0f, -1.0f}) {
        for (const auto* list : {&byOffset, &bySpeed}) {
            float last = 0.0f;
            for (const Case& c : *list) {
                const float run = side * FullHitRunOn(c.power, side * c.tip, 3.0f);
                EXPECT_GT(run, last + 0.2f)
                    << (side > 0 ? "follow" : "draw") << " power " << c.power << " tip " << c.tip;
                last = run;
            }
        }
    }
    // A stop shot stays about where it hit.
    EXPECT_NEAR(FullHitRunOn(0.4f, 0.0f, 3.0f), 0.0f, 1.5f);
}

TEST(StrokePhysics, SpinGrowsWithTheTipOffsetAndStaysUnderTheCap) {
    float last = 0.0f;
    for (const float tip : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
        GameTable t;
        t.KeepOnly(1);
        t.ball(0).ResetPosition(Vec3(-8.0f, R, 0.0f), true);
        t.Shoot(Vec3(8.0f, R, 0.0f), 1.0f, Vec2(0.0f, -tip));
        ASSERT_TRUE(t.h.RunUntil([&] { return !t.cue->shotingInProgress; }, 2.0, 0.02));
        engine::Rigidbody& body = *t.ball(0).rigidbody();
        const float spin = VM::Magnitude(body.angularVelocity());
        EXPECT_GT(spin, last * 1.05f) << tip;
        EXPECT_LT(spin, BallController::MAX_ANGULAR_VELOCITY * 0.99f) << tip;
        // A real cue gives at most about 2.5 times the ball's speed at the rim.
        EXPECT_LT(spin * R, 2.5f * VM::Magnitude(body.velocity())) << tip;
        last = spin;
    }
}

namespace {

// The balls' energy a few steps after the cue ball's first contact, with the first-contact correction on or off.
std::vector<float> EnergyAfterFirstContact(const Vec3& cueBall, const Vec3& object, const Vec3* behind, float power,
                                           bool correct) {
    GameTable t;
    auto* referee = engine::GameObject::Create("Referee")->AddComponent<tabletest::RecordingReferee>();
    referee->ShotCurrentTime = 30.0f;
    referee->holes = t.cue->holes;
    referee->adjustPhysics = correct;
    t.cue->gameManager = referee;
    t.KeepOnly(behind ? std::vector<int>{1, 2} : std::vector<int>{1});
    std::vector<BallController*> balls = {&t.ball(0), &t.ball(1)};
    if (behind) balls.push_back(&t.ball(2));
    t.ball(0).ResetPosition(cueBall, true);
    t.ball(1).ResetPosition(object, true);
    if (behind) t.ball(2).ResetPosition(*behind, true);
    t.Shoot(object, power);
    std::vector<float> energy;
    if (!t.h.RunUntil([&] { return VM::Magnitude(t.ball(0).rigidbody()->velocity()) > 1.0f; }, 2.0, 0.02) ||
        !t.h.RunUntil([&] { return t.ball(0).HaveCollision; }, 5.0, 0.02))
        return energy;
    for (int step = 0; step < 4; ++step) {
        energy.push_back(Energy(balls));
        t.h.StepFrames(1, 0.02);
    }
    return energy;
}

} // namespace

// The correction that puts the struck ball on the guide's line must not relaunch a ball that shares the hit: the
// balls keep no more energy than the physics alone leaves them.
TEST(StrokePhysics, TheFirstContactCorrectionCreatesNoEnergyOnFrozenBalls) {
    const float against = HALF_Z - R - 0.005f;
    const Vec3 second(2.0f * R + 0.005f, R, 0.0f);
    struct Case {
        const char* name;
        Vec3 cueBall, object;
        const Vec3* behind;
    };
    const Case cases[] = {
        {"frozen to a cushion", Vec3(-7.0f, R, against - 6.0f), Vec3(-7.0f, R, against), nullptr},
        {"frozen combination", Vec3(-6.0f, R, 0.0f), Vec3(0.0f, R, 0.0f), &second},
    };
    for (const Case& c : cases) {
        for (const float power : {0.3f, 0.7f}) {
            const std::vector<float> physics = EnergyAfterFirstContact(c.cueBall, c.object, c.behind, power, false);
            const std::vector<float> corrected = EnergyAfterFirstContact(c.cueBall, c.object, c.behind, power, true);
            ASSERT_EQ(physics.size(), 4u) << c.name;
            ASSERT_EQ(corrected.size(), 4u) << c.name;
            for (size_t step = 0; step < physics.size(); ++step)
                EXPECT_LE(corrected[step], physics[step] * 1.01f + 0.01f)
                    << c.name << " power " << power << " step " << step;
        }
    }
}

TEST(StrokePhysics, ASlowHeadOnCushionHitRebouncesOnce) {
    for (const float power : {0.06f, 0.08f, 0.12f, 0.2f, 0.3f}) {
        GameTable t;
        t.KeepOnly(1);
        t.ball(1).gameObject().SetActive(false);
        std::erase(t.cue->BallsInPlay, &t.ball(1));
        BallController& cueBall = t.ball(0);
        auto* hits = cueBall.gameObject().AddComponent<CushionHits>();
        cueBall.ResetPosition(Vec3(-7.0f, R, HALF_Z - R - 2.0f), true);
        t.Shoot(Vec3(-7.0f, R, HALF_Z), power);
        t.h.RunUntil([&] { return hits->hits > 0; }, 10.0, 0.02);
        ASSERT_EQ(hits->hits, 1) << power;
        // Off the rail and on its way back, or at rest near it: one contact, however slow.
        engine::Rigidbody& body = *cueBall.rigidbody();
        t.h.RunUntil([&] { return body.position().z < HALF_Z - R - 1.0f || cueBall.IsSleeping(); }, 20.0, 0.02);
        EXPECT_EQ(hits->hits, 1) << power;
        EXPECT_LT(cueBall.rigidbody()->position().z, HALF_Z - R - 0.05f) << power;
    }
}

namespace {

struct Parting {
    float speed = 0.0f; // the cue ball's, the step before the hit
    float angle = NAN;  // between the balls' paths just after it
    int substeps = 0;   // in the step before the hit
};

// A half-ball stun cut on ball 1 from `run` behind the ghost ball, straight along +x.
Parting StunCut(float power, float run) {
    GameTable t;
    t.KeepOnly(1);
    const Vec3 object(4.0f, R, 0.0f);
    const float cut = glm::radians(30.0f);
    const Vec3 ghost = object - 2.0f * R * Vec3(std::cos(cut), 0.0f, std::sin(cut));
    t.ball(0).ResetPosition(ghost - Vec3(run, 0.0f, 0.0f), true);
    t.ball(1).ResetPosition(object, true);
    t.Shoot(ghost, power);
    engine::Rigidbody& cueBall = *t.ball(0).rigidbody();
    engine::Rigidbody& objectBall = *t.ball(1).rigidbody();
    Parting p;
    const auto& world = t.h.engine().Service<engine::PhysicsWorld>();
    for (int step = 0; step < 200 && VM::Magnitude(objectBall.velocity()) < 1e-3f; ++step) {
        p.speed = VM::Magnitude(cueBall.velocity());
        p.substeps = world.lastSubstepCount();
        t.h.StepFrames(1, 0.02);
    }
    Vec3 a = cueBall.velocity(), b = objectBall.velocity();
    a.y = b.y = 0.0f;
    p.angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    return p;
}

} // namespace

// Where the touch falls within a substep is chance; the parting angle must not depend on it. Off for now: a touch
// found a substep late, in overlap, still bounces harder by the depth.
TEST(StrokePhysics, AStunCutPartsAtOneAngleWhereverTheHitFallsInASubstep) {
    const float perPower = StunCut(1.0f, 6.0f).speed;
    ASSERT_GT(perPower, 0.0f);
    for (const float speed : {16.0f, 24.0f, 40.0f, 80.0f}) {
        const float power = speed / perPower;
        // The substep's length at this speed, from a run long enough to see the ball before the hit.
        const Parting probe = StunCut(power, 0.06f * speed);
        ASSERT_NEAR(probe.speed, speed, 0.1f * speed);
        const float travel = probe.speed * 0.02f / static_cast<float>(std::max(1, probe.substeps));
        constexpr int PHASES = 12;
        float lo = 180.0f, hi = 0.0f;
        for (int i = 0; i < PHASES; ++i) {
            const Parting p = StunCut(power, 0.03f * speed + travel * static_cast<float>(i) / PHASES);
            lo = std::min(lo, p.angle);
            hi = std::max(hi, p.angle);
        }
        EXPECT_LT(hi - lo, 0.5f) << "speed " << speed;
    }
}
