/*
 * Checks how money is shown and how popups wait for it: the bar's count from the old balance to
 * the new, single counters that follow a balance, and popups whose actions are held back while the
 * bar counts. Each test changes the shared profile, tells the bar or popup about it and then steps
 * frames, since counts, delays and time-outs move only with frame time. PopupManTest hands its own
 * bar to the popup manager, which is what ties the two together.
 */
#include "PopupTestKit.h"

#include "data/GameMath.h"
#include "engine/core/SceneManager.h"
#include "ingame_ui/CurrencyGUI.h"
#include "ingame_ui/CurrencyUI.h"
#include "ingame_ui/PopupMan.h"

#include <gtest/gtest.h>

using namespace popuptest;
using Korvane::UI::CurrencyCore::CurrencyUI;

namespace {

// Makes a bar with two labels in the order the index argument of UpdateGoldGUI expects: 0 is gold
// and 1 is gems. The labels have to be in the list before the first update, which fills them from
// the profile.
CurrencyGUI* MakeBar() {
    auto* bar = engine::GameObject::Create("Bar")->AddComponent<CurrencyGUI>();
    for (const char* name : {"Gold", "Gems"})
        bar->m_currencyLabels.push_back(
            engine::GameObject::Create(name, &bar->transform())->AddComponent<engine::ui::Text>());
    bar->UpdateGoldGUI();
    return bar;
}

} // namespace

TEST_F(PopupTest, GoldBarCountsDownThenWaitsItsDelay) {
    profile().SetCurrency(::Currency::Gold, 250);
    CurrencyGUI* bar = MakeBar();
    Step(1);
    ASSERT_EQ(bar->m_currencyLabels[0]->text, "250");
    ASSERT_TRUE(profile().ChargeCurrency(::Currency::Gold, 10, false, ""));
    int finished = 0;
    // The charge leaves 240 in the profile while the label still reads 250. The count takes 0.84
    // seconds and the bar then stays busy for another 0.5 before it runs the action.
    bar->UpdateGoldGUI(0, 0.84f, 0.5f, [&] { ++finished; });
    std::vector<int> shown;
    // The run should take about 80 frames. The limit of 200 makes a bar that never finishes fail
    // the test and not hang it.
    for (int f = 0; f < 200 && bar->inAnimamtion(); ++f) {
        shown.push_back(std::stoi(bar->m_currencyLabels[0]->text));
        // The action may not run while the bar still says it is busy, the after-delay included.
        EXPECT_EQ(finished, 0);
        Step(1);
    }
    EXPECT_FALSE(bar->inAnimamtion());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(bar->m_currencyLabels[0]->text, "240");
    // Sorted when read backward means it never rises when read forward. Equal neighbours are
    // allowed, as the label keeps its text through the delay.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "the count only falls";
    // At sixty frames a second, 1.34 seconds is 80.4 frames. Two frames of slack leave 78.4, cut
    // to 78.
    EXPECT_GE(shown.size(), static_cast<size_t>((0.84 + 0.5) * 60) - 2) << "busy through the after-delay";

    // Duration 0: both labels at once and no action.
    profile().SetCurrency(::Currency::Gem, 9);
    bar->UpdateGoldGUI(1, 0.0f, 0.0f, [&] { ++finished; });
    EXPECT_EQ(bar->m_currencyLabels[1]->text, "9");
    // Still 1 from the count above: an update with no duration must not run the action it was
    // given.
    EXPECT_EQ(finished, 1);
}

TEST_F(PopupTest, CounterRoundsHalfwayValuesToEven) {
    // Quarter-second frames land the count on exact halves: 0.5 shows 0, 2.5 shows 2, 3.5 shows 4.
    struct Case {
        int from, to;
        std::vector<const char*> frames; // shown at the call, then after each frame
    };
    // The call itself already takes the first quarter step. From 5 to 3 the count goes 4.5, 4,
    // 3.5, 3 and shows 4, 4, 4, 3; rounding halves up would show 5 first. From 3 to 4 it goes
    // 3.25, 3.5, 3.75, 4 and shows 3, 4, 4, 4, which rounding halves down would miss.
    const std::vector<Case> cases = {{0, 1, {"0", "0", "1", "1"}},
                                     {2, 3, {"2", "2", "3", "3"}},
                                     {3, 4, {"3", "4", "4", "4"}},
                                     {5, 3, {"4", "4", "4", "3"}}};
    CurrencyGUI* bar = MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // The count starts from the number in the label, so the starting value is written there
        // while the profile already holds the target.
        bar->m_currencyLabels[0]->SetText(std::to_string(c.from));
        profile().SetCurrency(::Currency::Gold, c.to);
        // Makes the latest frame a quarter second long before the call, because the step taken
        // inside the call goes by that length.
        h.StepFrames(1, 0.25);
        bar->UpdateGoldGUI(0, 1.0f);
        for (const char* shown : c.frames) {
            EXPECT_EQ(bar->m_currencyLabels[0]->text, shown);
            h.StepFrames(1, 0.25);
        }
        // Lets the bar come to rest, so that the next case does not start inside a running count.
        h.StepFrames(2, 0.25);
        EXPECT_FALSE(bar->inAnimamtion());
    }
}

TEST_F(PopupTest, CountersFollowTheirBalance) {
    struct Case {
        CurrencyUI::Currency currency;
        ::Currency balance;
    };
    for (const Case& c :
         {Case{CurrencyUI::Currency::Bets, ::Currency::Gold}, Case{CurrencyUI::Currency::Bills, ::Currency::Gem}}) {
        engine::GameObject* go = engine::GameObject::Create("Counter");
        // The counter is kept inactive while its label and currency are set, so both are in place
        // when it is switched on and fills its text.
        go->SetActive(false);
        auto* counter = go->AddComponent<CurrencyUI>();
        counter->text = go->AddComponent<engine::ui::Text>();
        counter->currency = c.currency;
        go->SetActive(true);
        EXPECT_EQ(counter->text->text, std::to_string(profile().GetCurrency(c.balance)));
        // No frame is stepped before the next check, so the counter has to react to the balance
        // change itself and not poll for it.
        profile().AddCurrency(c.balance, 7, false, false, "", false);
        EXPECT_EQ(counter->text->text, std::to_string(profile().GetCurrency(c.balance)));
    }
}

TEST_F(PopupTest, CounterShowThenHideWithinTheDelayOnlyHides) {
    engine::GameObject* go = engine::GameObject::Create("Counter");
    auto* counter = go->AddComponent<CurrencyUI>();
    counter->hideDelay = 0.5f;
    go->SetActive(false);
    engine::GameObject* host = engine::GameObject::Create("Host");
    go->transform().SetParent(&host->transform());
    go->SetActive(true);
    counter->Show();
    Step(10);
    // Hide comes 10 frames after Show, inside the half-second delay of about 30 frames. The 60
    // frames that follow outlast the delay whether it is counted from Show or from Hide, so
    // nothing still pending can change the result later.
    counter->Hide();
    Step(60);
    EXPECT_FALSE(go->activeSelf());
}

class PopupManTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        man = PopupMan::Create();
        bar = MakeBar();
        man->m_currencyGUI = bar;
        Step(1);
    }
    PopupMan* man = nullptr;
    CurrencyGUI* bar = nullptr;
};

TEST_F(PopupManTest, ActionsWaitForTheGoldBar) {
    int fired = 0;
    man->ShowMessage("T", "text", "OK", [&] { ++fired; });
    EXPECT_EQ(man->type(), PopupType::Message);
    profile().AddCurrency(::Currency::Gold, 50, false, false, "", false);
    // Starts a count of about 50 frames. The first Action1 falls inside it and must neither fire
    // nor close the popup; after 60 frames the same call does both.
    bar->UpdateGoldGUI(0, 0.84f);
    man->Action1();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(man->inScreen()) << "a tap during the count-up keeps the popup";
    Step(60);
    man->Action1();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(man->inScreen());
    EXPECT_EQ(man->type(), PopupType::None) << "hidden reads None";
    EXPECT_EQ(man->m_type, PopupType::None);
}

TEST_F(PopupManTest, WaitTimeOuts) {
    int timedOut = 0;
    float last = 0.0f;
    man->ShowWaitTimer(
        "Waiting", 1.0f, [&] { ++timedOut; }, [&](float p) { last = p; });
    Step(30);
    // 30 of 60 frames have passed, so the fill and the reported progress both stand near one half.
    EXPECT_NEAR(man->m_timerFill->fillAmount, 0.5f, 0.05f);
    EXPECT_NEAR(last, 0.5f, 0.05f);
    // Brings the total to 70 frames, past the one-second limit. The action must have run once and
    // not again on the frames after it.
    Step(40);
    EXPECT_EQ(timedOut, 1);

    man->ShowWait("Waiting", 1.0f, [&] { ++timedOut; });
    Step(30);
    man->Hide();
    // Takes the second wait well beyond its second, so a timer that outlived Hide would raise the
    // count to 2.
    Step(60);
    EXPECT_EQ(timedOut, 1) << "a hidden wait never times out";

    // Set by hand to show that a wait with no delay neither clears the flag nor starts a timer.
    man->m_timeout = true;
    man->ShowWait("No time-out", 0.0f, [&] { ++timedOut; });
    EXPECT_TRUE(man->m_timeout) << "a zero delay leaves the flag alone";
    Step(60);
    EXPECT_EQ(timedOut, 1);
}

TEST_F(PopupManTest, CareerPackChargesOrOffersTheCoinPacksOnce) {
    auto& scenes = engine::Engine::Current().scenes();
    scenes.Register("Game", [](engine::Scene&) {});
    // The offer opens only while a scene named "Game" is active, so without this line
    // ShowOutOfTimeTurns would show nothing.
    scenes.SetActiveScene(scenes.LoadScene("Game", engine::LoadSceneMode::Additive));
    int fails = 0, purchased = 0;
    profile().OnCurrencyFail.Add([&](::Currency, int32_t) { ++fails; });
    man->ShowOutOfTimeTurns(true, [&] { ++purchased; }, {});
    ASSERT_EQ(man->type(), PopupType::OutOfTurnsTime);
    EXPECT_EQ(man->activeElement()->labels[2]->text, "Get 5 shots");
    EXPECT_EQ(man->activeElement()->labels[3]->text, "for 400");

    // One short of the price of 400. The purchase has to take nothing, raise no currency failure
    // and lead to the coin packs.
    profile().SetCurrency(::Currency::Gold, 399);
    man->GetCareerPack();
    EXPECT_EQ(man->type(), PopupType::IAPCoins);
    EXPECT_EQ(fails, 0) << "one popup for a short balance: the coin packs, not a second store prompt";
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), 399);

    profile().SetCurrency(::Currency::Gold, 1000);
    man->Action2(); // back from the coin packs: the offer again, with its purchase
    EXPECT_EQ(man->type(), PopupType::OutOfTurnsTime);
    // 1000 less 400 leaves 600, taken before any frame runs. The purchase action and the closing
    // of the popup come only once the bar has counted down, hence the 60 frames.
    man->GetCareerPack();
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), 600);
    Step(60);
    EXPECT_EQ(purchased, 1) << "after the gold bar's count";
    EXPECT_FALSE(man->inScreen());
}

TEST_F(PopupManTest, OutOfTurnsOnlyInTheMatchScene) {
    // The same call as in the career pack test, but with no "Game" scene loaded, so the popup must
    // stay off the screen.
    man->ShowOutOfTimeTurns(true, {}, {});
    EXPECT_FALSE(man->inScreen());
}

TEST_F(PopupManTest, LevelUpPaysGemsAndHidesAfterItsDelay) {
    const int gems = profile().GetCurrency(::Currency::Gem);
    man->ShowLevelUp(3, 1.0f);
    // The gems are paid as the popup opens, before any frame, and the label must show the same
    // amount.
    EXPECT_EQ(profile().GetCurrency(::Currency::Gem), gems + GameMath::LevelUpReward(3));
    EXPECT_EQ(man->activeElement()->labels[1]->text, std::to_string(GameMath::LevelUpReward(3)));
    // 70 frames is a little more than the one-second delay after which the popup closes by itself.
    Step(70);
    EXPECT_FALSE(man->inScreen());
}
