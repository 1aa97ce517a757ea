// Whole matches on the Game scene with the match screen up: what the bars, the clock and the
// stars show agrees with the referee on every frame, and the stars booked are the ones lit.
#include "../data/EconomyFixture.h"
#include "HudMatch.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ingame_ui/BallUI.h"
#include "ingame_ui/InGameUI.h"
#include "ingame_ui/StarSliderUI.h"
#include "match/MatchTracking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace hudtest;
using Korvane::UI::InGame::BallUI;
using Korvane::UI::InGame::ProfileUI;

namespace {

constexpr float R = 0.35f;

class MatchHud : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        MatchTracking::Get().levelEnd = [this](const MatchTracking::LevelEnd& line) { results.push_back(line); };
    }
    void TearDown() override {
        MatchTracking::Get().levelEnd = nullptr;
        EconomyTest::TearDown();
    }
    std::vector<MatchTracking::LevelEnd> results;
};

TEST_F(MatchHud, TheLevelLabelNamesOnlyACareerLevel) {
    const std::pair<int, const char*> cases[] = {{-1, ""}, {0, ""}, {1, "Lv. 1"}, {14, "Lv. 14"}};
    for (const auto& [level, shown] : cases) {
        HudMatch match(h, [level = level](ServerController& holder) { holder.careerLevel = level; });
        auto* hud = h.engine().FindObjectOfType<Korvane::UI::InGame::InGameUI>();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->levelCount, nullptr);
        EXPECT_EQ(hud->levelCount->text, shown) << "career level " << level;
    }
}

int LitStars(const InGameGuiController& gui) {
    int lit = 0;
    for (const auto* star : gui.stars)
        lit += star->transform().GetChild(0)->gameObject().activeSelf() ? 1 : 0;
    return lit;
}

int StarsOfScore(const HudMatch& t) {
    const float share = t.referee->MaxScore > 0.0f ? t.referee->Score() / t.referee->MaxScore : 0.0f;
    int n = 0;
    for (const auto* star : t.gui->stars)
        n += share >= star->activateWhenSliderIs ? 1 : 0;
    return n;
}

int VisibleIcons(const ProfileUI& bar) {
    int n = 0;
    for (const BallUI* icon : bar.BallsUI())
        n += icon->IsVisible ? 1 : 0;
    return n;
}

int OnTable(const HudMatch& t, BallType group) {
    int n = 0;
    for (const BallController* b : t.cue->BallsInPlay)
        n += b->ballType == group ? 1 : 0;
    return n;
}

// What the screen must show after any frame of a Standard match, read against the referee.
// `turnChanged`: the turn passed during this frame, after the clock had set the rings.
void ExpectScreenAgrees(HudMatch& t, int frame, bool turnChanged) {
    InGameGuiController& gui = *t.gui;
    ProfileUI& mine = *gui.playerBar;
    ProfileUI& theirs = *gui.enemyBar;
    const bool myTurn = t.holder->IsMyQueue;
    EXPECT_FLOAT_EQ(mine.darkImages.front()->color.a, myTurn ? 1.0f : mine.alpha) << "frame " << frame;
    EXPECT_FLOAT_EQ(theirs.darkImages.front()->color.a, myTurn ? theirs.alpha : 1.0f) << "frame " << frame;
    EXPECT_EQ(mine.turnTimerRoot->activeSelf(), myTurn) << "frame " << frame;
    const int need = t.cue->NormalBallsInPlayCount() / 2 + 1;
    EXPECT_EQ(mine.ballsCount->text, std::to_string(t.cue->PlayerPottedBalls().size()) + "/" + std::to_string(need))
        << "frame " << frame;
    EXPECT_EQ(theirs.ballsCount->text, std::to_string(t.cue->EnemyPottedBalls().size()) + "/" + std::to_string(need))
        << "frame " << frame;
    if (!t.referee->TableIsOpened) {
        EXPECT_EQ(VisibleIcons(mine), OnTable(t, t.referee->ballType)) << "frame " << frame;
        EXPECT_EQ(VisibleIcons(theirs), OnTable(t, Opposite(t.referee->ballType))) << "frame " << frame;
    } else {
        EXPECT_EQ(VisibleIcons(mine), 0) << "frame " << frame;
    }
    // A clock restarted after this frame's count shows on the rings from the next frame.
    const bool restarted = t.referee->ShotCurrentTime > t.referee->shotTime - 0.05f;
    if (!turnChanged && !restarted && t.referee->CalculateShotTime && !t.referee->GamePaused && !gui.NeedToPause()) {
        ProfileUI& active = myTurn ? mine : theirs;
        ProfileUI& idle = myTurn ? theirs : mine;
        EXPECT_NEAR(active.turnTimerFill->fillAmount, 1.0f - t.referee->ShotCurrentTime / t.referee->shotTime, 1e-4f)
            << "frame " << frame;
        EXPECT_FLOAT_EQ(idle.turnTimerFill->fillAmount, 1.0f) << "frame " << frame;
    }
    EXPECT_EQ(gui.StarsComplete(), StarsOfScore(t)) << "frame " << frame;
    EXPECT_EQ(LitStars(gui), gui.StarsComplete()) << "frame " << frame;
}

} // namespace

TEST_F(MatchHud, AStandardMatchAgainstTheComputerShowsWhatTheRefereeHolds) {
    HudMatch t(h, [](ServerController& holder) { holder.careerLevel = 2; });
    ASSERT_NE(t.gui, nullptr);
    ASSERT_NE(t.computer, nullptr);
    engine::Random computerRandom(7);
    t.computer->random = &computerRandom;
    int turns = 0, frame = 0, shots = 0, failures = 0;
    bool lastQueue = t.holder->IsMyQueue;
    t.referee->onTurnChange.Add([&](bool) { ++turns; });
    const bool ended = t.h.RunUntil(
        [&] {
            ++frame;
            if (t.holder->menuButtonsIsActive) return true;
            ExpectScreenAgrees(t, frame, lastQueue != t.holder->IsMyQueue);
            lastQueue = t.holder->IsMyQueue;
            if (::testing::Test::HasFailure() && ++failures > 3) return true;
            if (t.AnswerPopup()) return false;
            if (t.PlayerMayShoot()) {
                t.Strike(shots % 2 == 0 ? 0.85f : 0.55f);
                ++shots;
            }
            return false;
        },
        1500.0, 0.02);
    ASSERT_TRUE(ended) << "queue " << t.holder->IsMyQueue << " enabled " << t.cue->enabled() << " resting "
                       << t.cue->allIsSleeping << " end " << t.cue->EndOfShotRunning() << " paused "
                       << t.referee->GamePaused << " clock " << t.referee->CalculateShotTime << " "
                       << t.referee->ShotCurrentTime << " shots " << shots << " turns " << turns;
    EXPECT_GT(turns, 1);
    ASSERT_EQ(results.size(), 1u);
    const std::string& line = results.front().levelResults;
    // A match without a miss books the precision mark in place of the stars.
    const std::string stars = t.referee->AchievePrecision() ? "4" : std::to_string(t.gui->StarsComplete());
    EXPECT_EQ(line.substr(line.rfind('_') + 1), stars);
    EXPECT_TRUE(t.gui->InPostMatch);
}

// The last ball of a solo match: the shots left fly as hearts into the score first, and the stars
// booked for the level are the ones the bar lit after them.
TEST_F(MatchHud, AWonSoloMatchBooksTheStarsLitAfterTheHearts) {
    HudMatch t(
        h,
        [](ServerController& holder) {
            holder.rule = GameRule::Solo;
            holder.maxShots = 6;
            holder.careerLevel = 4;
        },
        false);
    ASSERT_NE(t.gui, nullptr);
    t.referee->isFirstShot = false;
    t.Lay(engine::Vec3(0.0f, R, 2.0f), {{1, engine::Vec3(0.0f, R, 6.2f)}});
    t.MarkPotted({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // The last pot brings the bar to two stars (150 of 240); the hearts of six shots add 75.
    t.referee->MaxScore = 240.0f;
    ASSERT_TRUE(t.h.RunUntil([&] { return t.PlayerMayShoot(); }, 20.0, 0.02))
        << t.holder->IsMyQueue << t.cue->enabled() << t.cue->allIsSleeping << t.cue->EndOfShotRunning()
        << t.referee->GamePaused << t.holder->menuButtonsIsActive;
    t.cue->LookAt(engine::Vec3(0.0f, R, 6.2f));
    t.h.StepFrames(1, 0.02);
    t.cue->ReleaseStroke(0.35f);
    int hearts = 0;
    t.gui->playerBar->OnStartCalc.Add([&] {
        ++hearts;
        // Counted before the hearts: two stars.
        EXPECT_EQ(t.gui->StarsComplete(), 2);
        EXPECT_FALSE(t.holder->menuButtonsIsActive);
    });
    ASSERT_TRUE(t.h.RunUntil([&] { return t.holder->menuButtonsIsActive; }, 60.0, 0.02))
        << t.cue->PottedBalls.size() << " paused " << t.referee->GamePaused << " calc "
        << t.gui->playerBar->Calculating() << " shots " << t.referee->ShotsCount() << " inplay "
        << t.cue->BallsInPlayCount() << " score " << t.referee->Score();
    EXPECT_EQ(hearts, 1);
    EXPECT_TRUE(t.referee->IsWinner);
    EXPECT_EQ(t.gui->playerBar->turnCount->text, "0");
    EXPECT_EQ(t.gui->StarsComplete(), 3);
    EXPECT_EQ(LitStars(*t.gui), 3);
    EXPECT_EQ(profile().GetLevelStars(4), 3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().success, 1);
}
