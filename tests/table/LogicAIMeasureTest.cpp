/*
 * Measures how often the computer pots the ball it aims at and checks that the share rises from
 * skill 1 to 3. PlayRacks breaks a rack, lets the computer play stroke after stroke, and tallies
 * the result; the test runs it once per skill and compares the shares.
 */
#include "LogicAIFixture.h"

#include "engine/core/Settings.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/LogicAI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using aitest::ComputerTable;
using engine::Vec3;

namespace {

constexpr float R = tabletest::TableFixture::R;
// Ends a rack that is not cleared after 30 strokes, so a weak skill cannot play on without limit.
constexpr int SHOTS_PER_RACK = 30;

struct Tally {
    int shots = 0;
    int pots = 0;
    // Without a shot the share is 0, which avoids a division by zero.
    double share() const { return shots ? static_cast<double>(pots) / shots : 0.0; }
};

bool ObjectBallsLeft(ComputerTable& t) {
    for (BallController* b : t.cue().BallsInPlay)
        if (!b->IsMain() && !b->BallIsOut) return true;
    return false;
}

// Racks broken, then played out by the computer alone: how often the ball it aimed at drops.
Tally PlayRacks(int skill, int racks, uint32_t seed) {
    ComputerTable t(skill, false);
    // One generator serves both the computer and the spread of the break, so the seed fixes both.
    engine::Random random(seed);
    t.ai().random = &random;
    std::vector<Vec3> rack;
    for (int id = 0; id < 16; ++id)
        rack.push_back(t.table().ball(id).rigidbody()->position());
    BallController* aimed = nullptr;
    // The target is noted at the moment of the stroke, before the computer can choose another.
    t.cue().OnShot.Add([&] { aimed = t.ai().targetBallController.Get(); });

    Tally tally;
    for (int r = 0; r < racks; ++r) {
        t.Rerack(rack);
        // Shifts the break by up to 0.3 to either side, so that the racks do not all open alike.
        const float spread = random.Range(-0.3f, 0.3f);
        t.table().Shoot(rack[1] + Vec3(0.0f, 0.0f, spread), 1.0f);
        if (!t.table().RunToEndOfShot(60.0)) break;
        for (int shot = 0; shot < SHOTS_PER_RACK && ObjectBallsLeft(t); ++shot) {
            // Cleared first, so a stroke without a target is not credited with the previous ball.
            aimed = nullptr;
            // A turn that brings no stroke or does not come to rest ends the whole run, and the
            // shots counted so far are returned.
            if (!t.PlayTurn(20.0) || !t.table().RunToEndOfShot(60.0)) return tally;
            ++tally.shots;
            // A different ball dropping by luck does not count as a pot.
            if (aimed && aimed->BallIsOut) ++tally.pots;
        }
    }
    return tally;
}

} // namespace

// POOL_AI_RACKS sets the racks per skill (100 for the full measurement).
TEST(LogicAIMeasure, EachSkillPotsMoreOfTheBallsItAimsAtThanTheOneBelow) {
    // A setting of zero or less still plays one rack.
    const int racks = std::max(1, engine::Settings::Get().GetInt("AI_RACKS", 100));
    Tally tallies[3];
    for (int skill = 1; skill <= 3; ++skill) {
        const auto start = std::chrono::steady_clock::now();
        // Each skill gets the same seed, so the runs start from the same random sequence.
        tallies[skill - 1] = PlayRacks(skill, racks, 4242u);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("skill %d: %d racks, %d shots, %d potted the aimed ball: %.1f%% (%.1f s)\n", skill, racks,
                    tallies[skill - 1].shots, tallies[skill - 1].pots, 100.0 * tallies[skill - 1].share(), seconds);
        // More shots than racks means over one stroke per rack on average; a run that broke off
        // early fails here before the shares are compared.
        ASSERT_GT(tallies[skill - 1].shots, racks) << skill;
    }
    EXPECT_GT(tallies[2].share(), tallies[1].share());
    EXPECT_GT(tallies[1].share(), tallies[0].share());
}
