#include "MatchTable.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace matchtest;

namespace {

// The computer's side is played by the soak driver below; this only records the hand-offs.
class CountingOpponent : public ComputerOpponent {
public:
    int turns = 0;
    void ShotCue(CueController&) override { ++turns; }
};

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int MatchesPerRule() {
    const char* all = std::getenv("POOL_MATCH_SOAK_ALL");
    return all && *all == '1' ? 50 : 3;
}

struct Outcome {
    int won = 0, lost = 0;
};

// Plays one seeded match to its end: each side strikes at one of its own balls when the table rests.
void PlayMatch(GameRule rule, int seed, Outcome& outcome) {
    CountingOpponent opponent;
    MatchTable t([&](ServerController& holder) {
        holder.hasDetails = true;
        holder.rule = rule;
        // Every Solo shot costs one, so a run of misses still ends the match.
        if (rule == GameRule::Solo) {
            holder.maxShots = 12;
            holder.ReduceShotsOnValidMove = true;
        }
    });
    ServerController::logicAI = &opponent;
    ASSERT_NE(t.referee, nullptr);
    engine::Random random(seed);
    int shots = 0;
    const bool ended = t.h.RunUntil(
        [&] {
            if (t.holder->menuButtonsIsActive) return true;
            CueController& cue = *t.cue;
            if (!cue.enabled() || !cue.allIsSleeping || cue.EndOfShotRunning() || t.referee->GamePaused ||
                t.referee->ShotCurrentTime <= 1.5f)
                return false;
            auto balls = t.holder->IsMyQueue ? cue.PlayerBalls() : cue.EnemyBalls();
            if (balls.empty()) balls = cue.PlayerBalls();
            if (balls.empty()) return false;
            BallController* target = balls[static_cast<size_t>(random.Range(0, static_cast<int>(balls.size())))];
            cue.LookAt(target->transform().position());
            cue.cueDisplacement = random.Range(0.2f, 0.9f) * cue.cueMaxDisplacement;
            cue.CheckShotCue();
            ++shots;
            return false;
        },
        3000.0, 0.02);
    ASSERT_TRUE(ended) << "seed " << seed << " after " << shots << " shots";
    for (BallController* ball : t.cue->startBallControllers)
        if (ball) {
            EXPECT_TRUE(Finite(ball->transform().position())) << "seed " << seed;
        }
    EXPECT_EQ(t.gui.postMatches, 1) << "seed " << seed;
    EXPECT_EQ(t.referee->IsGameFinished, t.referee->IsWinner) << "seed " << seed;
    (t.referee->IsWinner ? outcome.won : outcome.lost) += 1;
}

} // namespace

// POOL_MATCH_SOAK_ALL=1 plays 50 matches per rule instead of 3.
TEST(MatchSoak, SeededMatchesPerRuleEndOnceWithinTheTimeBound) {
    for (GameRule rule : {GameRule::Standard, GameRule::Solo, GameRule::Simple, GameRule::NoGuideLine}) {
        Outcome outcome;
        for (int seed = 1; seed <= MatchesPerRule(); ++seed)
            PlayMatch(rule, seed * 7919 + static_cast<int>(rule), outcome);
        std::printf("rule %d: %d won, %d lost\n", static_cast<int>(rule), outcome.won, outcome.lost);
    }
}
