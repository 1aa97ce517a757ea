// Every file in tests/data/shots is played on the real match table and must end as it was recorded.
// POOL_RECORD_SHOTS=1 plays them and writes what it saw back into the files instead (review the diff).
#include "ShotReplay.h"
#include "ShotFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

using namespace shottest;
namespace fs = std::filesystem;

namespace {

// Only the exact value "1" records; unset, empty or "true" all leave the replay comparing.
bool Recording() {
    const char* v = std::getenv("POOL_RECORD_SHOTS");
    return v && std::string(v) == "1";
}

std::vector<fs::path> ShotFiles() {
    std::vector<fs::path> files;
    // With an error code the iterator does not throw on a folder that cannot be opened but yields
    // nothing, and the list stays empty. TheFolderIsFound turns that into a failure.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(POOL_SHOTS_DIR, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is not specified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "long-pot.json"
// becomes "long_pot". The names must also be unique: two files that differ only in such characters
// would clash.
std::string TestName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Binary mode hands the bytes on as they are in the file, without line-end conversion. `text` is
// left alone when the file cannot be opened.
bool ReadAll(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

class RecordedShots : public ::testing::TestWithParam<fs::path> {};

} // namespace

// Plays one file from its first stroke to its last. The ASSERT lines end the test at once, so in
// recording mode a stroke that cannot be played leaves the file as it was.
TEST_P(RecordedShots, ReplayAsRecorded) {
    const fs::path file = GetParam();
    const std::string name = file.filename().string();
    std::string text, error;
    ASSERT_TRUE(ReadAll(file, text)) << name << ": cannot be read";
    const bool recording = Recording();
    // Outcomes are demanded only when there is something to compare with; a new file has none
    // until it is recorded.
    const std::optional<RecordedShot> shot = ShotFile::Parse(text, !recording, error);
    ASSERT_TRUE(shot) << name << ": " << error;

    // One replay serves all strokes of the file, so the second stroke starts from where the first
    // left the balls.
    ShotReplay replay(*shot);
    std::vector<ShotOutcome> seen;
    for (size_t i = 0; i < shot->strokes.size(); ++i) {
        const RecordedStroke& stroke = shot->strokes[i];
        const std::string at = name + ", stroke " + std::to_string(i) + ": ";
        const std::optional<ShotOutcome> outcome = replay.Play(stroke, error);
        ASSERT_TRUE(outcome) << at << error;
        // The cue struck what the file says, so the file describes the stroke the shot code used.
        const Stroke& played = replay.played();
        // Parse has already scaled the aim to length 1, so a file that says [2, 0] is compared as
        // (1, 0). The file's second number is z on the table.
        EXPECT_NEAR(played.aim.x, stroke.aim.x, 1e-4f) << at << "aim";
        EXPECT_NEAR(played.aim.z, stroke.aim.y, 1e-4f) << at << "aim";
        EXPECT_NEAR(played.power, stroke.power, 1e-5f) << at << "power";
        // The cue scales the tip by its CueSpin, so the file's value has to be scaled before
        // comparing: a tip of 0.5 with a CueSpin of 0.4 should arrive as 0.2.
        const float spin = replay.table().cue->CueSpin;
        EXPECT_NEAR(played.tip.x, stroke.tip.x * spin, 1e-5f) << at << "tip";
        EXPECT_NEAR(played.tip.y, stroke.tip.y * spin, 1e-5f) << at << "tip";
        for (const std::string& line : replay.OffTheCloth())
            ADD_FAILURE() << at << line;
        // `expect` can be dereferenced here because Parse refused any stroke without one when not
        // recording.
        if (!recording)
            for (const std::string& line : ShotFile::Differences(*stroke.expect, *outcome, shot->tolerance))
                ADD_FAILURE() << at << line;
        // Kept in stroke order, since WithOutcomes pairs outcomes and strokes by index.
        seen.push_back(*outcome);
    }
    if (recording) {
        // Opening the file empties it, which is harmless only because its content is already in
        // `text`. It happens after the last stroke, so outcomes are written for all strokes or for
        // none.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << ShotFile::WithOutcomes(text, seen);
        std::cout << "recorded " << name << "\n";
    }
}

// The folder is read when the tests are registered, so a new file becomes a test without any
// change here.
INSTANTIATE_TEST_SUITE_P(Files, RecordedShots, ::testing::ValuesIn(ShotFiles()), TestName);

// An empty or missing folder would produce no replay tests at all, and a run without them could
// pass unnoticed.
TEST(RecordedShotFiles, TheFolderIsFound) {
    EXPECT_FALSE(ShotFiles().empty()) << "no recorded shots in " << POOL_SHOTS_DIR;
}

namespace {

// A small valid file; each malformed case below breaks one thing in it.
std::string ShotText(const std::string& layout, const std::string& stroke, const std::string& rule = "\"Standard\"") {
    // The arguments go in as raw JSON, so a rule must bring its own quotes. That is what lets a
    // case pass the bare number 3.
    return R"({"rule": )" + rule + R"(, "layout": )" + layout + R"(, "strokes": [)" + stroke + "]}";
}
const std::string kLayout = R"({"balls": {"0": [-5, 0], "3": [0, 0]}})";
// A key with its value, not a whole object, so that the cases can attach a valid outcome to a
// stroke that is broken elsewhere.
const std::string kExpect =
    R"("expect": {"first": 3, "pots": [], "foul": false, "turn": "opponent", "result": "playing",
        "group": "open", "balls": {"0": [-1, 0], "3": [4, 0]}})";
// Must stay below kExpect: strings at file scope are initialised in the order they are defined.
const std::string kStroke = R"({"aim": [1, 0], "power": 0.3, )" + kExpect + "}";

} // namespace

TEST(RecordedShotFiles, MalformedFilesAreRefusedWithAMessageNamingTheFault) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Messages are matched in part, so a case pins the named field and the kind of fault, not the
    // full wording. Some faults lie just past a neighbouring check: "03" is a legal ball number
    // and fails only as a repeat of "3", and the tip [0.9, 0.9] has both numbers in range but a
    // length of 1.27. The balls at -5 and -4.8 are each on the bed but only 0.2 apart.
    const std::vector<Case> cases = {
        {"not JSON", R"({"rule": "Standard", )", "not valid JSON"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"an unknown rule", ShotText(kLayout, kStroke, "\"Snooker\""), "\"rule\" must be one of"},
        {"a rule of the wrong kind", ShotText(kLayout, kStroke, "3"), "\"rule\" must be one of"},
        {"no strokes", R"({"rule": "Standard", "layout": )" + kLayout + "}", "\"strokes\" is missing"},
        {"an empty stroke list", ShotText(kLayout, ""), "\"strokes\" must be a list of at least one"},
        {"no layout", R"({"rule": "Standard", "strokes": [)" + kStroke + "]}", "\"layout\" is missing"},
        {"no cue ball", ShotText(R"({"balls": {"3": [0, 0]}})", kStroke), "must place the cue ball"},
        {"a ball number past 15", ShotText(R"({"balls": {"0": [-5, 0], "16": [0, 0]}})", kStroke),
         "\"layout.balls.16\" is not a ball number"},
        {"a ball named twice", ShotText(R"({"balls": {"0": [-5, 0], "3": [0, 0], "03": [3, 0]}})", kStroke),
         "\"layout.balls\" names ball 3 twice"},
        {"a ball name", ShotText(R"({"balls": {"0": [-5, 0], "three": [0, 0]}})", kStroke), "is not a ball number"},
        {"a ball off the bed", ShotText(R"({"balls": {"0": [-5, 0], "3": [40, 0]}})", kStroke),
         "\"layout.balls.3[0]\" must lie in"},
        {"a position that is not a pair", ShotText(R"({"balls": {"0": [-5, 0], "3": [1]}})", kStroke),
         "\"layout.balls.3\" must be a pair"},
        {"balls inside each other", ShotText(R"({"balls": {"0": [-5, 0], "3": [-4.8, 0]}})", kStroke),
         "inside each other"},
        {"an aim of no direction", ShotText(kLayout, R"({"aim": [0, 0], "power": 0.3, )" + kExpect + "}"),
         "\"strokes[0].aim\" must point somewhere"},
        {"a power above full", ShotText(kLayout, R"({"aim": [1, 0], "power": 1.5, )" + kExpect + "}"),
         "\"strokes[0].power\" must lie in"},
        {"a power as text", ShotText(kLayout, R"({"aim": [1, 0], "power": "hard", )" + kExpect + "}"),
         "\"strokes[0].power\" must be a number"},
        {"a tip off the ball",
         ShotText(kLayout, R"({"aim": [1, 0], "power": 0.3, "tip": [0.9, 0.9], )" + kExpect + "}"),
         "\"strokes[0].tip\" must lie inside the unit circle"},
        {"a stroke never recorded", ShotText(kLayout, R"({"aim": [1, 0], "power": 0.3})"), "POOL_RECORD_SHOTS=1"},
        {"a pot in pocket 7",
         ShotText(kLayout, R"({"aim": [1, 0], "power": 0.3, "expect": {"first": 3, "pots": [{"ball": 3, "pocket": 7}],
            "foul": false, "turn": "player", "result": "playing", "group": "solid", "balls": {}}})"),
         "\"strokes[0].expect.pots[0].pocket\" must lie in [1, 6]"},
        {"an unknown turn", ShotText(kLayout, R"({"aim": [1, 0], "power": 0.3, "expect": {"first": null, "pots": [],
            "foul": false, "turn": "nobody", "result": "playing", "group": "open", "balls": {}}})"),
         "\"strokes[0].expect.turn\" must be one of player, opponent"},
        {"a blocked pocket 0",
         R"({"rule": "Standard", "blockedPockets": [0], "layout": )" + kLayout + R"(, "strokes": [)" + kStroke + "]}",
         "\"blockedPockets[0]\" must lie in [1, 6]"},
    };
    // Outcomes are required throughout, which the case of the stroke never recorded depends on.
    // `error` is new for each case, so no message can carry over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ShotFile::Parse(c.text, true, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << "the message was: " << error;
    }
    std::string error;
    // The unbroken text must pass; otherwise the cases above could be failing for a reason they
    // all share.
    EXPECT_TRUE(ShotFile::Parse(ShotText(kLayout, kStroke), true, error)) << error;
    // While recording, an outcome may still be missing.
    EXPECT_TRUE(ShotFile::Parse(ShotText(kLayout, R"({"aim": [1, 0], "power": 0.3})"), false, error)) << error;
}

// Takes an outcome through WithOutcomes and back through Parse, so the writer and the reader are
// checked against each other. `result` is not set, so its default must be a word that Outcome
// accepts.
TEST(RecordedShotFiles, ARecordedOutcomeReadsBackAndKeepsTheRestOfTheFile) {
    // The aim is deliberately not of length 1: Parse would store it as (1, 0), which shows below
    // whether the file's own numbers were kept.
    const std::string text = ShotText(kLayout, R"({"aim": [2, 0], "power": 0.3, "tip": [0, -0.5]})");
    ShotOutcome o;
    o.first = 3;
    o.pots = {{3, 4}, {0, 2}};
    o.foul = true;
    o.turn = "opponent";
    o.group = "solid";
    // Chosen for the rounding: 1.23449 has to be cut to 1.234, and -0.0001 has to end as 0.0
    // without a sign.
    o.balls = {{0, -7.775f, 0.0f}, {9, 1.23449f, -0.0001f}};
    const std::string written = ShotFile::WithOutcomes(text, {o});
    std::string error;
    const std::optional<RecordedShot> back = ShotFile::Parse(written, true, error);
    ASSERT_TRUE(back) << error << "\n" << written;
    ASSERT_EQ(back->strokes.size(), 1u);
    EXPECT_FLOAT_EQ(back->strokes[0].power, 0.3f);
    EXPECT_FLOAT_EQ(back->strokes[0].tip.y, -0.5f);
    // Rounding moves a coordinate by at most 0.0005, or about 0.0007 across both, so a tolerance
    // of 0.001 covers it. Ball 9 moves by about 0.0005.
    EXPECT_EQ(ShotFile::Differences(o, *back->strokes[0].expect, 0.001f), std::vector<std::string>{});
    // Positions are kept to the millimetre's order, never as "-0".
    EXPECT_NE(written.find("[1.234, 0.0]"), std::string::npos) << written;
    // Still [2, 0] as written, not the scaled direction.
    EXPECT_NE(written.find("\"aim\": [2, 0]"), std::string::npos) << written;
}

// Each case changes one thing in a copy of `want` and lists the text expected for it, so a
// difference that goes unreported, or is reported twice, shows up.
TEST(RecordedShotFiles, TheComparisonNamesEveryDifference) {
    ShotOutcome want;
    want.first = 3;
    want.pots = {{3, 1}};
    want.turn = "player";
    want.group = "solid";
    want.balls = {{0, 1.0f, 1.0f}, {5, -2.0f, 3.0f}};
    struct Case {
        const char* name;
        std::function<void(ShotOutcome&)> change;
        std::vector<std::string> mentions; // empty: no difference
    };
    // The tolerance used below is 0.05, so a shift of 0.03 must pass and one of 0.08 must be
    // reported. The changes index into `balls` as set above, where entry 1 is ball 5.
    const std::vector<Case> cases = {
        {"the same", [](ShotOutcome&) {}, {}},
        {"a ball within the tolerance", [](ShotOutcome& o) { o.balls[1].x += 0.03f; }, {}},
        {"a ball beyond the tolerance", [](ShotOutcome& o) { o.balls[1].z += 0.08f; }, {"ball 5: expected at (-2, 3)"}},
        {"another pocket", [](ShotOutcome& o) { o.pots[0].pocket = 2; }, {"pots: expected 3 in 1, saw 3 in 2"}},
        {"another first ball", [](ShotOutcome& o) { o.first = -1; }, {"first contact: expected ball 3, saw none"}},
        {"a foul", [](ShotOutcome& o) { o.foul = true; }, {"foul: expected none, saw a foul"}},
        {"the turn passed", [](ShotOutcome& o) { o.turn = "opponent"; }, {"turn: expected the player's"}},
        {"the match lost", [](ShotOutcome& o) { o.result = "lost"; }, {"result: expected playing, saw lost"}},
        {"the table still open", [](ShotOutcome& o) { o.group = "open"; }, {"group: expected solid, saw open"}},
        {"a ball gone", [](ShotOutcome& o) { o.balls.pop_back(); }, {"ball 5: expected on the bed, but it is gone"}},
        {"a ball left",
         [](ShotOutcome& o) {
             // Ball 7 is not in `want`, so it is what remains after all wanted balls have been
             // matched.
             o.balls.push_back({7, 0.0f, 0.0f});
         },
         {"ball 7: expected gone, but it rests on the bed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotOutcome seen = want;
        c.change(seen);
        const std::vector<std::string> lines = ShotFile::Differences(want, seen, 0.05f);
        // Has to be an ASSERT: the loop below indexes `mentions` by line, and a surplus line would
        // read past its end.
        ASSERT_EQ(lines.size(), c.mentions.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.mentions[i]), std::string::npos) << lines[i];
    }
}
