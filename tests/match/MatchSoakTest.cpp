#include "MatchTable.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "table/TargetsAI.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

using namespace matchtest;

namespace {

using testsupport::Finite;

int MatchesPerRule() {
    const char* all = std::getenv("POOL_MATCH_SOAK_ALL");
    return all && *all == '1' ? 50 : 10;
}

struct Outcome {
    int won = 0, lost = 0, shots = 0;
    double seconds = 0.0;
    std::map<std::string, int> endings;
};

std::string Ending(const GameManager& referee) {
    if (referee.OutOfTimeOrTurns) return "out of shots or time";
    if (referee.PottedForbiddenHole) return "forbidden pocket";
    if ((referee.ForceWin || referee.ForceLose) && referee.OtherBlackBallInHolle)
        return "a side cleared its balls or reached the points target";
    if (referee.ForceWin || referee.ForceLose) return "a pot of the black: the last ball, too early or on a foul";
    return "the black as the last ball, undecided before";
}

// Plays the player's side with the computer opponent's own search, seen from the player's group:
// the search picks for the side whose group is not the referee's, so the driver swaps the two
// views around it.
class PlayerDriver {
public:
    PlayerDriver(MatchTable& t, int seed) : m_t(t), m_random(seed) {
        m_search = engine::GameObject::Create("PlayerSearch")->AddComponent<LogicAI>();
        m_search->random = &m_random;
        m_search->targetsAI = t.h.engine().FindObjectOfType<TargetsAI>(true);
    }

    // One step of the player's turn, once a frame while the table rests; true once a stroke went
    // off. The search, the cue-ball placement and the aim each get their frame before the stroke.
    bool Step() {
        CueController& cue = *m_t.cue;
        if (m_aimed) {
            m_aimed = false;
            cue.cueForceValue = m_power;
            cue.CalculateShot(true);
            cue.ReleaseStroke(m_power);
            return cue.shotingInProgress || cue.EndOfShotRunning();
        }
        if (!m_placed) {
            Search(cue);
            if (cue.fsm && cue.fsm->moveInTable() && m_search->targetBallController &&
                m_search->cueBallStartPosition != cue.whiteBall->transform().position()) {
                m_t.ball(0).ResetPosition(m_search->cueBallStartPosition, true);
                m_placed = true;
                return false;
            }
        } else {
            m_placed = false;
            Search(cue);
        }
        Vec3 aim = m_search->targetPoint;
        if (!m_search->haveBallTarget && !m_search->haveWallTarget) {
            auto balls = cue.PlayerBalls();
            if (balls.empty()) balls = cue.EnemyBalls();
            if (balls.empty()) return false;
            aim = balls[static_cast<size_t>(m_random.Range(0, static_cast<int>(balls.size())))]->transform().position();
        }
        cue.LookAt(aim);
        m_power = m_search->ShotPower(cue);
        m_aimed = true;
        return false;
    }

private:
    void Search(CueController& cue) {
        GameManager& referee = *m_t.referee;
        const BallType group = referee.ballType;
        const bool black = referee.OtherRemainedBlackBall;
        referee.ballType = Opposite(group);
        referee.OtherRemainedBlackBall = referee.RemainedBlackBall;
        m_search->SearchShot(cue);
        referee.ballType = group;
        referee.OtherRemainedBlackBall = black;
    }

    MatchTable& m_t;
    engine::Random m_random;
    LogicAI* m_search = nullptr;
    bool m_placed = false;
    bool m_aimed = false;
    float m_power = 0.0f;
};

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
    engine::Random computerRandom(seed * 31 + 1);
    t.computer->random = &computerRandom;
    PlayerDriver player(t, seed);
    int shots = 0;
    const double before = engine::Time::Get().time;
    const bool ended = t.h.RunUntil(
        [&] {
            if (t.holder->menuButtonsIsActive) return true;
            CueController& cue = *t.cue;
            if (!t.holder->IsMyQueue || !cue.enabled() || !cue.allIsSleeping || cue.EndOfShotRunning() ||
                t.referee->GamePaused || !t.referee->CalculateShotTime || t.referee->ShotCurrentTime <= 1.5f)
                return false;
            if (player.Step()) ++shots;
            return false;
        },
        3000.0, 0.02);
    ASSERT_TRUE(ended) << "seed " << seed << " after " << shots << " player shots";
    for (BallController* ball : t.cue->startBallControllers)
        if (ball) {
            EXPECT_TRUE(Finite(ball->transform().position())) << "seed " << seed;
        }
    EXPECT_EQ(t.gui.postMatches, 1) << "seed " << seed;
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
        for (int seed = 1; seed <= MatchesPerRule(); ++seed)
            PlayMatch(rule, seed * 7919 + static_cast<int>(rule), outcome);
        std::printf("rule %d: player won %d, lost %d, %d player shots, %.0f s simulated\n", static_cast<int>(rule),
                    outcome.won, outcome.lost, outcome.shots, outcome.seconds);
        for (const auto& [ending, count] : outcome.endings)
            std::printf("  %s: %d\n", ending.c_str(), count);
    }
}
