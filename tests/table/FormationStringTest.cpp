/*
 * Checks the text form of a table formation: entries joined by "#", fields by "|", coordinates by
 * commas. The tests cover writing and reading back, number formatting, and the skipping of broken
 * entries.
 */
#include "table/FormationString.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using Korvane::Rackline::FormationEntry;
using Korvane::Rackline::FormationString;

TEST(FormationString, SurvivesAWriteAndARead) {
    const std::vector<FormationEntry> entries = {
        {"Ball (0)", {0.0f, 0.5f, -12.0f}, 1.0f, 0.0f},
        {"Ball (11)", {-1.2344f, 0.5f, 3.0004f}, 0.998f, 0.0f},
        {"Obstacle Cube", {1.0f, 0.0f, 2.0f}, 2.0f, 90.0f},
    };
    // Numbers keep at most three decimals and lose trailing zeros: -1.2344 becomes -1.234 and
    // 3.0004 becomes 3.
    const std::string text = FormationString::Write(entries);
    EXPECT_EQ(text, "Ball (0)|0,0.5,-12|1|0#Ball (11)|-1.234,0.5,3|0.998|0#Obstacle Cube|1,0,2|2|90");

    const auto back = FormationString::Parse(text);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].templateName, "Ball (11)");
    EXPECT_FLOAT_EQ(back[1].position.x, -1.234f);
    EXPECT_FLOAT_EQ(back[2].rotation, 90.0f);
    EXPECT_TRUE(back[0].IsBall());
    EXPECT_FALSE(back[2].IsBall());
    // The first write has already rounded the values, so writing the parsed entries must give the
    // same text again.
    EXPECT_EQ(FormationString::Write(back), text);
}

TEST(FormationString, NumbersRoundHalvesToEvenAndReadInvariantForms) {
    EXPECT_EQ(FormationString::FormatNumber(0.0625f), "0.062"); // exactly half a thousandth
    // A value that rounds to zero must also lose its minus sign.
    EXPECT_EQ(FormationString::FormatNumber(-0.0001f), "0");
    float v = 0.0f;
    EXPECT_TRUE(FormationString::ParseNumber(" +1.5e1 ", v));
    EXPECT_FLOAT_EQ(v, 15.0f);
    EXPECT_FALSE(FormationString::ParseNumber("1,5", v));
    EXPECT_FALSE(FormationString::ParseNumber("nan", v));
}

TEST(FormationString, MalformedEntriesAreSkippedWithALogLine) {
    engine::LogCapture log;
    const auto entries =
        FormationString::Parse("Ball (1)|0,0.5,8|1#|1,2,3|1|0#Ball (2)|0,x,1|1|0#Cube|0,0,0|1#Ball (3)|1,0.5,2|1|0#");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].templateName, "Ball (1)"); // a ball entry may end after its scale
    EXPECT_EQ(entries[1].templateName, "Ball (3)");
    // Four are skipped: the one without a name, the one with "x" as a coordinate, the cube without
    // a rotation, and the empty piece after the last "#".
    EXPECT_EQ(log.Count("[BallManager] Skipped formation entry"), 4);
}
