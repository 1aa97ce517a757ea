/*
 * Checks the numbered presets of the debug panels: stepping between them, the press that loads or
 * saves, and the JSON files behind them. Panels are driven by direct calls, with time fed by hand
 * to Update. The file tests first build a PhysicsDebug on a temporary folder, which sets the
 * static PresetsPath that the panels share, and clear it afterwards so that no later test inherits
 * it. The match editor tests also cover how typed text becomes a record and which text is refused.
 */
#include "devtools/BallPhysicsDebug.h"
#include "devtools/CuePhysicsDebug.h"
#include "devtools/MatchEditor.h"
#include "devtools/PhysicsDebug.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Korvane::Debuggers::Physics;
using Korvane::GameEditor::MatchEditor;

// Binary mode keeps line endings as they are on disk, so the comparison is exact. A file that
// can't be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts its loads and saves instead of touching files.
struct CountingPanel : PhysicsSerializable {
    int saves = 0, loads = 0;
    void StartUI() override {}
    void Save() override { ++saves; }
    void Load() override { ++loads; }
    void Restore() override {}
};

TEST(PresetStepping, WrapsAtBothEnds) {
    struct Case {
        int from;
        bool next;
        // The panel keeps its default of 10 presets, numbered from 1: next from 10 gives 1, and
        // previous from 1 gives 10.
        int expected;
    } cases[] = {{1, true, 2}, {9, true, 10}, {10, true, 1}, {2, false, 1}, {1, false, 10}, {10, false, 9}};
    for (const Case& c : cases) {
        CountingPanel p;
        p.CurrentPreset(c.from);
        c.next ? p.NextPreset() : p.PrevPreset();
        EXPECT_EQ(p.CurrentPreset(), c.expected) << c.from << (c.next ? " next" : " prev");
        EXPECT_EQ(p.presetText, "<b>Preset " + std::to_string(c.expected) + "</b>");
    }
}

TEST(PresetButton, ShortPressLoadsLongPressSavesOnceWhileHeld) {
    struct Case {
        float held;
        // The switch from load to save lies between 0.19 and 0.25 seconds. A press of 1.0 still
        // saves once, and a long press must not load on release as well.
        int saves, loads;
    } cases[] = {{0.1f, 0, 1}, {0.19f, 0, 1}, {0.25f, 1, 0}, {1.0f, 1, 0}};
    for (const Case& c : cases) {
        CountingPanel p;
        p.PressStart();
        const float frame = 0.01f;
        // Half a frame of slack absorbs the rounding that builds up in t: a hold of 0.1 gives
        // exactly 10 updates of 0.01.
        for (float t = 0; t + frame / 2 < c.held; t += frame)
            p.Update(frame);
        p.PressEnd();
        // A frame after the release must not count as more holding: the totals stay put and the
        // press state is back at rest.
        p.Update(frame);
        EXPECT_EQ(p.saves, c.saves) << c.held;
        EXPECT_EQ(p.loads, c.loads) << c.held;
        EXPECT_FALSE(p.IsPressing);
        EXPECT_EQ(p.PressingLeapseTime, 0.0f);
    }
}

TEST(PresetButton, CueAndBallPanelsLoadOnEveryPress) {
    struct Loads : CuePhysicsDebug {
        int loads = 0;
        void Load() override { ++loads; }
    } cue;
    // Held for about a second, long enough for the plain panel above to save, yet this panel still
    // ends with one load.
    cue.PressStart();
    for (int i = 0; i < 100; ++i)
        cue.Update(0.01f);
    cue.PressEnd();
    EXPECT_EQ(cue.loads, 1);
}

TEST(CuePreview, ClampsTheLevelAndShowsTwoDecimals) {
    CuePhysicsDebug cue;
    struct Case {
        float level;
        // The level is clamped to 0..10, then multiplied by a slope and added to a base. Level 12
        // counts as 10, so power is 0.063 * 10 + 0.21 = 0.84; level -3 counts as 0 and leaves the
        // base.
        float power, aim, spin;
    } cases[] = {{12.0f, 0.063f * 10 + 0.21f, 0.153f * 10 + 0.36f, 0.079f * 10 + 0.21f},
                 {-3.0f, 0.21f, 0.36f, 0.21f},
                 {5.0f, 0.063f * 5 + 0.21f, 0.153f * 5 + 0.36f, 0.079f * 5 + 0.21f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(cue.CuePower(c.level, 1.0f), c.power) << c.level;
        EXPECT_FLOAT_EQ(cue.CueAim(c.level), c.aim) << c.level;
        // The second argument scales the whole result, base included, so 2.0 doubles it.
        EXPECT_FLOAT_EQ(cue.CueSpin(c.level, 2.0f), 2.0f * c.spin) << c.level;
    }
    cue.OnPowerChange(12.0f);
    // The change handlers clamp too: -1 is taken as level 0, which shows the aim base of 0.36.
    cue.OnAimChange(-1.0f);
    cue.OnSpinChange(0.0f);
    EXPECT_EQ(cue.powerText, "0.84");
    EXPECT_EQ(cue.aimText, "0.36");
    EXPECT_EQ(cue.spinText, "0.21");
}

class PresetFiles : public ::testing::Test {
protected:
    void SetUp() override { root = std::make_unique<PhysicsDebug>(dir.path()); }
    void TearDown() override { PhysicsDebug::PresetsPath.clear(); }
    // An empty name gives the preset folder itself, which some tests use to create it before any
    // Save has run.
    std::string File(const std::string& name) const { return dir.path() + "/physic-presets/" + name; }
    testsupport::TempDir dir;
    std::unique_ptr<PhysicsDebug> root;
};

TEST_F(PresetFiles, MatchEditorWritesOneCompactLineWithKeysInOrder) {
    MatchEditor editor;
    editor.prefabs = {{"Rack"}, {"Line"}};
    editor.UpdateDropdownList();
    // An index into prefabs, here Line. The file stores the name, and Load finds the index again
    // from it.
    editor.formationChoice = 1;
    editor.ruleChoice = 2;
    editor.maxShots = "12";
    // Empty text is saved as 0, so it comes back as "0" and not as an empty field.
    editor.timeLimit = "";
    editor.pointTarget = "40";
    editor.CurrentPreset(3);
    editor.Save();
    // Compares the whole file, so a changed key order, a space or a trailing newline fails the
    // test.
    EXPECT_EQ(ReadAll(File("MatchData-3")),
              R"({"maxShots":12,"timeLimit":0,"pointTarget":40,"ballFormation":"Line","gameRule":2})");

    MatchEditor other;
    other.prefabs = editor.prefabs;
    other.CurrentPreset(3);
    other.Load();
    EXPECT_EQ(other.maxShots, "12");
    EXPECT_EQ(other.timeLimit, "0");
    EXPECT_EQ(other.pointTarget, "40");
    EXPECT_EQ(other.formationChoice, 1);
    EXPECT_EQ(other.ruleChoice, 2);

    // No file for preset 4: nothing changes.
    other.maxShots = "7";
    other.CurrentPreset(4);
    other.Load();
    EXPECT_EQ(other.maxShots, "7");
}

TEST_F(PresetFiles, RootHandsItsPresetToEachChild) {
    MatchEditor editor;
    editor.maxShots = "5";
    // The empty entry must be passed over when the root enables, saves and loads.
    root->savableEntries = {&editor, nullptr};
    root->maxPresets = 4;
    root->OnEnable();
    EXPECT_EQ(editor.maxPresets, 4);
    root->CurrentPreset(2);
    root->Save();
    EXPECT_TRUE(std::filesystem::exists(File("MatchData-2")));
    // Changes the field after saving, so that a 5 read back can have come only from the file.
    editor.maxShots = "9";
    root->Load();
    EXPECT_EQ(editor.maxShots, "5");
    EXPECT_EQ(editor.presetText, "<b>Preset 2</b>");
}

TEST_F(PresetFiles, LoadedRecordKeepsFieldsForNegativeValuesAndReadsSplitLines) {
    std::filesystem::create_directories(File(""));
    // A negative number leaves the field's text alone: -1 keeps "8" and -5 keeps "20", while 30 is
    // taken over. The line breaks between keys must not end the reading early.
    std::ofstream(File("MatchData-1")) << "{\"maxShots\":-1,\n\"timeLimit\":30,\"pointTarget\":-5,\n"
                                          "\"ballFormation\":\"None\",\"gameRule\":1}\n";
    MatchEditor editor;
    editor.maxShots = "8";
    editor.pointTarget = "20";
    editor.Load();
    EXPECT_EQ(editor.maxShots, "8");
    EXPECT_EQ(editor.timeLimit, "30");
    EXPECT_EQ(editor.pointTarget, "20");
    EXPECT_EQ(editor.ruleChoice, 1);
}

TEST_F(PresetFiles, BrokenOrMistypedFilesLoadNothing) {
    std::filesystem::create_directories(File(""));
    // In order: JSON cut short, valid JSON that is no object, a value of the wrong type, and an
    // empty file.
    for (const char* text : {"{\"maxShots\":", "[1,2]", "{\"maxShots\":\"ten\"}", ""}) {
        std::ofstream(File("MatchData-1"), std::ios::trunc) << text;
        MatchEditor editor;
        editor.maxShots = "3";
        editor.Load();
        EXPECT_EQ(editor.maxShots, "3") << text;
    }
}

TEST_F(PresetFiles, OnlyPlainFileNamesAreWrittenOrRead) {
    BallPhysicsDebug ball;
    BallPhysicsDebug::BallData d;
    d.weight = 1.5f;
    d.collision = 2;
    // Separators of both kinds and parent steps are refused, in reading as in writing.
    for (const char* bad : {"../escape", "a/b", "..", "x\\y"}) {
        EXPECT_FALSE(ball.Save(d, bad)) << bad;
        EXPECT_FALSE(ball.Load<BallPhysicsDebug::BallData>(bad)) << bad;
    }
    // This is where "../escape" would land when followed from the preset folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/escape"));
    // The prefix becomes part of the file name, so it is held to the same rule. With "try-" the
    // name is prefix, record type and preset number: try-BallData-1.
    ball.prefix = "../";
    EXPECT_FALSE(ball.Save(d));
    ball.prefix = "try-";
    ASSERT_TRUE(ball.Save(d));
    EXPECT_TRUE(std::filesystem::exists(File("try-BallData-1")));
    const auto back = ball.Load<BallPhysicsDebug::BallData>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weight, 1.5f);
    EXPECT_EQ(back->collision, 2);
}

TEST(PresetFolder, NothingIsWrittenBeforeTheRootSetsTheFolder) {
    PhysicsDebug::PresetsPath.clear();
    CuePhysicsDebug cue;
    EXPECT_FALSE(cue.Save(CuePhysicsDebug::CueData{}));
    EXPECT_FALSE(cue.Load<CuePhysicsDebug::CueData>());
}

TEST(MatchEditorData, FieldsAndRules) {
    struct Case {
        const char *shots, *time, *points;
        bool ok;
        // A sign is accepted, so "+5" gives 5. Words, fractions, a leading space and a number too
        // large for 32 bits are refused, and one such field is enough to yield no record.
        int32_t s, t, p;
    } cases[] = {{"", "", "", true, 0, 0, 0},
                 {"10", "60", "120", true, 10, 60, 120},
                 {"-1", "+5", "0", true, -1, 5, 0},
                 {"ten", "", "", false, 0, 0, 0},
                 {"1.5", "", "", false, 0, 0, 0},
                 {"", " 4", "", false, 0, 0, 0},
                 {"", "", "99999999999", false, 0, 0, 0}};
    for (const Case& c : cases) {
        MatchEditor e;
        e.maxShots = c.shots;
        e.timeLimit = c.time;
        e.pointTarget = c.points;
        const auto d = e.ToData();
        ASSERT_EQ(d.has_value(), c.ok) << c.shots << "/" << c.time << "/" << c.points;
        if (!d) continue;
        EXPECT_EQ(d->maxShots, c.s);
        EXPECT_EQ(d->timeLimit, c.t);
        EXPECT_EQ(d->pointTarget, c.p);
    }
    MatchEditor e;
    e.hasRuleList = false;
    e.matchRule = [] { return GameRule::NoGuideLine; };
    EXPECT_EQ(e.ToData()->gameRule, 3);
    // No formation chosen, or no template list: an empty name.
    e.prefabs = {{"Rack"}};
    EXPECT_EQ(e.ToData()->ballFormation, "");
    e.formationChoice = 0;
    // Choice 0 would name Rack, but it is ignored while the formation list is absent.
    e.hasFormationList = false;
    EXPECT_EQ(e.ToData()->ballFormation, "");
    // Without a referee nothing restarts.
    EXPECT_FALSE(e.ReloadScene());
}

} // namespace
