/*
 * Checks how items take their packs from the boosters table, charge the profile for a purchase and
 * keep their quantity in its inventory, together with chalk equipping, booster use counts and item
 * rewards. The fixture supplies the catalogue, the profile and the two stores. Items read packs
 * from the game store, while counts and currency belong to the player's side. Several tests carry
 * one balance and one quantity through a chain of steps, so moving or adding a step changes the
 * numbers expected after it.
 */
#include "EconomyFixture.h"

#include "data/DataEnvironment.h"
#include "data/ItemReward.h"
#include "data/PlayerData_KEYS.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

#include <vector>

using economytest::EconomyTest;

namespace {

class ItemTest : public EconomyTest {};

TEST_F(ItemTest, PacksComeFromTheBoostersTable) {
    // Shipped: glove packs 1/200, 5/850, 12/1800 in gold; "default" stays as authored.
    const Item& glove = ItemById("glove");
    EXPECT_EQ(glove.GetPack("pack1"), CostsInfo(1, 200, Currency::Gold));
    EXPECT_EQ(glove.GetPack("pack3"), CostsInfo(12, 1800, Currency::Gold));
    EXPECT_EQ(glove.GetPack("default"), CostsInfo(1, 100, Currency::Gold));
    EXPECT_EQ(glove.GetPack("pack9"), CostsInfo(1, 100, Currency::Gold)) << "an unknown pack is the default one";
    // The default chalk has an empty row: nothing read, nothing lost.
    EXPECT_EQ(ItemById("chalk_default").cost.size(), 1u);

    // One boosters row and what Init must make of it. Packs that must be missing are listed apart,
    // because reading them through GetPack would give the default pack instead of a failure.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> cells;
        std::vector<std::pair<const char*, CostsInfo>> packs; // expected after Init
        std::vector<const char*> absent;
    };
    // The chips columns give gold prices and the bills columns gem prices. A half goes to the even
    // neighbour, for the amount and the price alike: 2.5 gives 2 and 3.5 gives 4, 150.5 gives 150
    // and 151.5 gives 152.
    const std::vector<Case> cases = {
        {"halves round to even",
         {{"pack1_amount", 2.5f}, {"pack1_chips", 150.5f}, {"pack2_amount", 3.5f}, {"pack2_chips", 151.5f}},
         {{"pack1", CostsInfo(2, 150, Currency::Gold)}, {"pack2", CostsInfo(4, 152, Currency::Gold)}},
         {}},
        {"the gem pass wins for the same pack",
         {{"pack1_amount", 1}, {"pack1_chips", 100}, {"pack1_bills", 3}},
         {{"pack1", CostsInfo(1, 3, Currency::Gem)}},
         {}},
        {"the loop stops at the first missing pack",
         {{"pack1_amount", 1}, {"pack1_chips", 100}, {"pack3_amount", 1}, {"pack3_chips", 100}},
         {{"pack1", CostsInfo(1, 100, Currency::Gold)}},
         {"pack3"}},
        {"a negative price is refused, the next pack still read",
         {{"pack1_amount", 5}, {"pack1_chips", -300}, {"pack2_amount", 1}, {"pack2_chips", 10}},
         {{"pack2", CostsInfo(1, 10, Currency::Gold)}},
         {"pack1"}},
    };
    for (const auto& c : cases) {
        // A new store for each case, so that no cell of one row is still there when the next is
        // read.
        engine::DataTableStore store;
        for (const auto& [column, value] : c.cells)
            store.Add("boosters", "probe", column, value);
        // Init finds its table through this global pointer, so it has to be set before Init runs.
        Korvane::Core::DataEnvironment::Get().GameData = &store;
        Item item("PROBE", Costs());
        // The table row is found by id, not by the tag given to the constructor, so the id must be
        // in place before Init.
        item.id = "probe";
        item.Init();
        for (const auto& [pack, info] : c.packs)
            EXPECT_EQ(item.GetPack(pack), info) << c.what << " " << pack;
        // Contains looks at the packs really held, whereas GetPack answers an unknown name with
        // the default pack.
        for (const char* pack : c.absent)
            EXPECT_FALSE(item.cost.Contains(pack)) << c.what << " " << pack;
        EXPECT_TRUE(item.cost.Contains("default")) << c.what;
    }
    // The last local store is gone once the loop ends, so the pointer goes back to the fixture's
    // store before anything else reads it.
    Korvane::Core::DataEnvironment::Get().GameData = &gameStore;
}

TEST_F(ItemTest, AnItemWithoutARowKeepsItsPrices) {
    // The capture has to exist before Init, which writes the line looked for below.
    engine::LogCapture log;
    Item item("X", Costs("default", CostsInfo(2, 40, Currency::Gem)));
    item.id = "nothing";
    item.Init();
    EXPECT_EQ(item.cost.size(), 1u);
    EXPECT_TRUE(log.Contains("Dont exist nothing on table boosters"));
}

TEST_F(ItemTest, BuyingPacks) {
    Item& ghost = ItemById("ghost_shot"); // pack2: 5 for 500 gold
    int paid = 0, unpaid = 0, saves = 0;
    // The event comes once for each unit, not once for each purchase, and its second argument
    // tells whether the unit was paid. A pack of 5 therefore raises paid by 5.
    ghost.OnBuy.Add([&](const CostsInfo&, bool ok, bool save) {
        (ok ? paid : unpaid)++;
        saves += save ? 1 : 0;
    });
    bool failed = false;
    // A new profile has 250 gold, so this brings it to exactly the price of pack2 and the purchase
    // leaves 0.
    profile().AddCurrency(Currency::Gold, 250, false, false, "", false); // 500
    EXPECT_TRUE(ghost.Buy("pack2", "POWERUP-GHOST"));
    EXPECT_EQ(ghost.Quantity(), 5);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 0);
    EXPECT_EQ(paid, 5);
    EXPECT_TRUE(engine::PreferenceStore::Current().HasKey("PDPK"));
    // Short: one unpaid event per unit, nothing added, the error feedback.
    EXPECT_FALSE(ghost.Buy("pack1", "POWERUP-GHOST", nullptr, [&] { failed = true; }));
    EXPECT_TRUE(failed);
    // pack1 holds one unit, hence one unpaid event.
    EXPECT_EQ(unpaid, 1);
    EXPECT_EQ(ghost.Quantity(), 5);
    // Free units: value 0 always succeeds.
    EXPECT_TRUE(ghost.Buy(CostsInfo(3, 0, Currency::Gold), "", true, nullptr, nullptr));
    EXPECT_EQ(ghost.Quantity(), 8);
    EXPECT_EQ(paid, 8);
    // Quantity 0 charges, adds nothing and raises nothing.
    profile().AddCurrency(Currency::Gold, 10, false, false, "", false);
    EXPECT_TRUE(ghost.Buy(CostsInfo(0, 10, Currency::Gold), "", true, nullptr, nullptr));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 0);
    EXPECT_EQ(ghost.Quantity(), 8);
    // Still the 8 paid units and the 1 unpaid from before.
    EXPECT_EQ(paid + unpaid, 9);
    // The count form names "pack2-Gem", which no table pack has: it buys the default pack.
    profile().AddCurrency(Currency::Gold, 100, false, false, "", false);
    EXPECT_TRUE(ghost.Buy(2, "", Currency::Gem, ""));
    // Neither the count of 2 nor the gem currency has an effect here: the default pack gives 1
    // unit for 100 gold, so 8 becomes 9 and the balance goes back to 0.
    EXPECT_EQ(ghost.Quantity(), 9);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 0);
}

TEST_F(ItemTest, NoPackNoProfileNoPurchase) {
    // Costs built with a named pack hold that pack alone. With no default to fall back on, "other"
    // has no price, and 250 gold cannot help.
    Item bare("BARE", Costs("pack1", CostsInfo(1, 5, Currency::Gold)));
    int events = 0;
    bool failed = false;
    bare.OnBuy.Add([&](const CostsInfo&, bool, bool) { ++events; });
    EXPECT_FALSE(bare.Buy("other", "", nullptr, [&] { failed = true; }));
    EXPECT_TRUE(failed);
    // Unlike a purchase that is short of gold, one without a price raises no unpaid event; the
    // failure callback is the sole signal.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 250);
}

TEST_F(ItemTest, AnalyticsNames) {
    // A POWERUP tag keeps the part after its dash, while CHALK on either side of the dash gives
    // one name for all the chalks here, whatever their colour. Single words and the cue tag give
    // an empty name.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"POWERUP-GHOST", "BOOSTER_GHOST"},
        {"CHALK-BLUE", "BOOSTER_CHALK"},
        {"X-CHALK", "BOOSTER_CHALK"},
        {"BOOSTER", ""},
        {"ITEM", ""},
        {"POWERUP", ""},
        {"CUE-OAK", ""},
    };
    for (const auto& [tag, name] : cases)
        EXPECT_EQ(Item::AnalyticsName(tag), name) << tag;
}

TEST_F(ItemTest, LocksUseAndCleaning) {
    Item& undo = ItemById("undo");
    EXPECT_FALSE(undo.Locked());
    // The lock state is an inventory entry of its own, under the tag with "-lock" added, and
    // setting it to false leaves that entry present too.
    undo.Locked(false);
    EXPECT_TRUE(profile().ItemInventory().Has("POWERUP-UNDO-lock"));
    undo.Locked(true);
    EXPECT_TRUE(undo.Locked());
    undo.Quantity(2);
    // The argument decides whether a unit is taken: false leaves the 2 units alone, true brings
    // them down to 1.
    undo.Use(false);
    EXPECT_EQ(undo.Quantity(), 2);
    undo.Use(true);
    EXPECT_EQ(undo.Quantity(), 1);
    undo.CleanInventory();
    EXPECT_EQ(undo.Quantity(), 0);
    // Cleaning sets the count to 0 but keeps the entry, so Has cannot be used to ask whether any
    // units are left.
    EXPECT_TRUE(profile().ItemInventory().Has("POWERUP-UNDO"));
    // Using an item at 0 stays at 0 and does not go negative.
    undo.Use(true);
    EXPECT_EQ(undo.Quantity(), 0);
}

// Uses are counted in the player's stats table under the booster's id, apart from the quantity. A
// use that takes nothing therefore counts as well, and the two calls make 2.
TEST_F(ItemTest, BoosterUseCounts) {
    Booster probe("POWERUP-PROBE", Costs(), 9, "", "");
    probe.id = "probe";
    EXPECT_EQ(probe.UseCount(), 0);
    EXPECT_FALSE(playerStore->Find("stats", "boosters", "probe")) << "reading creates no cell";
    probe.Use(false);
    probe.Use(true); // nothing to take, still counted
    EXPECT_EQ(probe.UseCount(), 2);
    EXPECT_EQ(probe.Quantity(), 0);
    // The shipped boosters start at 0.
    EXPECT_EQ(static_cast<Booster&>(ItemById("ghost_shot")).UseCount(), 0);
}

TEST_F(ItemTest, ChalkEquipsWhenOwnedElseTheDefault) {
    Chalk& pro = *catalogue.chalks[2];
    std::vector<Item*> equipped;
    // The listener sits on the chalk that was asked for, but the event carries the one that was
    // equipped. For a chalk the player does not own that is the default, at index 0.
    pro.OnEquip.Add([&](Item& i) { equipped.push_back(&i); });
    pro.Equip();
    EXPECT_EQ(profile().EquipedChalk(), catalogue.chalks[0].get());
    EXPECT_EQ(profile().EquipedChalkIndex(), 0);
    ASSERT_EQ(equipped.size(), 1u);
    EXPECT_EQ(equipped[0], catalogue.chalks[0].get());
    EXPECT_TRUE(engine::PreferenceStore::Current().HasKey("PDPK"));
    // A price of 0 makes the chalk owned without touching the balance, which is what lets the
    // second Equip succeed.
    ASSERT_TRUE(pro.Buy(CostsInfo(1, 0, Currency::Gold), "", true, nullptr, nullptr));
    pro.Equip();
    EXPECT_EQ(profile().EquipedChalk(), &pro);
    EXPECT_EQ(equipped.back(), &pro);
    // An index outside the list gives no chalk; the neutral chalk is all ones.
    profile().EquipedChalkIndex(9);
    EXPECT_EQ(profile().EquipedChalk(), nullptr);
    const Chalk neutral;
    EXPECT_EQ(neutral.name, "Default");
    EXPECT_EQ(neutral.maxLimit, -1);
    EXPECT_EQ(neutral.GetPack("default"), CostsInfo(1, 100, Currency::Gold));
    for (float v : {neutral.Impulse(), neutral.BallDistance(), neutral.PreviewWhiteBallDistance(),
                    neutral.PreviewOtherBallDistance()})
        EXPECT_EQ(v, 1.0f);
}

TEST_F(ItemTest, RewardsIntoTheInventory) {
    profile().ItemInventory().Set("POWERUP-UNDO", 2);
    const ItemReward reward{{"POWERUP-UNDO", 3}, {"POWERUP-GLOVE", 1}};
    // With set, the reward's count replaces the one held, so 2 becomes 3; without it the count is
    // added, so 2 becomes 5. An entry the inventory lacks, like the glove, is added only with
    // create.
    struct Case {
        bool set, create;
        int32_t undo;
        bool gloveAdded;
    };
    for (const Case c : {Case{false, false, 5, false}, Case{true, false, 3, false}, Case{false, true, 5, true}}) {
        // Each case starts again from 2 undos and no glove, or the counts would pile up from one
        // case to the next.
        profile().ItemInventory(ItemInventory());
        profile().ItemInventory().Set("POWERUP-UNDO", 2);
        reward.ApplyToInventory(c.set, c.create);
        EXPECT_EQ(profile().ItemInventory().Get("POWERUP-UNDO"), c.undo);
        EXPECT_EQ(profile().ItemInventory().Has("POWERUP-GLOVE"), c.gloveAdded);
        if (c.gloveAdded) {
            EXPECT_EQ(profile().ItemInventory().Get("POWERUP-GLOVE"), 1);
        }
    }
    reward.ApplyToData("POWERUP-GLOVE", false, false);
    // The result is read from the player store's "itens" table, where the tag names the row.
    EXPECT_EQ(playerStore->Get<int32_t>("itens", "POWERUP-GLOVE", "Quantity"), 1);
}

} // namespace
