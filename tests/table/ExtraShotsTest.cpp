/*
 * Checks the offer of extra shots made when a match runs out of them. Each test calls AskMoreTurns
 * on the cue, then presses the recorded popup's buy or close callback and looks at the wallet, the
 * referee and the time scale. With enough gold the shots come at once; with too little the store
 * opens, and the item's purchase event decides. ExpectBought and ExpectLost hold the two possible
 * endings.
 */
#include "MatchFakes.h"
#include "data/EconomyFixture.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/GameData_KEYS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "table/CueController.h"

#include <gtest/gtest.h>

#include <memory>

using tabletest::RecordingHolder;
using tabletest::RecordingInterface;
using tabletest::RecordingReferee;

namespace {

// The out-of-shots offer in a match, with the player's real wallet and a popup that records what
// it was asked to show.
class ExtraShots : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        auto* controller = engine::GameObject::Create("Controller");
        MenuControllerGenerator::SetController(controller->AddComponent<Rackline::CustomMenu::MenuController>());
        holder = engine::GameObject::Create("Holder")->AddComponent<RecordingHolder>();
        // The stake from which the offer's price is worked out: the default share of one half
        // gives 150, a share of 0.8 gives 240.
        holder->detailsCost = 300;
        holder->maxShots = 10;
        MatchStateHolder::SetServerController(holder);
        referee = engine::GameObject::Create("Referee")->AddComponent<RecordingReferee>();
        referee->shotsCount = 0;
        // The pack holds five shots. Its own price of 400 is separate from the offer's price,
        // which comes from the stake.
        auto moves =
            std::make_shared<Item>("extra_moves", Costs(Costs::DEFAULT_PACK, CostsInfo(5, 400, Currency::Gold)));
        moves->id = "extra_moves";
        catalogue.internalPacks.push_back(moves);
        // A borrowed pointer; the catalogue's shared pointer keeps the item alive.
        item = moves.get();
        cue = engine::GameObject::Create("Cue")->AddComponent<CueController>();
    }
    void TearDown() override {
        popups.reset();
        MatchStateHolder::SetServerController(nullptr);
        // An open offer leaves the time scale at 0, and the clock is shared, so without this later
        // tests could start paused.
        engine::Time::Get().timeScale = 1.0f;
        EconomyTest::TearDown();
    }

    // Starting from 0 shots, five bought plus one given back make 6. The turn also stays with the
    // player.
    void ExpectBought() {
        EXPECT_EQ(referee->shotsCount, 6) << "the five bought and the one spent on the offer";
        EXPECT_FALSE(referee->NeedToChangeQueue);
        EXPECT_FALSE(referee->NeedToForceChangeQueue);
        EXPECT_TRUE(holder->IsMyQueue);
        EXPECT_EQ(popups->turnRefreshes, 1);
        EXPECT_GE(popups->screenChanges, 1);
        EXPECT_FLOAT_EQ(engine::Time::Get().timeScale, 1.0f);
        EXPECT_TRUE(referee->menuButtons.empty());
    }
    // The match counts as lost, the menu buttons are switched on exactly once, and the pause is
    // lifted.
    void ExpectLost() {
        EXPECT_TRUE(referee->OutOfTimeOrTurns);
        ASSERT_EQ(referee->menuButtons.size(), 1u);
        EXPECT_EQ(referee->menuButtons[0], std::make_pair(true, true));
        EXPECT_FLOAT_EQ(engine::Time::Get().timeScale, 1.0f);
    }

    RecordingHolder* holder = nullptr;
    RecordingReferee* referee = nullptr;
    Item* item = nullptr;
    CueController* cue = nullptr;
    // Held by pointer so that a test can replace the popup recorder halfway through.
    std::unique_ptr<RecordingInterface> popups = std::make_unique<RecordingInterface>();
};

TEST_F(ExtraShots, TheOfferPausesTheGameAndPricesHalfTheStakeByDefault) {
    cue->AskMoreTurns(true);
    EXPECT_FLOAT_EQ(engine::Time::Get().timeScale, 0.0f);
    ASSERT_EQ(popups->offers.size(), 1u);
    const auto& offer = popups->offers[0];
    EXPECT_EQ(offer.buy.value, 150);
    EXPECT_EQ(offer.buy.currency, Currency::Gold);
    EXPECT_NE(offer.description.find('5'), std::string::npos) << offer.description;
    EXPECT_TRUE(referee->menuButtons.empty());
}

TEST_F(ExtraShots, ThePriceShareComesFromTheGameData) {
    using K = Korvane::Core::GameData_KEYS::gameplay_costs;
    ASSERT_TRUE(gameStore.Set(K::TableName, K::entries::extra_balls, K::collumns::percent, 0.8f));
    cue->AskMoreTurns(true);
    ASSERT_EQ(popups->offers.size(), 1u);
    EXPECT_EQ(popups->offers[0].buy.value, 240);
}

TEST_F(ExtraShots, BuyingWithEnoughGoldChargesItAndGivesTheShots) {
    profile().SetCurrency(Currency::Gold, 1000);
    cue->AskMoreTurns(true);
    ASSERT_EQ(popups->offers.size(), 1u);
    popups->offers[0].buy.callback();
    // 1000 less the offer's 150 leaves 850; the pack's price of 400 is not charged.
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 850);
    ExpectBought();
    EXPECT_EQ(referee->chipsStores, 0);
}

// Both passes share one SetUp, so the first lines of the loop restore what the previous pass
// changed.
TEST_F(ExtraShots, WithoutTheGoldTheStoreOpensAndThePurchaseDecides) {
    for (const bool paid : {true, false}) {
        SCOPED_TRACE(paid ? "paid" : "failed");
        referee->shotsCount = 0;
        referee->NeedToChangeQueue = true;
        referee->OutOfTimeOrTurns = false;
        referee->menuButtons.clear();
        // The reset must come first. Assigning a new popup directly would construct it before
        // destroying the old one, whose unregistering would then come last.
        popups.reset(); // the old one unregisters as it goes
        popups = std::make_unique<RecordingInterface>();
        // 100 is less than the 150 asked, which forces the way through the store.
        profile().SetCurrency(Currency::Gold, 100);
        cue->AskMoreTurns(true);
        ASSERT_EQ(popups->offers.size(), 1u);
        popups->offers[0].buy.callback();
        EXPECT_EQ(profile().GetCurrency(Currency::Gold), 100) << "nothing charged";
        EXPECT_EQ(referee->WantToBuy, "extra_moves");
        EXPECT_EQ(popups->screenChanges, 1);
        EXPECT_FLOAT_EQ(engine::Time::Get().timeScale, 1.0f);
        // Opening the store gives nothing yet; the shots wait for the purchase event fired next.
        EXPECT_EQ(referee->shotsCount, 0);
        item->OnBuy.Fire(CostsInfo(5, 400, Currency::Gold), paid, true);
        if (paid) {
            ExpectBought();
        } else {
            ExpectLost();
        }
        const int shots = referee->shotsCount;
        // A second, successful event must change nothing, after a paid purchase as well as after a
        // failed one.
        item->OnBuy.Fire(CostsInfo(5, 400, Currency::Gold), true, true);
        EXPECT_EQ(referee->shotsCount, shots) << "the cue listens to one purchase only";
    }
    // This counter is not reset between passes, so 2 means one store opening in each.
    EXPECT_EQ(referee->chipsStores, 2);
}

TEST_F(ExtraShots, CancellingOrAnOfferWithNothingToSellEndsTheMatch) {
    cue->AskMoreTurns(true);
    ASSERT_EQ(popups->offers.size(), 1u);
    popups->offers[0].close.callback();
    ExpectLost();

    // Cleared because ExpectLost demands exactly one entry, and the cancelled offer has already
    // added one.
    referee->menuButtons.clear();
    // An id that is not in the catalogue leaves nothing to offer, so the match ends without a
    // popup.
    cue->moveItemID = "no_such_item";
    cue->AskMoreTurns(true);
    EXPECT_EQ(popups->offers.size(), 1u) << "no second offer";
    ExpectLost();
}

} // namespace
