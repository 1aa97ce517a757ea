/*
 * Writes small JSON files, loads them as preset lists and checks lookup by name and the picker's
 * label. Broken input gives a shorter or empty list, not an error. The active preset is static, so
 * the picker test resets it around its cases.
 */
#include "devtools/GameConfigurationUI.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The stream is a temporary that closes at the end of its statement, so the text is complete on
// disk before it is loaded.
GameConfiguration From(const testsupport::TempDir& dir, const std::string& text) {
    std::ofstream(dir.File("c.json"), std::ios::trunc) << text;
    return GameConfiguration::LoadConfigurations(dir.File("c.json"));
}

TEST(GameConfiguration, ReadsNamedPresetsAndSkipsBrokenOnes) {
    testsupport::TempDir dir;
    // In the second text the entry without a name and the one with a number for a name are
    // dropped, which leaves 1. A presetsList that isn't an array counts as empty.
    struct Case {
        const char* text;
        size_t count;
    } cases[] = {{R"({"presetsList":[{"name":"New","ballPrefab":"Ball"},{"name":"Fast"}]})", 2},
                 {R"({"presetsList":[{"ballPrefab":"Ball"},{"name":3},{"name":"Only"}]})", 1},
                 {R"({"presetsList":{}})", 0},
                 {"not json", 0},
                 {"[]", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(From(dir, c.text).presetsList.size(), c.count) << c.text;
    EXPECT_TRUE(GameConfiguration::LoadConfigurations(dir.File("missing.json")).presetsList.empty());
    const GameConfiguration config = From(dir, cases[0].text);
    ASSERT_NE(config.GetPreset("Fast"), nullptr);
    EXPECT_EQ(config.GetPreset("New")->ballPrefab, "Ball");
    EXPECT_EQ(config.GetPreset("Slow"), nullptr);
}

TEST(GameConfigurationPicker, NewIsActiveFirstElseTheLabelWaitsForAPress) {
    testsupport::TempDir dir;
    struct Case {
        const char* text;
        const char* label;
    } cases[] = {{R"({"presetsList":[{"name":"Fast"},{"name":"New"}]})", "Ativo:New"},
                 {R"({"presetsList":[{"name":"Fast"},{"name":"Slow"}]})", "-"}};
    for (const Case& c : cases) {
        // The case before ends with "Fast" active, which would otherwise carry over into this one.
        GameConfigurationUI::activePreset.reset();
        GameConfigurationUI ui;
        ui.m_config = From(dir, c.text);
        ui.Refresh();
        ui.Refresh(); // the buttons are made once
        ASSERT_EQ(ui.buttons.size(), 2u);
        // The index is the preset's place in the list, counted from 0.
        EXPECT_EQ(ui.buttons[1].index, 1);
        EXPECT_EQ(ui.m_activeLabel, c.label);
        ui.ApplyPreset(ui.m_config.presetsList[0]);
        EXPECT_EQ(ui.m_activeLabel, "Ativo:Fast");
    }
    GameConfigurationUI::activePreset.reset();
}

TEST(GameConfiguration, TheShippedFileHasTheStartingPreset) {
    // Without a path the shipped configuration is read.
    const GameConfiguration config = GameConfiguration::LoadConfigurations();
    EXPECT_NE(config.GetPreset("New"), nullptr);
}

} // namespace
