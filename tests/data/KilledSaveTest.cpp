#include "SavedGame.h"

#include "../engine/storage/KillWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

using savetest::SavedGameTest;

namespace {

// Each kind of save killed at a spread of moments: afterwards the save opens, holds no half of an
// operation (no gold spent without its cue, no reset half done), keeps every result the game had
// confirmed and was never reset to a new player's.
class KilledSave : public SavedGameTest {
protected:
    // Runs `work` in a child on this data folder, killed at a seeded moment; then reopens the save.
    // Without `fromStart`, the kill's delay counts from the end of the child's start.
    std::vector<std::string> KillTrial(int trial, const std::function<void(const storagetest::Report&)>& work,
                                       bool fromStart = false) {
        std::mt19937 rng(1000 + static_cast<unsigned>(trial));
        const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150000)(rng));
        Close();
        auto lines = storagetest::KillAfterReports(
            after,
            [&](const storagetest::Report& report) {
                Reopen();
                if (!fromStart) report(storagetest::kReady);
                work(report);
            },
            !fromStart);
        Reopen();
        EXPECT_TRUE(save->loaded());
        EXPECT_FALSE(std::filesystem::exists(SavePath() + ".corrupt.1")) << "a kill is no damage";
        return lines;
    }

    // A new player on an empty folder.
    void NewPlayer() {
        Forget();
        Reopen();
    }

    bool Owned(const std::string& id) { return player().HavePurchaseCue(id); }

    // Gold spent only on cues the player has.
    void ExpectWhole() { EXPECT_EQ(Gold(), 250 - 10 * BoughtCues()); }

    int confirmed = 0;
};

} // namespace

TEST_F(KilledSave, APurchaseKilledAnywhereIsWholeOrAbsent) {
    for (int trial = 0; trial < storagetest::KillTrials(); ++trial) {
        SCOPED_TRACE(trial);
        NewPlayer();
        const auto bought = KillTrial(trial, [&](const storagetest::Report& report) {
            for (const auto& cue : catalogue.Cues)
                if (!Owned(cue->ID) && player().PurchaseCue(cue->ID, 10, Currency::Gold, 1, false)) report(cue->ID);
        });
        ExpectWhole();
        for (const auto& id : bought)
            EXPECT_TRUE(Owned(id)) << id << " was confirmed";
        confirmed += static_cast<int>(bought.size());
    }
    RecordProperty("confirmed", confirmed);
}

TEST_F(KilledSave, AnEquipKilledAnywhereLeavesOneCueEquipped) {
    const std::vector<std::string> cycle = {"cue_oak", "cue_birch", "cue_starter"};
    for (int trial = 0; trial < storagetest::KillTrials(); ++trial) {
        SCOPED_TRACE(trial);
        NewPlayer();
        ASSERT_TRUE(player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false));
        ASSERT_TRUE(player().PurchaseCue("cue_birch", 10, Currency::Gold, 1, false));
        const auto equipped = KillTrial(trial, [&](const storagetest::Report& report) {
            for (size_t i = 0;; ++i) {
                profile().equipedCue(Cue(cycle[i % cycle.size()]));
                report(cycle[i % cycle.size()]);
            }
        });
        int marked = 0;
        for (const auto& cue : catalogue.Cues)
            if (save->Tables().Get<bool>("cues", cue->ID, "Equipped").value_or(false)) ++marked;
        EXPECT_EQ(marked, 1);
        // The last confirmed equip, or the one after it that the kill caught after its commit.
        const std::string last = equipped.empty() ? "cue_starter" : equipped.back();
        const size_t at = static_cast<size_t>(std::find(cycle.begin(), cycle.end(), last) - cycle.begin());
        const std::string next = cycle[(at + 1) % cycle.size()];
        EXPECT_TRUE(player().EquippedCue == last || player().EquippedCue == next) << player().EquippedCue;
        ExpectWhole();
        confirmed += static_cast<int>(equipped.size());
    }
    RecordProperty("confirmed", confirmed);
}

TEST_F(KilledSave, AResetKilledAnywhereIsWholeOrAbsent) {
    for (int trial = 0; trial < storagetest::KillTrials(); ++trial) {
        SCOPED_TRACE(trial);
        NewPlayer();
        const auto steps = KillTrial(trial, [&](const storagetest::Report& report) {
            for (;;) {
                if (player().PurchaseCue("cue_oak", 10, Currency::Gold, 1, false)) report("bought");
                profile().ResetData();
                report("reset");
            }
        });
        // Never a reset profile that still owns its cue, nor a cue bought with gold not spent.
        ExpectWhole();
        EXPECT_LE(BoughtCues(), 1);
        confirmed += static_cast<int>(steps.size());
    }
    RecordProperty("confirmed", confirmed);
}

TEST_F(KilledSave, AFirstStartKilledAnywhereStartsWhole) {
    const size_t shippedRows = playerStore->Table("cues")->Count();
    for (int trial = 0; trial < storagetest::KillTrials(); ++trial) {
        SCOPED_TRACE(trial);
        Forget();
        const auto starts = KillTrial(
            trial,
            [&](const storagetest::Report& report) {
                for (;;) {
                    Forget();
                    Reopen();
                    profile().SaveData();
                    report("started");
                }
            },
            true);
        ASSERT_NE(save->Tables().Table("cues"), nullptr);
        EXPECT_EQ(save->Tables().Table("cues")->Count(), shippedRows);
        EXPECT_EQ(player().EquippedCue, "cue_starter");
        ExpectWhole();
        EXPECT_EQ(BoughtCues(), 0);
        confirmed += static_cast<int>(starts.size());
    }
    RecordProperty("confirmed", confirmed);
}
