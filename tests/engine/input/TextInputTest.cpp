#include "engine/input/Input.h"

#include <gtest/gtest.h>

TEST(TextInput, TypedTextLastsOneFrameAndCompositionUntilCommitted) {
    engine::Input in;
    in.script().Type("hé").Type("llo").NextFrame().Compose("w").NextFrame().NextFrame().Type("wo").NextFrame();
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "héllo");
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "");
    EXPECT_EQ(in.compositionString(), "w");
    in.BeginFrame();
    EXPECT_EQ(in.compositionString(), "w") << "still composing";
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "wo");
    EXPECT_EQ(in.compositionString(), "") << "committed";
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "");

    EXPECT_FALSE(in.textInputActive());
    in.StartTextInput();
    EXPECT_TRUE(in.textInputActive());
    in.StopTextInput();
    EXPECT_FALSE(in.textInputActive());
}
