/*
 * Tests when a bundle offer is due and what buying it does. The panel's online check and clock are
 * replaced by hooks that read the fixture's fields, so a test moves time or drops the connection
 * by changing a value. Bundle rows are written straight into the game data, and the stored marks
 * for matches and time are read back from the player's stats. CheckOfferShow reports whether the
 * offer is due and opens it only when asked to, and a bundle once granted is not offered again.
 */
#include "PopupTestKit.h"

#include "data/GameData.h"
#include "data/GameData_KEYS.h"
#include "data/PlayerData.h"
#include "foundation/framework/GameValues.h"
#include "ingame_ui/PopupOffer.h"
#include "ingame_ui/PostMatchFlow.h"

#include <gtest/gtest.h>

namespace {

using namespace popuptest;
using Korvane::Core::GameData;
using Korvane::Core::PlayerData;
using Col = Korvane::Core::GameData_KEYS::bundles::collumns;
// Time is counted in ticks of 100 ns, 10,000,000 to the second, so a minute is 600,000,000 ticks.
constexpr int64_t MINUTE = 60LL * 10000000LL;

// Starts with an offer that is due: two career levels complete against a first stage of 2, online,
// seven matches played and no expiry. A test then changes the one condition it is about.
class Offer : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Both hooks capture this and are static, so TearDown has to clear them before the fixture
        // is gone.
        PopupOffer::Online = [this] { return online; };
        PopupOffer::LocalTicks = [this] { return now; };
        offer = PopupOffer::Attach(*view);
        ASSERT_NE(offer, nullptr);
        Row("bundle_test", {{Col::first_stage, 2},
                            {Col::repeat_rate, 3},
                            {Col::expire_minutes, 0},
                            {Col::chips, 500},
                            {Col::chalk, 4},
                            {Col::glove, 1},
                            {Col::ghost_shot, 2},
                            {Col::undo, 3}});
        profile().careerLevelsComplete(2);
        Played(7);
    }
    void TearDown() override {
        PopupOffer::Online = nullptr;
        PopupOffer::LocalTicks = nullptr;
        PopupTest::TearDown();
    }
    // Writes only the cells given. A test can change one column of bundle_test and keep the values
    // from SetUp in the others.
    static void Row(const std::string& id, std::initializer_list<std::pair<const char*, int>> cells) {
        for (const auto& [column, value] : cells)
            GameData::SetData<int32_t>(Korvane::Core::GameData_KEYS::bundles::TableName, id, column, value, false);
    }
    static void Played(int matches) { Plimber::Game::GameValues::SetValue("c_mp", matches); }
    // Reads the stored mark for bundle_test: "_matches" holds the match count from which the offer
    // is due, "_time" the tick at which it ends. A mark not stored yet reads 0.
    static int64_t Mark(const std::string& suffix) {
        return PlayerData::GetData<int64_t>(PlayerData::Instance().Data(), "stats", PopupOffer::TIMER_ENTRY,
                                            "bundle_test" + suffix, 0, false);
    }
    // The popup history grows by one with each offer opened, which tells a shown offer from one
    // that was only checked.
    size_t Shows() const { return view->HistoryData().size(); }

    bool online = true;
    int64_t now = 638000000000000000LL;
    PopupOffer* offer = nullptr;
};

// An offer shows at once, then again every "repeat_rate" matches started; a check that shows
// nothing leaves the mark where it is.
TEST_F(Offer, TheMatchesMarkMovesOnlyWhenTheOfferShows) {
    struct Case {
        int played;
        bool autoShow;
        bool due;
        int64_t mark;
    };
    // The rows build on each other. The first check stores the current count, 7. Showing at 7
    // moves the mark to 7 + 3 = 10, so 9 is too early. At 10 a check alone leaves the mark, and
    // showing moves it to 13, so 12 is too early again.
    for (const Case& c : {Case{7, false, true, 7}, Case{7, true, true, 10}, Case{9, true, false, 10},
                          Case{10, false, true, 10}, Case{10, true, true, 13}, Case{12, true, false, 13}}) {
        Played(c.played);
        const size_t before = Shows();
        EXPECT_EQ(offer->CheckOfferShow("bundle_test", c.autoShow), c.due) << c.played << " " << c.autoShow;
        EXPECT_EQ(Mark("_matches"), c.mark) << c.played << " " << c.autoShow;
        EXPECT_EQ(Shows(), before + (c.due && c.autoShow ? 1 : 0)) << c.played;
    }
    // With a repeat rate of 0 the mark does not move ahead of the count, so the offer can be shown
    // twice in a row at 13.
    Row("bundle_test", {{Col::repeat_rate, 0}});
    Played(13);
    EXPECT_TRUE(offer->CheckOfferShow("bundle_test", true));
    EXPECT_TRUE(offer->CheckOfferShow("bundle_test", true));
}

// The completed levels must reach the first stage: 2 of 2 is due, 1 of 2 is not. A first stage of
// -1 keeps the offer off even with 5 complete, and being offline does so even at stage 0.
TEST_F(Offer, TheStageOnlineStateAndObtainedFlagGateTheOffer) {
    struct Case {
        int completed;
        int firstStage;
        bool online;
        bool due;
    };
    for (const Case& c :
         {Case{2, 2, true, true}, Case{1, 2, true, false}, Case{5, -1, true, false}, Case{5, 0, false, false}}) {
        profile().careerLevelsComplete(c.completed);
        Row("bundle_test", {{Col::first_stage, c.firstStage}});
        online = c.online;
        EXPECT_EQ(offer->CheckOfferShow("bundle_test", false), c.due) << c.completed << " " << c.firstStage;
    }
    // Offline touches nothing stored.
    EXPECT_EQ(Mark("_matches"), 7);
    // Back online so that the next two refusals come from the missing row and the obtained flag,
    // not from the connection.
    online = true;
    EXPECT_FALSE(offer->CheckOfferShow("bundle_missing", false));
    // Grants the contents without opening or buying in the popup; the obtained flag alone then
    // ends the offer.
    PopupOffer::Grant(PopupOffer::Bundle::Read("bundle_test"));
    EXPECT_FALSE(offer->CheckOfferShow("bundle_test", false));
}

TEST_F(Offer, AnOfferLastsItsMinutesFromTheFirstCheckAndWithoutMinutesNeverEnds) {
    // The repeat rate of 0 keeps the matches mark out of the way, so only time decides here.
    Row("bundle_test", {{Col::expire_minutes, 30}, {Col::repeat_rate, 0}});
    EXPECT_TRUE(offer->CheckOfferShow("bundle_test", false));
    EXPECT_EQ(Mark("_time"), now + 30 * MINUTE);
    // The deadline is fixed by the first check and not moved by later ones. Exactly 30 minutes on,
    // the offer is still due; one minute later it is over.
    now += 30 * MINUTE;
    EXPECT_TRUE(offer->CheckOfferShow("bundle_test", false));
    now += MINUTE;
    EXPECT_FALSE(offer->CheckOfferShow("bundle_test", false));
    // The deadline stored earlier has passed, but with 0 minutes in the row it is not looked at.
    Row("bundle_test", {{Col::expire_minutes, 0}});
    EXPECT_TRUE(offer->CheckOfferShow("bundle_test", false));
}

// Buying the shown bundle gives its gold and items once, marks it obtained and closes the popup.
TEST_F(Offer, BuyingTheBundleGrantsItsContentsAndClosesThePopup) {
    // Amounts are read before the purchase and compared as differences, so the test does not
    // depend on what the profile starts with.
    const int gold = profile().GetCurrency(Currency::Gold);
    const int chalk = ItemById("chalk").Quantity();
    const int glove = ItemById("glove").Quantity(), ghost = ItemById("ghost_shot").Quantity(),
              undo = ItemById("undo").Quantity();
    ASSERT_TRUE(offer->CheckOfferShow("bundle_test", true));
    // Buy acts on the bundle shown, so the popup is given time to open first, and time to close
    // again after the purchase.
    Step(20);
    ASSERT_TRUE(PopupSystem::IsVisible());
    EXPECT_EQ(offer->ShopData().ID, "bundle_test");
    EXPECT_TRUE(offer->gameObject().activeInHierarchy());
    offer->Buy();
    Step(20);
    EXPECT_FALSE(PopupSystem::IsVisible());
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), gold + 500);
    EXPECT_EQ(ItemById("chalk").Quantity(), chalk + 4);
    EXPECT_EQ(ItemById("glove").Quantity(), glove + 1);
    EXPECT_EQ(ItemById("ghost_shot").Quantity(), ghost + 2);
    EXPECT_EQ(ItemById("undo").Quantity(), undo + 3);
    EXPECT_TRUE(
        PlayerData::GetData<bool>(PlayerData::Instance().Data(), "stats", "bundles", "bundle_test", false, false));
    // The post-match flow asks the same panel.
    catalogue.BundleOffers = {"bundle_test"};
    EXPECT_FALSE(PostMatchFlow::OfferCheck("bundle_test", false));
}

} // namespace
