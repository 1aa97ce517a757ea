#include "../data/SavedGame.h"
#include "../engine/storage/KillWriter.h"
#include "MatchTable.h"

#include "engine/storage/SaveOperation.h"
#include "foundation/framework/GameValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace matchtest;
using Plimber::Game::GameValues;

namespace {

class KilledBooking : public savetest::SavedGameTest {
protected:
    int Wins() { return GameValues::GetValue("c_mv") + GameValues::GetValue("c_omv"); }
};

} // namespace

// A won match is booked by the real end of match while the game is killed at a spread of moments:
// the gold, the experience, the counters, the lent cue given back and the player tables land
// together, and no confirmed win is lost.
TEST_F(KilledBooking, ABookingKilledAnywhereIsWholeAndKeepsEveryConfirmedWin) {
    int confirmed = 0;
    for (int trial = 0; trial < storagetest::KillTrials(); ++trial) {
        SCOPED_TRACE(trial);
        Forget();
        Reopen();
        Close();
        std::mt19937 rng(2000 + static_cast<unsigned>(trial));
        const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150000)(rng));
        const auto wins = storagetest::KillAfterReports(
            after,
            [&](const storagetest::Report& report) {
                Reopen();
                MatchTable t(h, [](ServerController& holder) {
                    holder.hasDetails = true;
                    holder.careerLevel = 3;
                    holder.goldReward = 150;
                    holder.matchXP = 40;
                });
                const int oak = catalogue.GetCueIndex(catalogue.FindCue("cue_oak"));
                report(storagetest::kReady);
                for (;;) {
                    {
                        // A cue lent for the match, given back by the booking.
                        engine::SaveOperation lend;
                        engine::PreferenceStore::Current().SetInt("cueTrial", oak);
                        profile().equipedCue(Cue("cue_oak"));
                    }
                    t.referee->IsGameFinished = false;
                    t.referee->GameFinished(true, 0, false, 40);
                    report("won");
                }
            },
            true);
        Reopen();
        ASSERT_TRUE(save->loaded());
        EXPECT_FALSE(std::filesystem::exists(SavePath() + ".corrupt.1"));
        const int booked = Wins();
        EXPECT_GE(booked, static_cast<int>(wins.size())) << "a confirmed win was lost";
        EXPECT_LE(booked, static_cast<int>(wins.size()) + 1);
        EXPECT_EQ(Gold(), 250 + 150 * booked);
        EXPECT_EQ(profile().exp(), static_cast<uint32_t>(40 * booked));
        // Lent and not given back, or given back: never half of either.
        EXPECT_EQ(engine::PreferenceStore::Current().HasKey("cueTrial"), player().EquippedCue == "cue_oak");
        confirmed += static_cast<int>(wins.size());
    }
    RecordProperty("confirmed", confirmed);
}
