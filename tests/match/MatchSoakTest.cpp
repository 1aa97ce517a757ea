/*
 * Plays whole seeded matches between a scripted player and the computer opponent, and checks that
 * each ends once within a bound of simulated time. PlayMatch builds a table, lets the search
 * player act whenever the cue is ready, then checks the final state and adds it to an Outcome.
 * Both sides are seeded from the match's number. Wins, shots and endings are only printed per
 * rule, so a shift in them fails nothing.
 */
#include "MatchTable.h"
#include "SearchPlayer.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

using namespace matchtest;

namespace {

using testsupport::Finite;

// Only the first character of the variable is looked at; unset or starting with anything but 1, it
// gives 10.
int MatchesPerRule() {
    const char* all = std::getenv("POOL_MATCH_SOAK_ALL");
    return all && *all == '1' ? 50 : 10;
}

// Totals for one rule. A match that fails a fatal assertion leaves PlayMatch early and is missing
// from them. The shots are the player's, not the computer's.
struct Outcome {
    int won = 0, lost = 0, shots = 0;
    double seconds = 0.0;
    std::map<std::string, int> endings;
};

// The order of the tests decides the label, since several flags can be set at once: a match out of
// time with ForceLose also set counts as out of shots or time.
std::string Ending(const GameManager& referee) {
    if (referee.OutOfTimeOrTurns) return "out of shots or time";
    if (referee.PottedForbiddenHole) return "forbidden pocket";
    if ((referee.ForceWin || referee.ForceLose) && referee.OtherBlackBallInHolle)
        return "a side cleared its balls or reached the points target";
    if (referee.ForceWin || referee.ForceLose) return "a pot of the black: the last ball, too early or on a foul";
    return "the black as the last ball, undecided before";
}

// Plays one seeded match against the computer opponent to its end.
void PlayMatch(GameRule rule, int seed, Outcome& outcome) {
    MatchTable t(
        [&](ServerController& holder) {
            holder.hasDetails = true;
            holder.rule = rule;
            // Every Solo shot costs one, so a run of misses still ends the match.
            if (rule == GameRule::Solo) {
                holder.maxShots = 12;
                holder.ReduceShotsOnValidMove = true;
            }
        },
        true);
    ASSERT_NE(t.referee, nullptr);
    ASSERT_NE(t.computer, nullptr);
    // Derived from the match seed but not equal to it, so the computer does not start from the
    // same seed as the search player.
    engine::Random computerRandom(seed * 31 + 1);
    t.computer->random = &computerRandom;
    SearchPlayer player(t.h.engine(), *t.cue, *t.referee, seed);
    int shots = 0;
    const double before = engine::Time::Get().time;
    // The condition doubles as the player's turn handler: it returns true only at the end of the
    // match. The bound of 3000 s in steps of 0.02 s allows about 150000 frames.
    const bool ended = t.h.RunUntil(
        [&] {
            if (t.holder->menuButtonsIsActive) return true;
            CueController& cue = *t.cue;
            // The player acts only on its own turn, with the balls at rest, the last shot fully
            // settled and more than 1.5 s left on a running shot clock.
            if (!t.holder->IsMyQueue || !cue.enabled() || !cue.allIsSleeping || cue.EndOfShotRunning() ||
                t.referee->GamePaused || !t.referee->CalculateShotTime || t.referee->ShotCurrentTime <= 1.5f)
                return false;
            if (player.Step()) ++shots;
            return false;
        },
        3000.0, 0.02);
    // A failure here returns from PlayMatch alone, so the remaining seeds are still played.
    ASSERT_TRUE(ended) << "seed " << seed << " after " << shots << " player shots";
    for (BallController* ball : t.cue->startBallControllers)
        if (ball) {
            EXPECT_TRUE(Finite(ball->transform().position())) << "seed " << seed;
        }
    EXPECT_EQ(t.gui.postMatches, 1) << "seed " << seed;
    // The finished flag is expected to go with a win only; after a lost match it must be false.
    EXPECT_EQ(t.referee->IsGameFinished, t.referee->IsWinner) << "seed " << seed;
    (t.referee->IsWinner ? outcome.won : outcome.lost) += 1;
    outcome.shots += shots;
    ++outcome.endings[Ending(*t.referee)];
    if (std::getenv("POOL_MATCH_SOAK_TRACE"))
        for (const std::string& e : t.gui.errors)
            std::printf("seed %d: %s\n", seed, e.c_str());
    outcome.seconds += engine::Time::Get().time - before;
}

} // namespace

// POOL_MATCH_SOAK_ALL=1 plays 50 matches per rule instead of 10.
TEST(MatchSoak, SeededMatchesPerRuleEndOnceWithinTheTimeBound) {
    for (GameRule rule : {GameRule::Standard, GameRule::Solo, GameRule::Simple, GameRule::NoGuideLine}) {
        Outcome outcome;
        // Adding the rule's value gives each rule its own seeds: for rule value r the first two
        // are 7919 + r and 15838 + r.
        for (int seed = 1; seed <= MatchesPerRule(); ++seed)
            PlayMatch(rule, seed * 7919 + static_cast<int>(rule), outcome);
        std::printf("rule %d: player won %d, lost %d, %d player shots, %.0f s simulated\n", static_cast<int>(rule),
                    outcome.won, outcome.lost, outcome.shots, outcome.seconds);
        for (const auto& [ending, count] : outcome.endings)
            std::printf("  %s: %d\n", ending.c_str(), count);
    }
}
