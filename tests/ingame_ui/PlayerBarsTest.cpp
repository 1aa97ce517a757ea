// The players' bars and the score bar's stars: the hearts of the after-win count, the star
// thresholds, and the icons and counters against the referee.
#include "HudMatch.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ingame_ui/BallUI.h"
#include "ingame_ui/StarSliderUI.h"
#include "ingame_ui/WinFeedbackUI.h"

#include <gtest/gtest.h>

using namespace hudtest;
using Korvane::UI::InGame::BallUI;
using Korvane::UI::InGame::ProfileUI;
using Korvane::UI::InGame::StarSliderUI;

namespace {

// Hearts go one by one up to 5, then by twos up to 13, then by threes, and the list is closed with
// the exact number of shots. For 8 that is 1 to 5, 7, 8; for 20 it goes 13, 16, 19, 20. Zero or
// fewer shots give no hearts.
TEST(PlayerBars, HeartsCountEveryShotLeftAndEndOnTheLast) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {-1, {}},
        {0, {}},
        {1, {1}},
        {3, {1, 2, 3}},
        {6, {1, 2, 3, 4, 5, 6}},
        {8, {1, 2, 3, 4, 5, 7, 8}},
        {14, {1, 2, 3, 4, 5, 7, 9, 11, 13, 14}},
        {20, {1, 2, 3, 4, 5, 7, 9, 11, 13, 16, 19, 20}},
        {22, {1, 2, 3, 4, 5, 7, 9, 11, 13, 16, 19, 22}},
    };
    for (const auto& [moves, hearts] : cases)
        EXPECT_EQ(ProfileUI::HeartSequence(moves), hearts) << moves << " shots left";
}

// The place is rounded to tenths with halves going to the even digit: 0.25 is 2.5 tenths and
// becomes 0.2, 0.75 is 7.5 and becomes 0.8, 0.45 is 4.5 and becomes 0.4. The row 0.6, 0.8 expects
// 1.0, the length of that vector.
TEST(PlayerBars, StarThresholdsComeFromTheMarkersPlaceInTenthsTiesToEven) {
    const std::vector<std::tuple<float, float, float>> cases = {
        {0.25f, 0.0f, 0.2f}, {0.75f, 0.0f, 0.8f}, {0.3f, 0.0f, 0.3f},  {0.0f, 0.0f, 0.0f},
        {0.6f, 0.8f, 1.0f},  {0.45f, 0.0f, 0.4f}, {0.14f, 0.0f, 0.1f},
    };
    for (const auto& [x, y, threshold] : cases)
        EXPECT_NEAR(StarSliderUI::ThresholdOf(x, y), threshold, 1e-6f) << x << "," << y;
}

TEST(PlayerBars, AStarIsReachedAtItsThresholdAndLostBelowIt) {
    HudMatch t;
    ASSERT_EQ(t.gui->stars.size(), 3u);
    StarSliderUI& first = *t.gui->stars[0];
    EXPECT_NEAR(first.activateWhenSliderIs, 0.3f, 1e-6f);
    int reached = 0, lost = 0;
    first.onActivate.Add([&] { ++reached; });
    first.onDesactivate.Add([&] { ++lost; });
    engine::ui::Slider& slider = *t.gui->scoreSlider;
    // With a maximum of 100 the star's threshold of 0.3 is reached at a slider value of 30.
    slider.maxValue = 100.0f;
    // Only crossings raise events. 29 is below, 30 reaches the star, 45 changes nothing, 29.9
    // loses it and 30 reaches it again: two activations and one loss. The threshold itself counts
    // as reached.
    for (float value : {29.0f, 30.0f, 45.0f, 29.9f, 30.0f}) {
        slider.SetValue(value, false);
        first.CalcSlider();
    }
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(first.IsSliderGreater);
    // A threshold set on the marker stays as it is.
    first.activateWhenSliderIs = 0.5f;
    // 45 of 100 is 0.45, below the new 0.5. Had the threshold been worked out again from the
    // marker's place it would be 0.3, and the star would still count as reached.
    slider.SetValue(45.0f, false);
    EXPECT_FALSE(first.CalcSlider());
    // A marker off screen still changes its state, without a zoom.
    first.gameObject().SetActive(false);
    slider.SetValue(60.0f, false);
    EXPECT_TRUE(first.CalcSlider());
    // The state changed to reached, but no scale animation was started on the inactive object.
    EXPECT_FALSE(first.IsLerpingScale.IsRunning());
}

TEST(PlayerBars, IconsFollowTheGroupsAndThePots) {
    HudMatch t;
    ProfileUI& mine = *t.gui->playerBar;
    ProfileUI& theirs = *t.gui->enemyBar;
    // Standard: eight icons a side, hidden until the groups are given.
    int enabled = 0, visible = 0;
    // Two things are counted apart: ballRoot being active means the place exists in the bar,
    // IsVisible means a ball is shown in it.
    for (BallUI* icon : mine.BallsUI()) {
        enabled += icon->ballRoot->activeSelf() ? 1 : 0;
        visible += icon->IsVisible ? 1 : 0;
    }
    EXPECT_EQ(enabled, 8);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(mine.ballsCount->text, "0/8");

    // The table is marked as no longer open before the type is given. Stripes for the player then
    // give 9 to 15 to this bar and 1 to 7 to the other.
    t.referee->TableIsOpened = false;
    t.referee->SetBallType(BallType::Stripe);
    std::vector<int> ids;
    for (BallUI* icon : theirs.BallsUI())
        if (icon->IsVisible) ids.push_back(icon->ID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ids.clear();
    for (BallUI* icon : mine.BallsUI())
        if (icon->IsVisible) ids.push_back(icon->ID);
    EXPECT_EQ(ids, (std::vector<int>{9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(mine.BallsUI()[0]->stripe->activeSelf());

    // Hiding goes to the first visible icon of that ball only once.
    mine.HideBall(t.ball(9));
    // The repeated call must not fall through to the next visible icon. If it did, ball 10 would
    // disappear, which the check on the second icon catches.
    mine.HideBall(t.ball(9));
    EXPECT_FALSE(mine.BallsUI()[0]->IsVisible);
    EXPECT_TRUE(mine.BallsUI()[1]->IsVisible);
    // A ball back on the table shows again.
    t.gui->RefreshTurn();
    EXPECT_TRUE(mine.BallsUI()[0]->IsVisible);
    // An icon never filled keeps -1 and matches nothing.
    EXPECT_EQ(mine.BallsUI()[7]->ID, -1);
}

// The side on turn has its dark image at full alpha 1, the other side at the bar's own alpha
// field. Changing the turn has to swap both bars, not just one.
TEST(PlayerBars, TheDarkBarIsTheSideNotOnTurn) {
    HudMatch t;
    const auto alphaOf = [](ProfileUI& bar) { return bar.darkImages.front()->color.a; };
    EXPECT_FLOAT_EQ(alphaOf(*t.gui->playerBar), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(*t.gui->enemyBar), t.gui->enemyBar->alpha);
    t.referee->TurnChanged(false);
    EXPECT_FLOAT_EQ(alphaOf(*t.gui->playerBar), t.gui->playerBar->alpha);
    EXPECT_FLOAT_EQ(alphaOf(*t.gui->enemyBar), 1.0f);
}

TEST(PlayerBars, SoloCountsAndTheMatchClock) {
    // The holder is set up inside the callback because the bars take the rule, the shot limit and
    // the time limit from it when the match is built.
    HudMatch t([](ServerController& holder) {
        holder.rule = GameRule::Solo;
        holder.maxShots = 10;
        holder.timeLimit = 60.0f;
    });
    ProfileUI& mine = *t.gui->playerBar;
    // Solo has no opponent, so the enemy bar is off and the player's bar carries the whole set of
    // fifteen, visible from the start without groups.
    EXPECT_FALSE(t.gui->enemyBar->gameObject().activeSelf());
    EXPECT_EQ(mine.ballsCount->text, "0/15");
    EXPECT_TRUE(mine.turnRoot->activeSelf());
    EXPECT_EQ(mine.turnCount->text, "10");
    EXPECT_FALSE(mine.turnTimerRoot->activeSelf());
    int visible = 0;
    for (BallUI* icon : mine.BallsUI())
        visible += icon->IsVisible ? 1 : 0;
    EXPECT_EQ(visible, 15);
    t.referee->TotalPlayerTime = 65.0f;
    t.h.StepFrames(1, 0.02);
    EXPECT_EQ(mine.timerCount->text.substr(0, 3), "00:");
    EXPECT_EQ(mine.timerCount->text.front(), '0');
    // 60 - 65.5 is -5.5 s, shown as minutes 00 and seconds -05: the fraction is cut towards zero
    // and the clock runs on past the limit. The half second keeps the result away from a
    // whole-second edge.
    t.referee->TotalPlayerTime = 65.5f;
    // The referee updates before the bar refreshes, so the bar reads the time set just above.
    t.referee->Update();
    mine.RefreshUI();
    EXPECT_EQ(mine.timerCount->text, "00:-05");
}

// The after-win count of a won solo match: the hearts top the score up from where it stood, the
// shots text ends at 0, the clock restarts and the end runs once.
TEST(PlayerBars, TheAfterWinCountAddsTheShotsLeftToTheScore) {
    HudMatch t([](ServerController& holder) {
        holder.rule = GameRule::Solo;
        holder.maxShots = 8;
    });
    ProfileUI& mine = *t.gui->playerBar;
    // Gives the match a score before the count starts. Base is read after three frames, and the
    // final check is against base plus the bonus, so a count that replaced the score would fail.
    t.referee->LerpScore(0.0f, 20.0f, 100.0f);
    t.h.StepFrames(3, 0.02);
    const float base = t.referee->Score();
    int ended = 0, started = 0;
    mine.OnStartCalc.Add([&] { ++started; });
    // Stops the shot clock first, so that finding CalculateShotTime true at the end shows that the
    // count started it again.
    t.referee->PauseCalculatingTime();
    // The second argument says whether the match was won; the callback runs when the count is
    // over.
    ASSERT_TRUE(t.gui->SliderPosAdd([&] { ++ended; }, true));
    ASSERT_TRUE(t.h.RunUntil([&] { return ended > 0; }, 30.0, 0.02));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(mine.turnCount->text, "0");
    EXPECT_FALSE(mine.MovesFromManager);
    EXPECT_TRUE(t.referee->CalculateShotTime);
    // The bonus for 8 shots worked out in one call. The hearts 1, 2, 3, 4, 5, 7, 8 cover 1 + 1 + 1
    // + 1 + 1 + 2 + 1 = 8 shots, so adding heart by heart has to end on the same sum.
    const float all = t.referee->CalcScore(0, 0, 8, true);
    EXPECT_NEAR(t.referee->Score(), base + all, 1e-3f);
}

// With false for the result the shots text stays at 8, as no hearts are counted. The callback must
// still run and the clock still restart, or whatever waits for the end would hang.
TEST(PlayerBars, ALostSoloMatchSkipsTheHeartsButStillEnds) {
    HudMatch lost([](ServerController& holder) {
        holder.rule = GameRule::Solo;
        holder.maxShots = 8;
    });
    int lostEnded = 0;
    ASSERT_TRUE(lost.gui->SliderPosAdd([&] { ++lostEnded; }, false));
    ASSERT_TRUE(lost.h.RunUntil([&] { return lostEnded > 0; }, 5.0, 0.02));
    EXPECT_EQ(lost.gui->playerBar->turnCount->text, "8");
    EXPECT_TRUE(lost.referee->CalculateShotTime);
}

} // namespace

namespace {

// There is one run for each level from the first to the last, so 1 to 3 gives three. A run ends on
// the final fill when that is ahead of its start, otherwise at 1, and later runs start at 0. From
// 0.9 to 0.1 the first run therefore goes to 1; from 0.2 to 0.5 it stops at 0.5.
TEST(WinPanel, TheExperienceBarRunsOncePerLevel) {
    using Korvane::UI::InGame::WinFeedbackUI;
    using Runs = std::vector<std::pair<float, float>>;
    const std::vector<std::tuple<int, float, int, float, Runs>> cases = {
        {1, 0.6f, 2, 0.3f, {{0.6f, 1.0f}, {0.0f, 0.3f}}},
        {1, 0.2f, 2, 0.5f, {{0.2f, 0.5f}, {0.0f, 0.5f}}},
        {3, 0.2f, 3, 0.7f, {{0.2f, 0.7f}}},
        {1, 0.9f, 3, 0.1f, {{0.9f, 1.0f}, {0.0f, 0.1f}, {0.0f, 0.1f}}},
    };
    for (const auto& [fromLevel, from, toLevel, to, runs] : cases)
        EXPECT_EQ(WinFeedbackUI::BarRuns(fromLevel, from, toLevel, to), runs) << fromLevel << "->" << toLevel;
}

} // namespace
