/*
 * Checks that a save is atomic by killing a child that saves in a loop, then loading the file in
 * the parent. Each state gives every row one mark, so rows with different marks would expose a
 * mix.
 */
#include "KillWriter.h"

#include "engine/storage/DataTableStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace engine;

namespace {

void State(DataTableStore& s, int32_t mark) {
    s.Clear();
    for (int i = 0; i < 3000; ++i)
        s.Add("cues", "cue" + std::to_string(i), "Cards", int32_t{mark});
}

} // namespace

// A process killed while it saves leaves the old state or the new one, never a mix.
TEST(DataTableStoreKilled, SigkillMidSaveLeavesOneWholeState) {
    testsupport::TempDir dir;
    const std::string path = dir.File("player.db");
    {
        DataTableStore s;
        State(s, 0);
        ASSERT_TRUE(s.SaveTo(path));
    }
    // The kill comes after 15, 26, up to 70 ms, to hit different points of a save.
    for (int round = 0; round < 6; ++round) {
        storagetest::KillWriterAfter(std::chrono::milliseconds(15 + 11 * round), [&] {
            DataTableStore s;
            for (int32_t mark = 1;; ++mark) {
                State(s, mark);
                s.SaveTo(path);
            }
        });
        // A fatal failure inside the helper only returns from the helper, so the test must stop
        // itself here.
        ASSERT_FALSE(HasFatalFailure());
        DataTableStore check;
        ASSERT_TRUE(check.LoadFrom(path)) << "round " << round;
        const DataTable* cues = check.Table("cues");
        ASSERT_NE(cues, nullptr);
        ASSERT_EQ(cues->Count(), 3000u);
        const auto first = check.Get<int32_t>("cues", "cue0", "Cards");
        ASSERT_TRUE(first.has_value());
        // Any mark passes, as long as all rows share it.
        for (size_t i = 0; i < cues->Count(); ++i)
            ASSERT_EQ(check.Get<int32_t>("cues", cues->KeyAt(i), "Cards"), first) << "round " << round;
    }
}
