// The free booster of the match screen: an ad button beside the boosters that gives one random
// booster for a watched video, once, and nothing for a video closed early.
#include "HudMatch.h"
#include "PopupTestKit.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/GameDataBase.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/FreeBoosterAd.h"
#include "match/FreeBoosterButton.h"

#include <gtest/gtest.h>

#include <memory>

using namespace popuptest;

namespace {

int BoostersOwned() {
    int n = 0;
    for (const auto& b : Consts::gameDB->Boosters())
        n += b ? b->Quantity() : 0;
    return n;
}

// A button that records what the referee asks of it.
struct Recorder final : FreeBoosterButton {
    std::string id = "free_booster";
    Offer offer;
    std::function<void()> granted;
    std::string Id() const override { return id; }
    void Setup(Offer o) override { offer = std::move(o); }
    void OnceGranted(std::function<void()> g) override { granted = std::move(g); }
};

class FreeBooster : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        engine::Settings::Get().Set("network", "lan");
        table = std::make_unique<hudtest::HudMatch>(h, [](ServerController&) {});
        ASSERT_NE(table->referee, nullptr);
        std::vector<PopupButtonAd*> ads;
        h.engine().FindObjectsOfType(ads, true);
        for (auto* ad : ads)
            if (ad->ID() == FreeBoosterAd::BUTTON_ID) button = ad;
        ASSERT_NE(button, nullptr) << "the match screen has its free-booster button";
        Step(2);
    }
    void TearDown() override {
        table.reset();
        PopupTest::TearDown();
    }
    std::unique_ptr<hudtest::HudMatch> table;
    PopupButtonAd* button = nullptr;
};

TEST_F(FreeBooster, TheRefereeOffersARandomBoosterWithTheTablesWaitingTime) {
    Recorder r;
    table->referee->GiveFreeBooster(&r);
    EXPECT_EQ(r.offer.id, "free_booster");
    EXPECT_FLOAT_EQ(r.offer.intervalSeconds, 1800.0f) << "the \"rewarded\" row's timer";
    EXPECT_EQ(r.offer.title, engine::ui::Localization::Current().Get("POPUP_BOOSTER_REWARD_TITLE"));
    EXPECT_EQ(r.offer.emojiPack, "boosters");
    EXPECT_FALSE(r.offer.description.empty());
    ASSERT_TRUE(r.granted);
    const int before = BoostersOwned();
    r.granted();
    EXPECT_EQ(BoostersOwned(), before + 1);

    // An id the table doesn't know waits -1: the button's own lock decides.
    Recorder unknown;
    unknown.id = "nowhere";
    table->referee->GiveFreeBooster(&unknown);
    EXPECT_FLOAT_EQ(unknown.offer.intervalSeconds, -1.0f);
    table->referee->GiveFreeBooster(nullptr);
}

TEST_F(FreeBooster, AWatchedVideoGivesOneBoosterOnceAndAnEarlyCloseNothing) {
    ASSERT_TRUE(button->ButtonData());
    EXPECT_EQ(button->ButtonData()->Title, engine::ui::Localization::Current().Get("POPUP_BOOSTER_REWARD_TITLE"));
    EXPECT_TRUE(Shown(button));
    const int before = BoostersOwned();

    ads.grant = false;
    button->Click();
    Step(2);
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(BoostersOwned(), before) << "closed early: nothing";
    EXPECT_TRUE(button->CanInteract()) << "and the button is free again";

    ads.grant = true;
    button->Click();
    Step(2);
    EXPECT_EQ(BoostersOwned(), before + 1);
    ASSERT_TRUE(view->title);
    EXPECT_EQ(view->title->text, engine::ui::Localization::Current().Get("POPUP_BOOSTER_REWARD_TITLE"));
    EXPECT_FALSE(button->CanInteract()) << "waiting out its timer";

    // After the wait a second video pays no second booster: the offer was one booster.
    view->HistoryData().back()->PositiveButton->Callback();
    clock.Advance(1801.0);
    Step(40);
    ASSERT_TRUE(button->CanInteract());
    button->Click();
    Step(2);
    EXPECT_EQ(ads.shown, 3);
    EXPECT_EQ(BoostersOwned(), before + 1);
}

} // namespace
