/*
 * Fires 200 random shots at one table and checks after every 0.1 s that positions and velocities
 * are finite and that balls in play stay within the cushions and above the cloth. The generator
 * has a fixed seed, so the sequence of draws repeats from run to run. A shot has to end within 90
 * s before the next one starts.
 */
#include "TableFixture.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/HoleController.h"

#include "support/VectorExpect.h"

#include "RespotBalls.h"
#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::Vec3;
using tabletest::TableFixture;
namespace VM = engine::VectorMath;

namespace {

constexpr float R = TableFixture::R;

using testsupport::Finite;

// Draws spots until 16 are free, dropping any closer than 2.2 R, or 0.77, to an earlier one. Balls
// are 0.7 wide, so none start in contact. The index in the result is the ball id.
std::vector<Vec3> Scattered(engine::Random& random) {
    std::vector<Vec3> spots;
    while (spots.size() < 16) {
        const Vec3 p(random.Range(-TableFixture::HALF_X + 1.5f, TableFixture::HALF_X - 1.5f), R,
                     random.Range(-TableFixture::HALF_Z + 1.5f, TableFixture::HALF_Z - 1.5f));
        bool free = true;
        for (const Vec3& q : spots)
            free &= VM::Distance(p, q) > 2.2f * R;
        if (free) spots.push_back(p);
    }
    return spots;
}

} // namespace

TEST(Soak, TwoHundredSeededRandomShotsStayOnTheTableAndEnd) {
    TableFixture t;
    engine::Random random(20261226);
    std::vector<Vec3> rack;
    for (int id = 0; id < 16; ++id)
        rack.push_back(t.ball(id).rigidbody()->position());

    for (int shot = 0; shot < 200; ++shot) {
        // Respots every ten shots, by turns: shots 0 to 9 start from the rack, 10 to 19 from
        // scattered spots.
        if (shot % 10 == 0) tabletest::RespotBalls(t.cue(), (shot / 10) % 2 == 0 ? rack : Scattered(random));
        const float angle = random.Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        const float power = random.Range(0.05f, 1.0f);
        Vec2 spin(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        // Pulls corner draws back to the unit circle, so (1, 1) becomes about (0.71, 0.71).
        if (VM::Magnitude(Vec3(spin, 0.0f)) > 1.0f) spin = VM::Normalized(spin);
        const Vec3 from = t.ball(0).rigidbody()->position();
        t.Shoot(from + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * 5.0f, power, spin);

        const int before = t.endShots();
        double elapsed = 0.0;
        for (; elapsed < 90.0 && !(t.endShots() > before && !t.cue().EndOfShotRunning()); elapsed += 0.1) {
            t.harness().StepFrames(1, 0.1);
            for (BallController* b : t.cue().BallsInPlay) {
                const Vec3 p = b->rigidbody()->position();
                ASSERT_TRUE(Finite(p) && Finite(b->rigidbody()->velocity())) << "shot " << shot << " ball " << b->id;
                // Potted balls run in gutters below and outside the table, so the limits do not
                // apply to them.
                if (b->BallIsOut) continue;
                // A resting centre is at 0.35; the limit is 0.21.
                ASSERT_GT(p.y, 0.6f * R) << "shot " << shot << " ball " << b->id << " fell through the cloth";
                ASSERT_LT(std::fabs(p.x), TableFixture::HALF_X + 0.05f) << "shot " << shot << " ball " << b->id;
                ASSERT_LT(std::fabs(p.z), TableFixture::HALF_Z + 0.05f) << "shot " << shot << " ball " << b->id;
            }
        }
        ASSERT_LT(elapsed, 90.0) << "shot " << shot << " never ended";
    }
}
