/*
 * Exercises a store of typed cells addressed by table, entry and column, both in memory and
 * through its file. Most persistence tests save from one store and load into another, so that the
 * values must have come from disk. Saves and loads also run in the background: SaveAsync returns a
 * ticket and WaitForSaves blocks until the writes are over, while the routine forms advance only
 * as the harness steps frames. Further tests damage the file and expect the last good copy to be
 * restored.
 */
#include "engine/storage/DataTableStore.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace engine;

namespace {

// The values are picked to be easy to spoil on the way to disk and back: an integer beyond 32 bits
// that a double could not hold exactly, a column name ending in a blank, and a text with quotes.
// The braces fix the kind of each number, since int32, int64 and float are distinct kinds.
void Fill(DataTableStore& s) {
    s.Add("cues", "starter", "Purchased", true);
    s.Add("cues", "starter", "Level", int32_t{3});
    s.Add("cues", "rare", "Level", int32_t{1});
    s.Add("stats", "timers", "free", int64_t{3155378975999999999});
    s.Add("cue_stats", "common", "inc_power ", 0.5f);
    s.Add("stats", "guid", "matchGuid", std::string("a \"quoted\" id"));
}

// Replaces the whole file. The stream is a temporary, so the bytes are written out and the file is
// closed before the next statement runs.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Worker threads run on wall time while the harness steps simulated frames.
bool StepUntil(testsupport::Harness& h, const std::function<bool()>& done) {
    // The limit is 10 seconds of wall time on a clock that never jumps, so a routine that hangs
    // ends as a failed test and not as an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The last argument of Get asks for a missing cell to be added. The result is optional, so a cell
// that holds 0 can be told from one that is not there.
TEST(DataTableStore, ReadRulesAddOnlyToExistingEntries) {
    LogCapture log;
    DataTableStore s;
    Fill(s);
    // An existing entry without the column: the kind's zero value, and the cell is now in the table.
    EXPECT_EQ(s.Get<int32_t>("cues", "starter", "Cards", true), 0);
    EXPECT_NE(s.Find("cues", "starter", "Cards"), nullptr);
    EXPECT_TRUE(log.Contains("[DataTableStore] added missing cell 'Cards'"));
    // A missing entry: nothing, and nothing added.
    EXPECT_EQ(s.Get<int32_t>("cues", "legend", "Cards", true), std::nullopt);
    EXPECT_FALSE(s.EntryExists("cues", "legend"));
    EXPECT_EQ(s.Get<int32_t>("nope", "x", "y", true), std::nullopt);
    EXPECT_FALSE(s.TableExists("nope"));
    // Another kind reads as nothing, also with add-if-missing, and keeps its value.
    EXPECT_EQ(s.Get<float>("cues", "starter", "Level", true), std::nullopt);
    EXPECT_EQ(s.Get<int32_t>("cues", "starter", "Level"), 3);
    // Column names are exact: the trailing blank matters.
    EXPECT_EQ(s.Get<float>("cue_stats", "common", "inc_power"), std::nullopt);
    EXPECT_EQ(s.Get<float>("cue_stats", "common", "inc_power "), 0.5f);
}

// Add creates the table, entry and column as needed, while Set needs the entry and may only add a
// column to it. Neither changes the kind of an existing cell, so after both float attempts the
// value is still 2. An empty table name is refused.
TEST(DataTableStore, SetNeedsAnEntryAndTheSameKindAddCreates) {
    DataTableStore s;
    EXPECT_FALSE(s.Set("t", "e", "c", int32_t{1}));
    EXPECT_TRUE(s.Add("t", "e", "c", int32_t{1}));
    EXPECT_TRUE(s.Set("t", "e", "c", int32_t{2}));
    EXPECT_TRUE(s.Set("t", "e", "d", std::string("new column")));
    EXPECT_FALSE(s.Set("t", "e", "c", 2.0f));
    EXPECT_FALSE(s.Add("t", "e", "c", 2.0f));
    EXPECT_EQ(s.Get<int32_t>("t", "e", "c"), 2);
    EXPECT_FALSE(s.Add("", "e", "c", int32_t{1}));
}

TEST(DataTableStore, SaveAndLoadKeepEveryKindAndTheOrder) {
    testsupport::TempDir dir;
    DataTableStore a;
    Fill(a);
    for (int i = 0; i < 20; ++i)
        a.Add("levels", std::to_string(20 - i), "shots", int32_t{i});
    ASSERT_TRUE(a.SaveTo(dir.File("t.db")));
    DataTableStore b;
    ASSERT_TRUE(b.LoadFrom(dir.File("t.db")));
    EXPECT_EQ(b.Get<bool>("cues", "starter", "Purchased"), true);
    EXPECT_EQ(b.Get<int64_t>("stats", "timers", "free"), int64_t{3155378975999999999});
    EXPECT_EQ(b.Get<float>("cue_stats", "common", "inc_power "), 0.5f);
    EXPECT_EQ(b.Get<std::string>("stats", "guid", "matchGuid"), "a \"quoted\" id");
    const DataTable* levels = b.Table("levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->Count(), 20u);
    // The keys were added from "20" down to "1", so this order can only be the order of insertion;
    // sorting by text or by number would put "1" first.
    EXPECT_EQ(levels->KeyAt(0), "20");
    EXPECT_EQ(levels->KeyAt(19), "1");
    EXPECT_EQ(b.tables().tables().front().name(), "cues");
}

TEST(DataTableStore, NamesAreDataNotSql) {
    testsupport::TempDir dir;
    DataTableStore a;
    // The quote would end a string literal if a name were pasted into a statement. The same text
    // serves as table, entry, column and value, so each of them has to come back unchanged.
    const std::string evil = "x'); DROP TABLE store_cells; --";
    a.Add(evil, evil, evil, std::string(evil));
    ASSERT_TRUE(a.SaveTo(dir.File("t.db")));
    DataTableStore b;
    ASSERT_TRUE(b.LoadFrom(dir.File("t.db")));
    EXPECT_EQ(b.Get<std::string>(evil, evil, evil), evil);
}

TEST(DataTableStore, DamagedWorkingCopiesFallBackToTheLastGoodCopy) {
    testsupport::Harness h;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"truncated",
         [](const std::string& p) {
             // The file is read completely before WriteBytes empties it, then cut to its first
             // third.
             std::string bytes = ReadBytes(p);
             WriteBytes(p, bytes.substr(0, bytes.size() / 3));
         }},
        {"random bytes",
         [](const std::string& p) {
             // A fixed seed gives the same bytes on each run.
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(rng());
             WriteBytes(p, bytes);
         }},
        {"empty", [](const std::string& p) { WriteBytes(p, ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataTableStore a("player.db");
        Fill(a);
        // The extra entries make the file larger, so that the cut takes away real content. The
        // last of them is checked after the restore.
        for (int i = 0; i < 200; ++i)
            a.Add("big", "e" + std::to_string(i), "v", int32_t{i});
        ASSERT_TRUE(a.Save());
        DataTableStore b("player.db");
        ASSERT_TRUE(b.Load()); // a good load keeps a last good copy
        const std::string path = b.DataPath();
        c.damage(path);
        LogCapture log;
        DataTableStore d("player.db");
        EXPECT_TRUE(d.Load());
        // The damaged file is moved aside under a new name, not deleted, and the log says where it
        // went.
        EXPECT_TRUE(log.Contains("kept as '" + path + ".corrupt.1'"));
        EXPECT_TRUE(std::filesystem::exists(path + ".corrupt.1"));
        EXPECT_EQ(d.Get<int32_t>("cues", "starter", "Level"), 3);
        EXPECT_EQ(d.Get<int32_t>("big", "e199", "v"), 199);
        // The restored file is a sound store again.
        DataTableStore e("player.db");
        EXPECT_TRUE(e.Load());
        // The harness and its data folder are shared by all cases, so this name has to be free
        // again before the next one expects it.
        std::filesystem::remove(path + ".corrupt.1");
    }
}

TEST(DataTableStore, DamagedCopyWithoutBackupLoadsEmptyAndKeepsTheFile) {
    testsupport::Harness h;
    DataTableStore a("p.db");
    // The text starts like a SQLite header but no database follows. No store has loaded this file
    // before, so there is no last good copy to fall back on.
    WriteBytes(a.DataPath(), "SQLite format 3 but not really");
    LogCapture log;
    EXPECT_FALSE(a.Load());
    EXPECT_TRUE(log.Contains("no good copy"));
    EXPECT_EQ(a.tables().tables().size(), 0u);
    EXPECT_EQ(ReadBytes(a.DataPath() + ".corrupt.1"), "SQLite format 3 but not really");
    // A save over the moved file works.
    a.Add("t", "e", "c", int32_t{1});
    EXPECT_TRUE(a.Save());
}

TEST(DataTableStore, AsyncSaveWritesTheSnapshotOfItsRequest) {
    testsupport::Harness h;
    DataTableStore s("p.db");
    s.Add("stats", "ftue", "eventFtue", int32_t{1});
    // The bulk makes the write take longer, so the changes below are more likely to arrive while
    // it is still running.
    for (int i = 0; i < 2000; ++i)
        s.Add("big", "e" + std::to_string(i), "v", int32_t{i});
    auto first = s.SaveAsync();
    // Changes after the request are not part of it.
    s.Set("stats", "ftue", "eventFtue", int32_t{2});
    s.Add("stats", "later", "x", true);
    // The check store reads from disk, so the write has to be over first.
    s.WaitForSaves();
    EXPECT_TRUE(first->done());
    EXPECT_TRUE(first->ok());
    DataTableStore check("p.db");
    ASSERT_TRUE(check.Load());
    EXPECT_EQ(check.Get<int32_t>("stats", "ftue", "eventFtue"), 1);
    EXPECT_FALSE(check.EntryExists("stats", "later"));
    EXPECT_EQ(check.Get<int32_t>("big", "e1999", "v"), 1999);
}

// Thirty saves are requested without waiting, and an older snapshot must not overwrite a newer
// one. The synchronous save at i = 15 writes 115, then the requests for 16 to 30 follow, so the
// file must end with 30.
TEST(DataTableStore, NewestSaveWinsWhateverTheOrderTheyFinish) {
    testsupport::Harness h;
    DataTableStore s("p.db");
    std::vector<std::shared_ptr<SaveTicket>> tickets;
    for (int i = 1; i <= 30; ++i) {
        s.Add("stats", "n", "v", int32_t{i});
        tickets.push_back(s.SaveAsync());
        if (i == 15) {
            s.Set("stats", "n", "v", int32_t{100 + i});
            EXPECT_TRUE(s.Save()); // a synchronous save between async ones
        }
    }
    s.WaitForSaves();
    for (auto& t : tickets)
        EXPECT_TRUE(t->done());
    DataTableStore check("p.db");
    ASSERT_TRUE(check.Load());
    EXPECT_EQ(check.Get<int32_t>("stats", "n", "v"), 30);
}

TEST(DataTableStore, AsyncLoadRaisesLoadedOnTheMainThread) {
    testsupport::Harness h;
    {
        DataTableStore w("g.db");
        Fill(w);
        ASSERT_TRUE(w.Save());
    }
    DataTableStore s("g.db");
    const auto mainThread = std::this_thread::get_id();
    int fired = 0;
    s.loaded.Add([&] {
        // The handlers run on the thread that steps the frames, and the loaded values can already
        // be read at that point.
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_EQ(s.Get<int32_t>("cues", "starter", "Level"), 3);
        ++fired;
    });
    auto handle = h.engine().StartRoutine(s.LoadAsync());
    ASSERT_TRUE(StepUntil(h, [&] { return handle.IsFinished(); }));
    EXPECT_EQ(fired, 1);
}

TEST(DataTableStore, SaveAsyncRoutineEndsWhenWritten) {
    testsupport::Harness h;
    DataTableStore s("g.db");
    Fill(s);
    auto handle = h.engine().StartRoutine(s.SaveAsyncRoutine());
    ASSERT_TRUE(StepUntil(h, [&] { return handle.IsFinished(); }));
    DataTableStore check("g.db");
    // No WaitForSaves is needed here, because a finished routine means the file has been written.
    EXPECT_TRUE(check.Load());
    EXPECT_EQ(check.Get<bool>("cues", "starter", "Purchased"), true);
}

// Load has to wait for the saves already requested. In round 2 the first save carries 2 and the
// second 102; a load that did not wait could bring back either 2 or the value from before the
// round.
TEST(DataTableStore, LoadAfterAnAsyncSaveReadsWhatThatSaveWrote) {
    testsupport::Harness h;
    DataTableStore s("p.db");
    for (int i = 0; i < 3000; ++i)
        s.Add("big", "e" + std::to_string(i), "v", int32_t{i});
    s.Add("stats", "n", "v", int32_t{1});
    ASSERT_TRUE(s.Save());
    for (int round = 2; round <= 6; ++round) {
        SCOPED_TRACE(round);
        s.Set("stats", "n", "v", int32_t{round});
        s.SaveAsync();
        s.Set("stats", "n", "v", int32_t{100 + round});
        s.SaveAsync(); // queued behind the one in flight
        ASSERT_TRUE(s.Load());
        EXPECT_EQ(s.Get<int32_t>("stats", "n", "v"), 100 + round);
        s.WaitForSaves();
        DataTableStore disk("p.db");
        ASSERT_TRUE(disk.Load());
        // Once no save is pending, memory and file must agree; a late write of the older snapshot
        // would show up here.
        EXPECT_EQ(disk.Get<int32_t>("stats", "n", "v"), s.Get<int32_t>("stats", "n", "v"));
    }
}

// Two loads of the same store overlap. Each must finish and raise loaded once, hence the count of
// 2, and the log must hold no line tagged [Routine].
TEST(DataTableStore, TwoAsyncLoadsAtOnceBothFinish) {
    testsupport::Harness h;
    {
        DataTableStore w("g.db");
        Fill(w);
        ASSERT_TRUE(w.Save());
    }
    LogCapture log;
    DataTableStore s("g.db");
    int fired = 0;
    s.loaded.Add([&] { ++fired; });
    auto first = h.engine().StartRoutine(s.LoadAsync());
    auto second = h.engine().StartRoutine(s.LoadAsync());
    ASSERT_TRUE(StepUntil(h, [&] { return first.IsFinished() && second.IsFinished(); }));
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(log.Contains("[Routine]"));
    EXPECT_EQ(s.Get<int32_t>("cues", "starter", "Level"), 3);
}
