/*
 * Checks how the table's settings are read from JSON: the shipped file, broken text, a missing
 * file and small valid snippets. Parsing doesn't fail outright on bad input; it logs a message and
 * keeps the built-in values. The tests therefore look at both the captured log and the resulting
 * config.
 */
#include "scenes/TableConfig.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using scenes::TableConfig;

TEST(TableConfigTest, ShippedFileMatchesTheTableWeDesigned) {
    // Has to exist before the load, as it is what catches the messages written during it.
    engine::LogCapture log;
    // The assets folder comes from POOL_ASSETS when that is set; otherwise it is relative to the
    // working directory.
    const TableConfig c = TableConfig::LoadFile(
        std::string(std::getenv("POOL_ASSETS") ? std::getenv("POOL_ASSETS") : "assets") + "/physics/table.json");
    EXPECT_FALSE(log.Contains("[TableConfig]")) << log.Text();
    EXPECT_FLOAT_EQ(c.ballRadius, 0.35f);
    EXPECT_FLOAT_EQ(c.gravity.y, -120.2f);
    EXPECT_FLOAT_EQ(c.cushionNoseHeight, 0.445f);
    EXPECT_NEAR(c.bedLength / c.bedWidth, 2.0f, 0.01f);
    // Ball-cushion bounciness combines as the average: 0.8 to 0.85 of the normal speed comes back.
    EXPECT_GE((c.ballBounciness + c.cushionBounciness) * 0.5f, 0.8f);
    EXPECT_LE((c.ballBounciness + c.cushionBounciness) * 0.5f, 0.85f);
    // Tables built in code without the file (the table tests) strike with the same spin.
    for (float force : {0.1f, 0.3f, 0.6f, 1.0f})
        EXPECT_NEAR(c.spinCurve.Evaluate(force), DefaultSpinCurve().Evaluate(force), 1e-3f) << force;
}

TEST(TableConfigTest, BrokenInputKeepsDefaultsAndSaysSo) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Covers text that isn't an object, wrong types, values out of range and values that clash
    // with others. A nose height of 0.2, for one, is a proper number but lies below the centre of
    // a ball of radius 0.35. The spin curves fail for falling keys, a negative value, a key above
    // 1 and a wrong type.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"ballRadius": "big"})", "\"ballRadius\""},
        {R"({"ballRadius": -1})", "\"ballRadius\""},
        {R"({"bed": {"length": 0}})", "\"length\""},
        {R"({"gravity": [0, 1]})", "\"gravity\""},
        {R"({"cushion": {"noseHeight": 0.2}})", "cushion nose"},
        {R"({"enclosure": {"lidHeight": 0.5}})", "enclosure"},
        {R"({"stroke": {"spinCurve": [[0.5, 1], [0.4, 2]]}})", "\"spinCurve\""},
        {R"({"stroke": {"spinCurve": [[0.5, -1]]}})", "\"spinCurve\""},
        {R"({"stroke": {"spinCurve": [[1.5, 1]]}})", "\"spinCurve\""},
        {R"({"stroke": {"spinCurve": "steep"}})", "\"spinCurve\""},
    };
    const TableConfig defaults;
    for (const Case& c : cases) {
        // A new capture per case, so a message logged for an earlier case can't satisfy this one.
        engine::LogCapture log;
        const TableConfig parsed = TableConfig::Parse(c.text);
        EXPECT_TRUE(log.Contains(c.logged)) << c.text << "\n" << log.Text();
        // The same fields are compared whichever one was broken, which also shows that one bad
        // entry doesn't disturb the others.
        EXPECT_FLOAT_EQ(parsed.ballRadius, defaults.ballRadius) << c.text;
        EXPECT_FLOAT_EQ(parsed.bedLength, defaults.bedLength) << c.text;
        EXPECT_FLOAT_EQ(parsed.gravity.y, defaults.gravity.y) << c.text;
        EXPECT_FLOAT_EQ(parsed.cushionNoseHeight, defaults.cushionNoseHeight) << c.text;
        EXPECT_FLOAT_EQ(parsed.lidHeight, defaults.lidHeight) << c.text;
        EXPECT_FLOAT_EQ(parsed.spinCurve.Evaluate(1.0f), defaults.spinCurve.Evaluate(1.0f)) << c.text;
    }
}

TEST(TableConfigTest, MissingFileGivesTheBuiltInTable) {
    engine::LogCapture log;
    // A failed read must leave a usable table, not an empty one; the default radius stands for the
    // rest.
    const TableConfig c = TableConfig::LoadFile("/nonexistent/table.json");
    EXPECT_TRUE(log.Contains("[TableConfig] cannot read"));
    EXPECT_FLOAT_EQ(c.ballRadius, 0.35f);
}

TEST(TableConfigTest, ValuesAreRead) {
    const TableConfig c = TableConfig::Parse(R"({"ball": {"drag": 0.12, "mass": 2}, "gutter": {"length": 9}})");
    EXPECT_FLOAT_EQ(c.ballDrag, 0.12f);
    EXPECT_FLOAT_EQ(c.ballMass, 2.0f);
    EXPECT_FLOAT_EQ(c.gutterLength, 9.0f);
    // Each pair is a stroke force and its spin value. The curve is evaluated exactly at its two
    // keys, so the result doesn't hang on how it blends between them.
    const TableConfig spin = TableConfig::Parse(R"({"stroke": {"spinCurve": [[0.25, 2], [1, 0.5]]}})");
    EXPECT_FLOAT_EQ(spin.spinCurve.Evaluate(0.25f), 2.0f);
    EXPECT_FLOAT_EQ(spin.spinCurve.Evaluate(1.0f), 0.5f);
}
