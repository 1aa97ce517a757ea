/*
 * Plays a match to its end and checks what follows: which popup appears, what its buttons cost and
 * where they lead. Open builds the table for a level and stake, End forces the result through the
 * referee, and Shown returns the popup on top; calling a button's Callback drives the flow on, and
 * loads records the level loads that result. Offers, reviews and interstitials are decided by
 * static hooks on PostMatchFlow, which tests fill after Open and before End and which TearDown
 * clears. Loops that open a table drop it at the end of each round, before the next one is built.
 */
#include "../data/EconomyFixture.h"
#include "HudMatch.h"
#include "PopupTestKit.h"

#include "data/MatchCardData.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/PostMatchFlow.h"
#include "match/BundleShopData.h"
#include "services/AppReview.h"
#include "services/LocalAdNetwork.h"
#include "table/BallManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using hudtest::HudMatch;
using Korvane::UI::Popup::CurrencyButtonData;
using Korvane::UI::Popup::PopupData;
using Korvane::UI::Popup::PopupSystem;

namespace {

std::string Text(const char* key) {
    return engine::ui::Localization::Current().Get(key);
}

class PostMatch : public economytest::EconomyTest {
protected:
    static constexpr int CARDS = 3;
    // Gives 50, 60 and 70 for the three cards. Card index n belongs to level n + 1, so
    // CardStake(level) is the stake of the level after it.
    static int CardStake(int index) { return 50 + 10 * index; }

    void SetUp() override {
        EconomyTest::SetUp();
        for (int i = 0; i < CARDS; ++i) {
            MatchDetails details(0, 1.0f, CardStake(i), 7, GameRule::Standard, 3, "cue_starter", 20);
            catalogue.m_carreerMatchData.push_back(std::make_shared<MatchCardData>(
                "Level", MatchCardData::MatchCardDetails{}, details, MatchReward(10, 100 + i, nullptr, nullptr)));
        }
        PostMatchFlow::OfferCheck = nullptr;
    }
    // The table goes first, while the hooks and the fixture around it still exist. The hooks are
    // static and some tests bind them to locals by reference, so one left set would let a later
    // test reach variables that are gone.
    void TearDown() override {
        table.reset();
        PostMatchFlow::OfferCheck = nullptr;
        PostMatchFlow::Menu = {};
        PostMatchFlow::ReviewCheck = nullptr;
        PostMatchFlow::ReviewShow = nullptr;
        PostMatchFlow::ReviewFirstStage = nullptr;
        PostMatchFlow::Interstitial = nullptr;
        EconomyTest::TearDown();
    }
    // A career level (or a match outside the career, below 0) at its card's stake.
    void Open(int careerLevel, int stake = 80) {
        // The default stake of 80 differs from the card stakes of 50, 60 and 70, so a test can
        // tell this match's own stake from the next level's.
        details = MatchDetails(0, 1.0f, stake, 7, GameRule::Standard, 3, "cue_starter", 20);
        reward = MatchReward(10, 150, nullptr, nullptr);
        table = std::make_unique<HudMatch>(h, [&](ServerController& holder) {
            holder.SetMatch(details, reward);
            holder.careerLevel = careerLevel;
        });
        ASSERT_NE(table->gui, nullptr);
        ASSERT_NE(PopupSystem::Instance(), nullptr);
        // A load by name is kept as that name, such as GameStart for the menu, and a load by
        // number as text like "level 2". Counting the entries shows whether a button started
        // exactly one load.
        table->menu->OnLoadLevel.Add([this](Rackline::CustomMenu::MenuController* m) {
            loads.push_back(m->levelName.empty() ? "level " + std::to_string(m->levelNumber) : m->levelName);
        });
    }
    // The referee's own end of the match, decided either way.
    void End(bool won) {
        (won ? table->referee->ForceWin : table->referee->ForceLose) = true;
        table->referee->ActivateMenuButtons(true, true);
        h.StepFrames(2, 0.02);
    }
    // EXPECT does not leave the function, so an empty history yields a static blank popup instead
    // of a broken reference. The result is the entry on top at the time of the call; call again
    // after a button has put up another popup.
    PopupData& Shown() {
        auto& history = PopupSystem::Instance()->HistoryData();
        EXPECT_FALSE(history.empty());
        static PopupData none("", "", nullptr, nullptr, nullptr, nullptr);
        return history.empty() ? none : *history.back();
    }
    // -1 means that the button is missing or carries no price, while 0 is a real price that is
    // free.
    int Price(const PopupData& popup) {
        const auto* priced = dynamic_cast<const CurrencyButtonData*>(popup.PositiveButton.get());
        return priced ? priced->Value : -1;
    }

    MatchDetails details;
    MatchReward reward;
    std::unique_ptr<HudMatch> table;
    std::vector<std::string> loads;
};

TEST(PostMatchRetry, TheFreeLevelsEndAtTheirNumberAndMatchesOutsideTheCareerAreFree) {
    struct Case {
        int level, freeLevels, stake, cost;
    };
    // The cost is 0 as long as the level is not above the number of free levels. With five free,
    // level 5 costs nothing and level 6 the stake of 80; with none free, level 1 pays and level 0
    // does not. The -1 of a match outside the career falls under the same limit.
    for (const Case& c : {Case{5, 5, 80, 0}, Case{6, 5, 80, 80}, Case{1, 5, 80, 0}, Case{-1, 5, 80, 0},
                          Case{1, 0, 80, 80}, Case{0, 0, 80, 0}})
        EXPECT_EQ(PostMatchFlow::RetryCostFor(c.level, c.freeLevels, c.stake), c.cost)
            << c.level << " " << c.freeLevels;
}

// The won level: its popup, the next level started at the next card's stake, the booking once.
TEST_F(PostMatch, AWonCareerLevelShowsLevelCompleteAndNextStartsTheFollowingLevelBookedOnce) {
    Open(1);
    profile().SetCurrency(Currency::Gold, 1000);
    End(true);
    EXPECT_TRUE(table->gui->InPostMatch);
    EXPECT_TRUE(table->holder->LastGameWinner);
    PopupData& popup = Shown();
    EXPECT_EQ(popup.Title, Text("LEVEL_COMPLETE"));
    EXPECT_EQ(popup.Description, Text("POP_REWARD") + "150");
    ASSERT_TRUE(popup.NegativeButton);
    EXPECT_EQ(popup.NegativeButton->Text, Text("GENERIC_MAINMENU"));
    ASSERT_TRUE(popup.PositiveButton);
    EXPECT_EQ(popup.PositiveButton->Text, Text("GENERIC_NEXT"));
    EXPECT_EQ(Price(popup), CardStake(1));
    // Read after End, so whatever the win itself paid is already in it and the difference below is
    // the next level's stake alone, CardStake(1) = 60.
    const int gold = profile().GetCurrency(Currency::Gold);
    EXPECT_EQ(profile().careerLevelsComplete(), 1);

    popup.PositiveButton->Callback();
    EXPECT_EQ(table->holder->careerLevel, 2);
    EXPECT_EQ(table->holder->Details->Cost(), CardStake(1));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), gold - CardStake(1));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads.back(), "GameStart");
    h.StepFrames(20, 0.02);
    EXPECT_FALSE(PopupSystem::IsVisible());

    // After the restart the level count and the gold must be as before: the win and the charge
    // were stored, and neither was booked a second time.
    table.reset();
    Restart();
    EXPECT_EQ(profile().careerLevelsComplete(), 1);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), gold - CardStake(1));
}

// Only a level with a card after it, on a formation that leads on, offers the next level.
TEST_F(PostMatch, NextIsOfferedOnlyWithAFollowingCardElseItGoesToTheMenu) {
    struct Case {
        int level;
        bool leadsOn;
        bool next;
    };
    // With three cards, level 2 still has the card of level 3 after it, while level 3 has none and
    // -1 lies outside the career. Level 1 on a formation that does not lead on has a following
    // card but still gets no next level.
    for (const Case& c : {Case{1, true, true}, Case{CARDS - 1, true, true}, Case{CARDS, true, false},
                          Case{1, false, false}, Case{-1, true, false}}) {
        loads.clear();
        Open(c.level);
        table->cue->ballManager->goToNextLevel = c.leadsOn;
        End(true);
        PopupData& popup = Shown();
        EXPECT_EQ(popup.Title, Text("LEVEL_COMPLETE")) << c.level;
        // Without a next level the popup has one button, still captioned Next but unpriced, and it
        // leads to the menu. With a next level the negative button is the way to the menu, so both
        // branches end in GameStart.
        EXPECT_EQ(popup.NegativeButton != nullptr, c.next) << c.level;
        ASSERT_TRUE(popup.PositiveButton);
        EXPECT_EQ(popup.PositiveButton->Text, Text("GENERIC_NEXT"));
        if (c.next) {
            EXPECT_EQ(Price(popup), CardStake(c.level));
            popup.NegativeButton->Callback();
        } else {
            EXPECT_EQ(Price(popup), -1) << "unpriced on the way to the menu";
            popup.PositiveButton->Callback();
        }
        ASSERT_EQ(loads.size(), 1u) << c.level;
        EXPECT_EQ(loads.back(), "GameStart") << c.level;
        table.reset();
    }
}

// The lost level: free up to the free levels, the stake after; the exact balance pays, one short asks
// for the store, and only a pack that covers the retry starts it.
TEST_F(PostMatch, ALostCareerLevelOffersTheRetryAtItsPriceAndTheStoreWhenTheGoldIsShort) {
    struct Case {
        int level;
        int gold;
        int cost;
        bool replays;
    };
    // Level 5 is still free. At level 6 a balance of 80 pays exactly and ends at 0, while 79 is
    // one short and the retry does not start. The match outside the career needs no gold.
    for (const Case& c : {Case{5, 0, 0, true}, Case{6, 80, 80, true}, Case{6, 79, 80, false}, Case{-1, 0, 0, true}}) {
        loads.clear();
        Open(c.level, 80);
        profile().SetCurrency(Currency::Gold, c.gold);
        End(false);
        EXPECT_FALSE(table->holder->LastGameWinner);
        PopupData& popup = Shown();
        EXPECT_EQ(popup.Title, Text("LEVEL_FAILED"));
        EXPECT_EQ(popup.Description, Text("LEVEL_TRY_AGAIN"));
        ASSERT_TRUE(popup.NegativeButton);
        EXPECT_EQ(popup.NegativeButton->Text, Text("GENERIC_CANCEL"));
        EXPECT_EQ(Price(popup), c.cost) << c.level;
        popup.PositiveButton->Callback();
        if (c.replays) {
            ASSERT_EQ(loads.size(), 1u) << c.level;
            EXPECT_EQ(profile().GetCurrency(Currency::Gold), c.gold - c.cost);
            EXPECT_EQ(table->holder->careerLevel, c.level);
            table.reset();
            continue;
        }
        PopupData& shortOfGold = Shown();
        EXPECT_EQ(shortOfGold.Title, Text("MENU_INSUFICIENT_CHIPS_TITLE"));
        EXPECT_TRUE(loads.empty());
        int storeOpened = 0;
        table->referee->onChipsConfirm.Add([&] { ++storeOpened; });
        shortOfGold.PositiveButton->Callback();
        EXPECT_EQ(storeOpened, 1);
        // The packs hold 79 and 80 against a cost of 80, and the test credits the gold itself
        // before firing the purchase event. After the small pack the balance is 79 + 79 = 158,
        // enough for the retry, yet nothing may load: the size of the pack decides, not the
        // balance.
        BundleShopData small, big;
        small.ChipQuantity = c.cost - 1;
        big.ChipQuantity = c.cost;
        profile().SetCurrency(Currency::Gold, profile().GetCurrency(Currency::Gold) + small.ChipQuantity);
        table->referee->onStoreBuy.Fire(&small);
        EXPECT_TRUE(loads.empty());
        profile().SetCurrency(Currency::Gold, profile().GetCurrency(Currency::Gold) + big.ChipQuantity);
        table->referee->onStoreBuy.Fire(&big);
        ASSERT_EQ(loads.size(), 1u);
        // Once replayed, later packs start nothing more.
        table->referee->onStoreBuy.Fire(&big);
        EXPECT_EQ(loads.size(), 1u);
        table.reset();
    }
}

TEST_F(PostMatch, GivingUpALostLevelGoesToTheMenuAndAQuickEndSkipsThePopup) {
    Open(2);
    End(false);
    Shown().NegativeButton->Callback();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads.back(), "GameStart");
    table.reset();

    loads.clear();
    Open(2);
    // Set before End, which is where the flow begins. No button is pressed in this half, so the
    // menu load has to come from the flow itself within the stepped frames.
    table->referee->QuickEnd = true;
    End(false);
    h.StepFrames(20, 0.02);
    EXPECT_FALSE(PopupSystem::IsVisible());
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads.back(), "GameStart");
}

} // namespace

namespace {

// Every cue the level unlocks is granted and equipped, each with its popup, the last on top; its
// button goes on whichever way the player chose, and the cue stays equipped even on the way to the menu.
TEST_F(PostMatch, TheCuesALevelUnlocksAreEquippedOneAfterTheOtherBeforeTheFlowGoesOn) {
    struct Case {
        std::vector<std::string> unlocked;
        bool next;
    };
    for (const Case& c : {Case{{}, false}, Case{{"cue_oak"}, false}, Case{{"cue_oak", "cue_birch"}, true}}) {
        loads.clear();
        // Clears the unlock levels of the whole catalogue, so that a cue set by the shipped data
        // or by an earlier round cannot join in.
        for (const auto& cue : catalogue.Cues)
            cue->LevelToUnlock = -1;
        for (const std::string& id : c.unlocked)
            Cue(id).LevelToUnlock = 2;
        // Unlocked already: left alone.
        Cue("cue_starter").LevelToUnlock = 2;
        profile().SetCurrency(Currency::Gold, 1000);
        Open(2);
        const std::string before = profile().equipedCue()->ID;
        End(true);
        PopupData& complete = Shown();
        // The level popup comes before the cues. The choice made on it has to be kept while the
        // cue popups stand in between, and is carried out by the last button.
        ASSERT_EQ(complete.Title, Text("LEVEL_COMPLETE"));
        (c.next ? complete.PositiveButton : complete.NegativeButton)->Callback();
        for (const std::string& id : c.unlocked)
            EXPECT_TRUE(Cue(id).IsUnlocked()) << id;
        if (c.unlocked.empty()) {
            EXPECT_EQ(profile().equipedCue()->ID, before);
            ASSERT_EQ(loads.size(), 1u);
        } else {
            EXPECT_EQ(profile().equipedCue()->ID, c.unlocked.back());
            EXPECT_TRUE(loads.empty());
            PopupData& top = Shown();
            EXPECT_EQ(top.Title, Text("CUE_UNLOCK"));
            EXPECT_EQ(top.NegativeButton, nullptr);
            auto* cues = dynamic_cast<PopupData::CueOptions*>(top.Options.get());
            ASSERT_NE(cues, nullptr);
            ASSERT_NE(cues->FirstCue, nullptr);
            ASSERT_NE(cues->SecondCue, nullptr);
            // FirstCue is the cue held until the last unlock was equipped: cue_oak when cue_birch
            // follows it, or the one from before the end of the match when a single cue is
            // unlocked.
            EXPECT_EQ(cues->FirstCue->ID, c.unlocked.size() > 1 ? c.unlocked.front() : before);
            EXPECT_EQ(cues->SecondCue->ID, c.unlocked.back());
            EXPECT_EQ(top.PositiveButton->Text, Text("GENERIC_CONTINUE"));
            top.PositiveButton->Callback();
            ASSERT_EQ(loads.size(), 1u);
        }
        EXPECT_EQ(loads.back() == "GameStart", !c.next);
        if (c.next) {
            EXPECT_EQ(table->holder->careerLevel, 3);
        }
        table.reset();
    }
}

// After a win: the review prompt when it is due, else the interstitial from the stage before the
// review's first stage on; never both.
TEST_F(PostMatch, AWinAsksForTheReviewOrAnInterstitialNeverBoth) {
    struct Case {
        int level;
        int firstStage;
        bool reviewDue;
        bool interstitial;
    };
    // The interstitial starts at firstStage - 1. For a first stage of 4, level 2 is too early,
    // level 3 gets it, and level 4 is due for the review, which shuts it out. A first stage of -1
    // puts the limit at -2, so level 2 is already past it.
    for (const Case& c :
         {Case{2, -1, false, true}, Case{2, 4, false, false}, Case{3, 4, false, true}, Case{4, 4, true, false}}) {
        Open(c.level);
        int reviews = 0, interstitials = 0;
        PostMatchFlow::ReviewCheck = [&](int level) {
            EXPECT_EQ(level, c.level);
            return c.reviewDue;
        };
        PostMatchFlow::ReviewShow = [&] { ++reviews; };
        PostMatchFlow::ReviewFirstStage = [&] { return c.firstStage; };
        PostMatchFlow::Interstitial = [&] { ++interstitials; };
        End(true);
        EXPECT_EQ(reviews, c.reviewDue ? 1 : 0) << c.level << " " << c.firstStage;
        EXPECT_EQ(interstitials, c.interstitial ? 1 : 0) << c.level << " " << c.firstStage;
        table.reset();
    }
}

// The first win at which an offer is due goes to the menu, where the offer can show; the saved flag
// keeps later wins from being held back.
TEST_F(PostMatch, TheFirstWinWithAnOfferDueGoesToTheMenuOnce) {
    catalogue.BundleOffers = {"bundle_a", "bundle_b"};
    std::vector<std::string> asked;
    // The first round starts without the saved flag, the second after a restart with it. Both ask
    // for bundle_a, which is not due, and then for bundle_b, which is. What differs is the
    // negative button: its absence means that no next level is offered.
    for (bool first : {true, false}) {
        asked.clear();
        Open(1);
        PostMatchFlow::OfferCheck = [&](const std::string& id, bool autoShow) {
            EXPECT_FALSE(autoShow);
            asked.push_back(id);
            return id == "bundle_b";
        };
        End(true);
        EXPECT_EQ(asked, (std::vector<std::string>{"bundle_a", "bundle_b"}));
        EXPECT_EQ(Shown().NegativeButton == nullptr, first);
        EXPECT_TRUE(profile().ShowedPopupOffer());
        table.reset();
        if (first) Restart();
    }
}

} // namespace

namespace {

// The popup view outlives the match: a button pressed after its match is gone does nothing.
TEST_F(PostMatch, AButtonOfAMatchThatIsGoneDoesNothing) {
    Open(6);
    End(false);
    // A copy of the history's pointer is kept, so that the popup's buttons can still be reached
    // after the match and the scene objects are destroyed.
    const auto popup = PopupSystem::Instance()->HistoryData().back();
    table.reset();
    h.engine().DestroyAll();
    h.StepFrames(2, 0.02);
    // Both callbacks must exist, so that each press really runs code made for the vanished match.
    // loads belongs to the fixture and can still be read afterwards.
    for (const auto& button : {popup->PositiveButton, popup->NegativeButton}) {
        ASSERT_TRUE(button && button->Callback);
        button->Callback();
    }
    EXPECT_TRUE(loads.empty());
}

} // namespace

namespace {

// The double reward pays through the rewarded ad, then its message's button goes on to the next level.
TEST_F(PostMatch, TheDoubleRewardPaysThroughTheAdAndThenGoesOn) {
    engine::Settings::Get().Set("network", "lan");
    popuptest::FakeAds ads;
    // This fixture installs no fake ads of its own, so the test saves the real source before
    // replacing it and puts it back at the end, along with the network setting.
    const auto realAds = Korvane::UI::TimedAdButton::Ads();
    ads.Install();
    Open(1);
    profile().SetCurrency(Currency::Gold, 1000);
    End(true);
    h.StepFrames(30, 0.02);
    PopupSystem* view = PopupSystem::Instance();
    ASSERT_TRUE(view->doubleReward && view->doubleReward->gameObject().activeInHierarchy());
    // The fake network answers with a grant as soon as it is asked to show a video. Shown then
    // returns the reward's message, and its button takes over the level popup's way to level 2.
    view->doubleReward->Click();
    h.StepFrames(5, 0.02);
    EXPECT_EQ(ads.shown, 1);
    EXPECT_GT(profile().GetCurrency(Currency::Gold), 1000);
    ASSERT_TRUE(Shown().PositiveButton);
    Shown().PositiveButton->Callback();
    EXPECT_EQ(table->holder->careerLevel, 2);
    EXPECT_EQ(loads.size(), 1u);
    Korvane::UI::TimedAdButton::SetAds(realAds);
    engine::Settings::Get().Set("network", "none");
}

} // namespace
