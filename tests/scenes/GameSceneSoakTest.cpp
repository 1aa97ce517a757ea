/*
 * Plays 200 strokes in the loaded game scene and checks after each step that positions and speeds
 * are finite and that balls still in play are within the table. Every ten shots the balls are
 * placed afresh, and each stroke must raise the end-of-shot event exactly once within 90 simulated
 * seconds.
 */
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/SceneRegistry.h"
#include "scenes/TableConfig.h"
#include "support/Harness.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/HoleController.h"
#include "table/RespotBalls.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::Vec3;
namespace VM = engine::VectorMath;

namespace {

using testsupport::Finite;

} // namespace

// Seeded random strokes (direction, power, spin) on the real practice table, racked and scattered.
TEST(GameSceneSoak, TwoHundredRandomShotsNeverLoseABallAndAlwaysEnd) {
    testsupport::Harness h;
    scenes::RegisterAll();
    h.engine().scenes().LoadScene("Game");
    h.StepFrames(3, 0.02);
    CueController* cue = h.engine().FindObjectOfType<CueController>();
    ASSERT_NE(cue, nullptr);
    int ended = 0;
    cue->OnEndShot.Add([&](const CueController::HitBallEvent&) { ++ended; });
    const scenes::TableConfig config = scenes::TableConfig::Shipped();
    const float hx = config.bedLength / 2, hz = config.bedWidth / 2, r = config.ballRadius;
    std::vector<Vec3> rack;
    for (BallController* b : cue->startBallControllers)
        rack.push_back(b->rigidbody()->position());

    // A fixed seed repeats the same strokes on each run, so a shot number in a failure can be
    // reached again. Adding or reordering draws changes the shots that follow.
    engine::Random random(9);
    for (int shot = 0; shot < 200; ++shot) {
        if (shot % 10 == 0) {
            std::vector<Vec3> spots = rack;
            // Shots 0 to 9 start from the rack, 10 to 19 from scattered places, and so on in turn.
            if ((shot / 10) % 2 == 1) {
                spots.clear();
                while (spots.size() < 16) {
                    const Vec3 p(random.Range(-hx + 1.5f, hx - 1.5f), r, random.Range(-hz + 1.5f, hz - 1.5f));
                    bool free = true;
                    // A place is kept only if it is more than 2.2 radii from those already chosen.
                    // Touching balls are 2 radii apart, so none overlap.
                    for (const Vec3& q : spots)
                        free &= VM::Distance(p, q) > 2.2f * r;
                    if (free) spots.push_back(p);
                }
            }
            tabletest::RespotBalls(*cue, spots);
        }
        h.StepFrames(2, 0.02);
        const float angle = random.Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        Vec2 spin(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        // Spin is drawn from a square but limited to the unit circle: (1, 1) has length 1.41 and
        // becomes about (0.71, 0.71).
        if (VM::Magnitude(Vec3(spin, 0.0f)) > 1.0f) spin = VM::Normalized(spin);
        cue->LookAt(cue->whiteBall->rigidbody()->position() + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * 5.0f);
        cue->SetSpinPoint(spin);
        h.StepFrames(2, 0.02);
        cue->ReleaseStroke(random.Range(0.05f, 1.0f));

        const int before = ended;
        double elapsed = 0.0;
        for (; elapsed < 90.0 && !(ended > before && !cue->EndOfShotRunning()); elapsed += 0.1) {
            h.StepFrames(1, 0.1);
            for (BallController* b : cue->BallsInPlay) {
                const Vec3 p = b->rigidbody()->position();
                ASSERT_TRUE(Finite(p) && Finite(b->rigidbody()->velocity())) << "shot " << shot << " ball " << b->id;
                // Potted balls leave the bed, so they are excused from the bounds but not from the
                // finite check above.
                if (b->BallIsOut) continue;
                ASSERT_GT(p.y, 0.6f * r) << "shot " << shot << " ball " << b->id << " below the cloth";
                ASSERT_LT(std::fabs(p.x), hx + 0.05f) << "shot " << shot << " ball " << b->id << " off the table";
                ASSERT_LT(std::fabs(p.z), hz + 0.05f) << "shot " << shot << " ball " << b->id << " off the table";
            }
        }
        ASSERT_LT(elapsed, 90.0) << "shot " << shot << " never ended";
        ASSERT_EQ(ended, before + 1) << "shot " << shot;
    }
}
