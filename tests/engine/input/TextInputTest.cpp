/*
 * Checks that committed text lasts one frame while text still being composed stays until it is
 * committed. The first test plays a script on an Input of its own, the second sends SDL events
 * through the shared one.
 */
#include "engine/input/Input.h"
#include "support/Harness.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

TEST(TextInput, TypedTextLastsOneFrameAndCompositionUntilCommitted) {
    engine::Input in;
    // Two Type calls with no NextFrame between them join into one frame's text. The frames are
    // "héllo", composing "w", nothing, "wo", nothing.
    in.script().Type("hé").Type("llo").NextFrame().Compose("w").NextFrame().NextFrame().Type("wo").NextFrame();
    // No harness drives this local object, so the test starts each frame itself.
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

TEST(TextInput, SdlTextAndEditingEventsReachTheFrame) {
    testsupport::Harness h;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    engine::Input& in = engine::Input::Get();
    in.StartTextInput();
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    // The event holds its text in a fixed array, so the copy is bounded by that array's size.
    SDL_strlcpy(edit.edit.text, "ç", sizeof edit.edit.text);
    SDL_PushEvent(&edit);
    h.StepFrames(1);
    EXPECT_EQ(in.compositionString(), "ç");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ça", sizeof text.text.text);
    SDL_PushEvent(&text);
    h.StepFrames(1);
    EXPECT_EQ(in.inputString(), "ça");
    EXPECT_EQ(in.compositionString(), "");
    h.StepFrames(1);
    EXPECT_EQ(in.inputString(), "");
    in.StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
