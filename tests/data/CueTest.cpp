/*
 * Buys, unlocks, upgrades and equips cues on the shipped tables and checks what each step does to
 * gold, gems, cards and the saved rows. The tests act through profile(), player() and Cue() and
 * then compare the objects in memory with playerStore, because a purchase has to change both or
 * neither. EconomyTest::SetUp leaves a player with 250 gold, 50 gems and cue_starter equipped,
 * which the sums below start from. Refused payments and cue changes are collected by two listeners
 * that SetUp adds once the profile is open.
 */
#include "EconomyFixture.h"

#include "data/CueEquip.h"
#include "data/EconomyHooks.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <vector>

using economytest::EconomyTest;

namespace {

class CueTest : public EconomyTest {
protected:
    void SetUp() override {
        // The base goes first: it binds the stores and opens the profile that the two listeners
        // below are attached to.
        EconomyTest::SetUp();
        profile().OnCurrencyFail.Add([this](Currency c, int32_t amount) { fails.emplace_back(c, amount); });
        player().OnCueChange.Add([this](const std::string& id) { changes.push_back(id); }, this);
    }
    void TearDown() override {
        // OnCueChange is a static member, so it outlives the PlayerData instance the base
        // destroys. A listener left in it would push into the changes of a fixture that is gone.
        Korvane::Core::PlayerData::OnCueChange.RemoveOwner(this);
        // The hooks are global too, and tests fill them with lambdas that capture their own locals
        // by reference.
        EconomyHooks::Get() = {};
        EconomyTest::TearDown();
    }
    // Points the player store at a file that can't be written: its folder is a plain file.
    void BreakPlayerStoreWrites() {
        std::ofstream(h.dataDir() + "/blocked") << "x";
        playerStore->SetFileName("blocked/playerdata.db");
        // PlayerData is told its path separately from the store, so it gets the new one as well.
        player().DataPath(playerStore->DataPath());
    }
    // Holds the full price asked for, not the missing part: 250 gold against a price of 900
    // records 900.
    std::vector<std::pair<Currency, int32_t>> fails;
    // Ids in the order of the events. Equipping the cue that is already equipped adds an entry as
    // well.
    std::vector<std::string> changes;
};

TEST_F(CueTest, CatalogueFactsFromTheShippedTables) {
    const CueData& maple = Cue("cue_maple");
    EXPECT_EQ(maple.Rarity, "common");
    EXPECT_EQ(maple.CostBets, 900);
    EXPECT_EQ(maple.CostBills, -1);
    EXPECT_EQ(maple.LevelToUnlock, -1);
    EXPECT_EQ(maple.LevelToUnlockCasino, "copper");
    EXPECT_EQ(maple.DefaultLevel, 1);
    EXPECT_EQ(maple.MaxLevel, 6);
    // Index counts from 1, as BuildCatalogue passes i + 1, so cue_maple is the fourth row, at
    // position 3 of the list.
    EXPECT_EQ(maple.Index, 4);
    EXPECT_EQ(Cue("cue_oak").LevelToUnlock, 6);
    EXPECT_EQ(Cue("cue_ember").CostBills, 600);
}

TEST_F(CueTest, StatsCurve) {
    const CueStats& common = Cue("cue_oak").Stats; // max 6, base 6/4/1/0, gain 0.3/0.3/0.5/0.2
    EXPECT_EQ(common.MaxLevel, 6);
    EXPECT_EQ(common.StatOnLevel(0), common.BaseStats);
    // Levels outside 0 to the maximum are held at the nearer end: -2 reads as 0 and 11 as 6.
    EXPECT_EQ(common.StatOnLevel(-2), common.BaseStats);
    EXPECT_EQ(common.StatOnLevel(11), common.StatOnLevel(6));
    // Base plus level times gain: power is 6 + 2 x 0.3 = 6.6 and time is 1 + 2 x 0.5 = 2.
    EXPECT_FLOAT_EQ(common.StatOnLevel(2).power, 6.6f);
    EXPECT_FLOAT_EQ(common.StatOnLevel(2).time, 2.0f);
    // A cue of level 1 reports what StatOnLevel(0) gives, so the cue's own level runs one ahead of
    // the curve.
    EXPECT_EQ(Cue("cue_starter").CurrentStats(), Cue("cue_starter").Stats.BaseStats) << "level 1 is the base";
    // A half maximum level: the stats round it to even, the cue rounds it up.
    engine::DataTableStore store;
    // The cue reaches its stats through its rarity: "half" names "odd", and the row "odd" holds
    // the maximum level.
    store.Add("cues", "half", "rarity", std::string("odd"));
    store.Add("cue_stats", "odd", "max_level", 2.5f);
    EXPECT_EQ(CueStats(&store, "odd").MaxLevel, 2);
    EXPECT_EQ(CueData(&store, "half", 1).MaxLevel, 3);
    // A rarity without a row gives a maximum of 0 instead of an error.
    EXPECT_EQ(CueStats(&store, "missing").MaxLevel, 0);
}

TEST_F(CueTest, CardCostsPerLevel) {
    const CueData& oak = Cue("cue_oak");
    // The argument is the level the cue has now and the row is the next one, so 0 asks for the
    // cost of the unlock and 9 reads row "10".
    EXPECT_EQ(oak.CardCostPerLevel(0), 6); // row "1"
    EXPECT_EQ(oak.CardCostPerLevel(1), 3); // row "2"
    EXPECT_EQ(oak.CardCostPerLevel(9), 34);
    EXPECT_EQ(oak.CardCostPerLevel(10), 0) << "a level without its row costs nothing";
}

TEST_F(CueTest, BoughtWithGold) {
    // 250 + 650 is exactly the price, so the test also covers the border case where the balance
    // equals the cost and ends at 0.
    profile().AddCurrency(Currency::Gold, 650, false, false, "", false); // 900
    std::vector<std::string> spends;
    EconomyHooks::Get().currencySpend = [&](std::string_view, int, std::string_view item) {
        spends.emplace_back(item);
    };
    ASSERT_TRUE(player().PurchaseCue("cue_maple", 900, Currency::Gold, 1, false));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 0);
    EXPECT_TRUE(Cue("cue_maple").IsUnlocked());
    EXPECT_EQ(Cue("cue_maple").Level(), 1);
    EXPECT_FALSE(Cue("cue_maple").IsEquiped());
    // The event names the item as "CUE_" followed by the id in upper case, hence the doubled
    // prefix.
    EXPECT_EQ(spends, std::vector<std::string>{"CUE_CUE_MAPLE"});
    // Saved: a fresh read of the file has it.
    engine::DataTableStore reread(economytest::kPlayerFile);
    // There is no WaitForSaves before this read, so the test relies on PurchaseCue having written
    // the file by the time it returns.
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Get<bool>("cues", "cue_maple", "Purchased"), true);
}

TEST_F(CueTest, BoughtWithGemsAndEquipped) {
    profile().AddCurrency(Currency::Gem, 550, false, false, "", false); // 600
    ASSERT_TRUE(player().PurchaseCue("cue_ember", 600, Currency::Gem, 1, true));
    EXPECT_EQ(profile().GetCurrency(Currency::Gem), 0);
    EXPECT_EQ(player().EquippedCue, "cue_ember");
    EXPECT_EQ(changes, std::vector<std::string>{"cue_ember"});
    // Equipping a new cue also has to clear the flag of the old one, or two rows would claim to be
    // equipped.
    EXPECT_EQ(playerStore->Get<bool>("cues", "cue_starter", "Equipped"), false);
}

TEST_F(CueTest, RefusedWhenShortOrAlreadyOwned) {
    // 250 gold for a 900 gold cue.
    EXPECT_FALSE(player().PurchaseCue("cue_maple", 900, Currency::Gold, 1, false));
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0], std::make_pair(Currency::Gold, 900));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
    EXPECT_FALSE(Cue("cue_maple").IsUnlocked());
    // The equipped starter, bought again: no charge and it stays equipped.
    EXPECT_FALSE(player().PurchaseCue("cue_starter", 100, Currency::Gold, 1, false));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
    // The refused call passed false for equipping, so a check for ownership that came too late
    // could show here as a cleared flag.
    EXPECT_EQ(playerStore->Get<bool>("cues", "cue_starter", "Equipped"), true);
    // By cards: 4 of 6.
    player().ChangeCardCueValue("cue_oak", 4, false);
    // This overload is paid in cards; the second argument is the price.
    EXPECT_FALSE(player().PurchaseCue("cue_oak", 6));
    EXPECT_EQ(Cue("cue_oak").Cards(), 4);
    EXPECT_FALSE(Cue("cue_oak").IsUnlocked());
    // A negative price is no price.
    EXPECT_FALSE(player().PurchaseCue("cue_walnut", -100, Currency::Gold, 1, false));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
}

TEST_F(CueTest, UnlockedAndUpgradedWithCards) {
    engine::LogCapture log;
    ASSERT_TRUE(player().ChangeCardCueValue("cue_oak", 7, false));
    EXPECT_TRUE(log.Contains("(cue_oak) 0 + 7 = 7"));
    // The price is the 5 passed in, not the 6 of row "1", which leaves 7 - 5 = 2 cards.
    ASSERT_TRUE(player().PurchaseCue("cue_oak", 5));
    EXPECT_EQ(Cue("cue_oak").Cards(), 2);
    EXPECT_EQ(Cue("cue_oak").Level(), 1);
    EXPECT_TRUE(Cue("cue_oak").IsUnlocked());
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250) << "cards only";
    // Level 1 -> 2 needs the 3 cards of row "2".
    EXPECT_FALSE(Cue("cue_oak").Upgrade(-1));
    EXPECT_EQ(Cue("cue_oak").Level(), 1);
    player().ChangeCardCueValue("cue_oak", 1, false);
    // With -1 the cost comes from the table. Two cards were too few for the 3 of row "2"; with one
    // more the upgrade goes through and uses them all.
    ASSERT_TRUE(Cue("cue_oak").Upgrade(-1));
    EXPECT_EQ(Cue("cue_oak").Cards(), 0);
    EXPECT_EQ(Cue("cue_oak").Level(), 2);
    EXPECT_FALSE(Cue("cue_oak").Upgrade(5));
    player().ChangeCardCueValue("cue_oak", 2, true);
    EXPECT_EQ(Cue("cue_oak").Cards(), 2);
}

TEST_F(CueTest, AFailedStoreWriteLeavesTheGoldWhereItWas) {
    profile().AddCurrency(Currency::Gold, 650, false, false, "", false); // 900
    // The gold is saved while writing still works, so the restart at the end has 900 to find.
    ASSERT_TRUE(profile().SaveData());
    BreakPlayerStoreWrites();
    int updates = 0;
    profile().OnCurrencyUpdate.Add([&] { ++updates; });
    EXPECT_FALSE(player().PurchaseCue("cue_maple", 900, Currency::Gold, 1, true));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 900);
    // No update event may go out, or a listener would show a charge that was then taken back.
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(Cue("cue_maple").IsUnlocked()) << "the cue is not half bought in memory either";
    EXPECT_EQ(player().EquippedCue, "cue_starter");
    // Cards are kept the same way when an unlock or an upgrade can't be saved.
    playerStore->Add("cues", "cue_oak", "Cards", int32_t{10});
    // 10 cards cover the price of 6, so the failed save is the only reason left for the refusal.
    EXPECT_FALSE(player().PurchaseCue("cue_oak", 6));
    EXPECT_EQ(Cue("cue_oak").Cards(), 10);
    EXPECT_FALSE(Cue("cue_oak").IsUnlocked());
    EXPECT_FALSE(Cue("cue_starter").Upgrade(-1));
    EXPECT_EQ(Cue("cue_starter").Level(), 1);
    // And after a restart the gold is still all there.
    playerStore->SetFileName(economytest::kPlayerFile);
    // The new store reads kPlayerFile, which was last written before the path was blocked.
    Restart();
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 900);
    EXPECT_FALSE(Cue("cue_maple").IsUnlocked());
}

TEST_F(CueTest, EquipAndTheEquippedCue) {
    EXPECT_EQ(player().EquippedCue, "cue_starter");
    EXPECT_EQ(profile().equipedCue()->ID, "cue_starter");
    EXPECT_EQ(profile().equipedCueIndex(), 0);
    Cue("cue_starter").Equip(); // again: same row, the event again
    EXPECT_EQ(changes, std::vector<std::string>{"cue_starter"});
    EXPECT_EQ(playerStore->Get<bool>("cues", "cue_starter", "Equipped"), true);
    int profileChanges = 0;
    profile().OnEquipedCueChange.Add([&] { ++profileChanges; });
    profile().equipedCueIndex(2); // catalogue position 2: cue_birch
    EXPECT_EQ(player().EquippedCue, "cue_birch");
    // Setting the index on the profile ends in the same state as equipping the cue itself, and
    // raises the profile's own event once.
    EXPECT_EQ(profileChanges, 1);
    EXPECT_EQ(playerStore->Get<bool>("cues", "cue_starter", "Equipped"), false);
    EXPECT_TRUE(Cue("cue_birch").IsEquiped());
    EXPECT_FALSE(player().HavePurchaseCue("cue_nothing"));
    // Asking about an unknown cue must not create a row for it.
    EXPECT_FALSE(playerStore->EntryExists("cues", "cue_nothing"));
}

TEST_F(CueTest, FreeUnlockAndBoosterCards) {
    std::vector<std::string> unlocks;
    EconomyHooks::Get().unlockCue = [&](std::string_view id, std::string_view) { unlocks.emplace_back(id); };
    // Purchase() without a price takes no gold and also answers true for an owned cue, while
    // PurchaseCue refuses one.
    EXPECT_TRUE(Cue("cue_oak").Purchase());
    EXPECT_TRUE(Cue("cue_oak").IsUnlocked());
    EXPECT_TRUE(Cue("cue_oak").Purchase());
    EXPECT_EQ(unlocks, std::vector<std::string>{"cue_oak"}) << "an owned cue sends no event";
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
    EXPECT_TRUE(player().ChangeCardBoosterValue("glove", 2, false));
    EXPECT_EQ(ItemById("glove").Quantity(), 2);
    EXPECT_FALSE(player().ChangeCardBoosterValue("nothing", 2, false));
}

TEST_F(CueTest, OlderCueRecordAndOwnedCueList) {
    const CueEquip authored("cue_oak", 2, CueEquipType::Premium, true, 300, 5, 1, 2, 3, 4, "mesh", "tex", "fx", "b",
                            "s");
    // The level is the sum of the four stat levels, 1 + 2 + 3 + 4. The copy below has only three,
    // 6 + 7 + 8 = 21.
    EXPECT_EQ(authored.cueLevel(), 10);
    EXPECT_TRUE(authored.hasFX());
    // The copy takes price and charges from the older record but not its effect.
    const CueEquip copy("cue_birch", 6, 7, 8, authored);
    EXPECT_EQ(copy.cueLevel(), 21) << "the copy has no time level";
    EXPECT_EQ(copy.cuePrice(), 300);
    EXPECT_EQ(copy.cueMaxCharges(), 5);
    EXPECT_FALSE(copy.hasFX());
    EXPECT_EQ(copy.ToData(), &Cue("cue_birch"));
    // The older list answers first, then the player tables by catalogue position.
    EXPECT_TRUE(profile().HasCue(0)); // the starter is owned
    // Position 3, counted from 0, is cue_maple, which nobody has bought yet.
    EXPECT_FALSE(profile().HasCue(3));
    profile().AddCue(false, {Cue("cue_maple")});
    EXPECT_TRUE(profile().HasCue(Cue("cue_maple").Index));
    EXPECT_EQ(Plimber::Game::GameValues::GetValue("c_cp"), 1);
    profile().AddCue(false, {Cue("cue_maple")});
    // Adding a cue the list already holds doesn't raise the counter.
    EXPECT_EQ(Plimber::Game::GameValues::GetValue("c_cp"), 1);
}

} // namespace
