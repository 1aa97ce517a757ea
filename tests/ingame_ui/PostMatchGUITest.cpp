// The older results screen: what its results routine leaves on screen for each kind of match,
// its count-ups, the level bar's level-ups, and its picture.
#include "../data/EconomyFixture.h"
#include "HudMatch.h"
#include "support/ScreenPixels.h"

#include "boot/Consts.h"
#include "data/GameMath.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/GameValues.h"
#include "foundation/framework/TweenScaleU.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupMan.h"
#include "ingame_ui/PostMatchGUI.h"

#include <gtest/gtest.h>

namespace {

using F = Korvane::UI::Popup::PopupFrame;

// Fixture for the tests below. Open builds a match and the results screen over it, and Run plays
// the results routine to its end. A test that needs a moment in between calls Show and steps the
// frames itself. gui is a borrowed pointer and stays null until Open has run.
class OlderResults : public economytest::EconomyTest {
protected:
    // adsType is a global that one parameter row changes, so it is put back here for the tests
    // that follow. The table was built on the harness h, so it goes before the base fixture tears
    // down.
    void TearDown() override {
        Consts::adsType = AdsType::On;
        table.reset();
        EconomyTest::TearDown();
    }
    // The holder gets its match, level, prize and names before Build, so the screen finds them in
    // place. A careerLevel of -1 gives a classic match and 3 a career one. The ASSERT leaves this
    // helper but not the calling test.
    void Open(int careerLevel, int prize = 40) {
        details = MatchDetails(0, 1.0f, prize, 7, GameRule::Standard, 3, "cue_starter", 20);
        reward = MatchReward(10, 150, nullptr, nullptr);
        table = std::make_unique<hudtest::HudMatch>(h, [&, prize](ServerController& holder) {
            holder.SetMatch(details, reward);
            holder.careerLevel = careerLevel;
            holder.prize = prize;
            holder.otherLevel = 12;
            holder.myName = "Ana";
        });
        gui = PostMatchGUI::Build();
        ASSERT_NE(gui, nullptr);
    }
    // Steps at most 1000 frames of 1/60 s, about 16.7 seconds, so a stuck routine cannot hang the
    // run. Reaching the cap raises no failure here, which is why callers check finished()
    // themselves.
    void Run(bool winner) {
        gui->Show(winner);
        gui->StartRoutine(gui->PostMatchRoutine(winner));
        for (int i = 0; i < 1000 && !gui->finished(); ++i)
            h.StepFrames(1, 1.0 / 60.0);
        // Another half second, so that whatever still moves after the routine can settle before
        // visibility is read.
        h.StepFrames(30, 1.0 / 60.0);
    }
    // Asks for activeInHierarchy, so a button under a hidden parent counts as hidden too, and so
    // does a null pointer.
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    // The video button is reached as the parent of its label, so the label has to stay a direct
    // child of the button.
    bool VideoShown() {
        return Shown(gui->m_rewardVideoLabel->transform().parent()->gameObject().GetComponent<engine::ui::Button>());
    }

    MatchDetails details;
    MatchReward reward;
    std::unique_ptr<hudtest::HudMatch> table;
    PostMatchGUI* gui = nullptr;
};

// One kind of match with the buttons expected after it. level, won and ads are the inputs, the
// five flags are the expected visibility, and label is the expected localization key, empty when
// no video is offered.
struct Rule {
    const char* name;
    int level;
    bool won;
    bool ads;
    bool next, rematch, menu, video, otherCantPlay;
    const char* label; // "A" for the win's offer
};

class ResultButtons : public OlderResults, public ::testing::WithParamInterface<Rule> {};

TEST_P(ResultButtons, FollowTheKindOfMatchAndItsResult) {
    const Rule& r = GetParam();
    if (!r.ads) Consts::adsType = AdsType::None;
    // Far more than the prize of 40, so gold cannot hide the rematch button and the rule alone
    // decides.
    profile().SetCurrency(::Currency::Gold, 1000);
    Open(r.level);
    Run(r.won);
    ASSERT_TRUE(gui->finished());
    EXPECT_EQ(Shown(gui->m_nextLevelButton.Get()), r.next);
    EXPECT_EQ(Shown(gui->m_rematchButton.Get()), r.rematch);
    EXPECT_EQ(Shown(gui->m_menuButton.Get()), r.menu);
    EXPECT_EQ(VideoShown(), r.video);
    EXPECT_EQ(Shown(gui->m_playAgainTween[2].Get()), r.otherCantPlay);
    EXPECT_FALSE(Shown(gui->m_gotoMPButton.Get()));
    std::string want = r.label;
    // The win's offer depends on the amounts: if the extra gold reaches the prize the key is the
    // double one, otherwise the extra one. The 40 must match the default prize of Open, or the two
    // sides would compare different matches.
    if (want == "A") {
        const bool computer = true;
        want = GameMath::MatchExtraOrRecover(40, true, computer) >= GameMath::MatchPrize(40, computer)
                   ? "POP_DOUBLEVIDEO"
                   : "POP_EXTRAVIDEO";
    }
    EXPECT_EQ(gui->RewardLabelKey(), want);
    EXPECT_EQ(gui->m_playerName->text, "Ana");
    // Built from the otherLevel of 12 set in Open, through the same rank key and language table,
    // so the check holds in any language.
    EXPECT_EQ(gui->m_opponentRank->text,
              engine::ui::Localization::Current().Get(Profile::RankKey(GameMath::GetRank(12))));
}

// The classic rows show neither next nor rematch. In career a win offers the next level and a loss
// the rematch. The last row repeats CareerWon without ads and loses just the video. The lambda
// makes each row's name part of the test name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultButtons,
    ::testing::Values(Rule{"ClassicWon", -1, true, true, false, false, true, true, true, "A"},
                      Rule{"ClassicLost", -1, false, true, false, false, true, true, true, "POP_RECOVERVIDEO"},
                      Rule{"CareerWon", 3, true, true, true, false, true, true, false, "A"},
                      Rule{"CareerLost", 3, false, true, false, true, true, true, false, "POP_RECOVERVIDEO"},
                      Rule{"CareerWonNoAds", 3, true, false, true, false, true, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One gold short of the prize, after a lost career match, which would otherwise offer the rematch
// as the CareerLost row shows.
TEST_F(OlderResults, TheRematchHidesWithLessGoldThanThePrizeAndASecondShowDoesNothing) {
    profile().SetCurrency(::Currency::Gold, 39);
    Open(3, 40);
    Run(false);
    EXPECT_FALSE(Shown(gui->m_rematchButton.Get()));
    // A marker text: a second Show that did its work again would write "Ana" over it.
    gui->m_playerName->text = "changed";
    gui->Show(true);
    EXPECT_EQ(gui->m_playerName->text, "changed");
    EXPECT_TRUE(gui->finished()) << "the second show left the screen alone";
}

// 0.84f is exactly twice 0.42f, so the first three cases sit at the halfway point: 2.5 shows 2,
// 3.5 shows 4, and 250 down to 240 shows 245. A time past the end stays on the target, and a
// duration of zero gives the target at once.
TEST_F(OlderResults, CountUpsRoundHalvesToEvenAndEndOnTheTarget) {
    struct Case {
        int start, target;
        float t, duration;
        int shown;
    };
    for (const Case& c : {Case{0, 5, 0.42f, 0.84f, 2}, Case{0, 7, 0.42f, 0.84f, 4}, Case{250, 240, 0.42f, 0.84f, 245},
                          Case{0, 100, 2.0f, 0.84f, 100}, Case{3, 9, 0.0f, 0.0f, 9}})
        EXPECT_EQ(PostMatchGUI::CountAt(c.start, c.target, c.t, c.duration), c.shown)
            << c.start << "->" << c.target << " at " << c.t;
}

TEST_F(OlderResults, TwoLevelsGainedShowTwoLevelUpsLowerLevelFirst) {
    Open(3);
    PopupMan* popups = PopupMan::Create();
    profile().SetCurrency(::Currency::Gem, 0);
    const int level = profile().level();
    gui->Show(true);
    std::vector<std::string> levels;
    int popupsSeen = 0;
    bool wasShown = false;
    bool done = false;
    // The screen and the flag are passed as parameters because a coroutine copies those into its
    // frame. Captures would live in the temporary lambda, which is gone after this statement while
    // the routine still runs.
    gui->StartRoutine([](PostMatchGUI* g, bool* end) -> engine::Routine {
        co_await g->ExpAnimationRoutine(0.5f, 2, 0.2f);
        *end = true;
    }(gui, &done));
    for (int i = 0; i < 2000 && !done; ++i) {
        h.StepFrames(1, 1.0 / 60.0);
        const std::string shown = gui->m_levelNumber->text;
        // Records changes only. The label starts on the profile's level, drops to one below it for
        // the first level-up, and returns to it for the second.
        if (levels.empty() || levels.back() != shown) levels.push_back(shown);
        const bool up = popups->type() == PopupType::LevelUp;
        // Counts the moment a level-up popup appears, not each frame it stays, so two popups need
        // at least one frame between them to count as two.
        if (up && !wasShown) ++popupsSeen;
        wasShown = up;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(popupsSeen, 2);
    const std::vector<std::string> want = {std::to_string(level), std::to_string(level - 1), std::to_string(level)};
    EXPECT_EQ(levels, want);
    EXPECT_GT(profile().GetCurrency(::Currency::Gem), 0) << "each level-up pays its gems";
}

TEST_F(OlderResults, AWatchedVideoPaysItsGoldOnceAndARematchChargesThePrizeAndReloads) {
    profile().SetCurrency(::Currency::Gold, 500);
    Open(3, 40);
    PopupMan* popups = PopupMan::Create();
    Run(true);
    ASSERT_TRUE(VideoShown());
    gui->GiveVideoReward(false);
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), 500) << "a video closed early pays nothing";
    EXPECT_TRUE(VideoShown());
    gui->GiveVideoReward(true);
    h.StepFrames(60, 1.0 / 60.0);
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), 500 + PostMatchGUI::VIDEO_REWARD);
    EXPECT_EQ(gui->m_currencyLabels[0]->text, std::to_string(500 + PostMatchGUI::VIDEO_REWARD));
    EXPECT_FALSE(VideoShown());
    EXPECT_EQ(popups->type(), PopupType::Message);

    std::vector<std::string> loads;
    table->menu->OnLoadLevel.Add([&](Rackline::CustomMenu::MenuController* m) { loads.push_back(m->levelName); });
    // Read beforehand so that the check is on the rise by one, whatever the counter held before.
    const int played = Plimber::Game::GameValues::GetValue("c_mp");
    gui->StartRoutine(gui->PlayAgainRoutine());
    // No frame has passed since the routine started, so its first stretch must already have marked
    // the screen as busy again.
    EXPECT_FALSE(gui->finished());
    for (int i = 0; i < 400 && loads.empty(); ++i)
        h.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), 500 + PostMatchGUI::VIDEO_REWARD - 40);
    EXPECT_EQ(Plimber::Game::GameValues::GetValue("c_mp"), played + 1);
    EXPECT_EQ(gui->m_playerBet->text, "40");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "Game");
}

class OlderResultsScreenshot : public OlderResults {
protected:
    // Without a window GTEST_SKIP leaves SetUp and the test body does not run, but TearDown still
    // does.
    void SetUp() override {
        OlderResults::SetUp();
        render = &h.engine().Service<engine::RenderSystem>();
        if (!render->OpenWindow("results", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        render->presentFrames = false;
    }
    engine::RenderSystem* render = nullptr;
};

TEST_F(OlderResultsScreenshot, PlayersPrizeLevelBarAndButtons) {
    profile().SetCurrency(::Currency::Gold, 1000);
    // Some experience is needed for the level bar to have a length to draw; the ASSERT below stops
    // the test if 30 is not enough.
    profile().AddExp(30);
    ASSERT_GT(profile().expPercent(), 0.05f);
    Open(3);
    // Saves the picture before any colour check, so a failing run still leaves it to look at. It
    // uses EXPECT because ASSERT needs a function that returns void.
    const auto capture = [&](const char* file) {
        testsupport::ScreenPixels px;
        EXPECT_TRUE(render->ReadPixels(px.rgba));
        engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/" + file, px.width, px.height, px.rgba);
        return px;
    };
    // Gives two opposite corners in canvas coordinates. The inset is taken off in the element's
    // own units, before the conversion, and keeps its edges out of the count.
    const auto box = [](const engine::Component& c, float inset) {
        const auto& rt = engine::ui::RectTransform::Of(c.gameObject());
        const auto& r = rt.rect();
        return std::pair{rt.LocalToCanvas(engine::Vec2(r.x + inset, r.y + inset)),
                         rt.LocalToCanvas(engine::Vec2(r.x + r.width - inset, r.y + r.height - inset))};
    };
    gui->Show(true);
    gui->StartRoutine(gui->PostMatchRoutine(true));
    // Ten frames a second: the picture is what matters here, not the motion.
    h.StepFrames(42, 0.1);
    // 42 frames of 0.1 s put this picture 4.2 seconds into the routine, while the bar is on
    // screen. Its corners are kept, since the same area is checked again once the bar has gone.
    const testsupport::ScreenPixels mid = capture("older_results_level.png");
    const auto [blo, bhi] = box(*gui->m_levelFill, 2);
    EXPECT_GT(mid.Share(blo, bhi, testsupport::NearColor(F::POSITIVE, 0.12f)), 0.02f) << "the level bar fills";
    for (int i = 0; i < 200 && !gui->finished(); ++i)
        h.StepFrames(1, 0.1);
    h.StepFrames(6, 0.1);
    const testsupport::ScreenPixels px = capture("older_results.png");
    const auto white = [](const engine::Color& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; };
    const auto [nlo, nhi] = box(*gui->m_playerName, 0);
    EXPECT_GT(px.Share(nlo, nhi, white), 0.02f) << "the player's name";
    const auto [plo, phi] = box(*gui->m_prize, 0);
    EXPECT_GT(px.Share(plo, phi, testsupport::NearColor(F::GOLD, 0.12f)), 0.05f) << "the prize in gold";
    EXPECT_LT(px.Share(blo, bhi, testsupport::NearColor(F::POSITIVE, 0.12f)), 0.01f) << "the level bar has gone";
    const auto [xlo, xhi] = box(*gui->m_nextLevelButton, 10);
    EXPECT_GT(px.Share(xlo, xhi, testsupport::NearColor(F::PRIMARY, 0.1f)), 0.4f) << "the next-level button";
    const auto [vlo, vhi] =
        box(*gui->m_rewardVideoLabel->transform().parent()->gameObject().GetComponent<engine::ui::Image>(), 10);
    EXPECT_GT(px.Share(vlo, vhi, testsupport::NearColor(F::POSITIVE, 0.1f)), 0.4f) << "the video button";
}

} // namespace
