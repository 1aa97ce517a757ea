/*
 * Feeds input by two routes, a scripted queue and real SDL events, and checks that both come out
 * as the same per-frame mouse, touch and key state. A test queues its actions, steps one frame,
 * then reads the shared Input. Edges such as "down" and "up" last a single frame, so the number of
 * frames stepped between checks matters.
 */
#include "engine/input/Input.h"
#include "support/Harness.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {
using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

TEST(ScriptedPointer, PressMoveReleaseStepWithFramesAsMouseZeroAndTouchZero) {
    testsupport::Harness h;
    Input& in = Input::Get();
    // NextFrame splits the queue into four frames: press, move, nothing, release. Each
    // single-frame step below plays one of them.
    in.script().Press(Vec2(10, 20)).NextFrame().MoveTo(Vec2(30, 25)).NextFrame().NextFrame().Release();
    h.StepFrames(1);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    h.StepFrames(1);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), engine::Vec3(30, 25, 0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The move from (10, 20) to (30, 25) gives (20, 5).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(20, 5));
    // The same 20 units across read as 2.0, a tenth of the pointer's travel.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 2.0f);
    h.StepFrames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
    h.StepFrames(1);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    // An ended touch stays listed for the frame it ends in and is gone in the next.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    h.StepFrames(1);
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.script().empty());
}

TEST(ScriptedPointer, ASecondFingerIsATouchButNotTheMouse) {
    testsupport::Harness h;
    Input& in = Input::Get();
    in.script().Press(Vec2(1, 1)).Press(Vec2(50, 50), 1);
    h.StepFrames(1);
    EXPECT_EQ(in.touchCount(), 2);
    in.script().Release(1);
    h.StepFrames(1);
    // Lifting finger 1 must not release the mouse button, which follows finger 0.
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
}

TEST(ScriptedKeys, BackKeyNamedButtonsAndAxes) {
    testsupport::Harness h;
    Input& in = Input::Get();
    in.script().KeyDown(engine::KeyCode::Escape).KeyDown(engine::KeyCode::RightArrow);
    h.StepFrames(1);
    EXPECT_TRUE(in.BackPressed());
    EXPECT_TRUE(in.GetButtonDown("Cancel"));
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
    // Unknown names read as zero or false and do not fail.
    EXPECT_EQ(in.GetAxis("No such axis"), 0.0f);
    EXPECT_FALSE(in.GetButton("No such button"));
    h.StepFrames(1);
    EXPECT_FALSE(in.BackPressed()) << "down for one frame only";
    EXPECT_TRUE(in.GetKey(engine::KeyCode::Escape));
    in.script().KeyUp(engine::KeyCode::Escape);
    h.StepFrames(1);
    EXPECT_TRUE(in.GetButtonUp("Cancel"));
    EXPECT_EQ(in.deviceOrientation(), engine::DeviceOrientation::LandscapeLeft);
}

TEST(DeviceEvents, SdlMouseAndFingersCountYFromTheBottomOfTheWindow) {
    testsupport::Harness h;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The 200 by 100 size is what the expected positions below are worked out from.
    SDL_Window* win = SDL_CreateWindow("input", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr);
    Input& in = Input::Get();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(win);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 20;
    e.button.y = 10;
    SDL_PushEvent(&e);
    h.StepFrames(1);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    // SDL counts y down from the top, so y = 10 in a window 100 high becomes 100 - 10 = 90.
    EXPECT_EQ(in.mousePosition(), engine::Vec3(20, 90, 0));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.windowID = SDL_GetWindowID(win);
    // SDL gives finger positions as fractions of the window: 0.5 * 200 = 100 across, and (1 -
    // 0.25) * 100 = 75 up.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    h.StepFrames(1);
    EXPECT_TRUE(in.touchSupported());
    bool found = false;
    // The finger is looked up by its id, so the check does not depend on its place in the list.
    for (int i = 0; i < in.touchCount(); ++i)
        if (in.GetTouch(i).fingerId == 7) {
            found = true;
            EXPECT_EQ(in.GetTouch(i).position, Vec2(100, 75));
        }
    EXPECT_TRUE(found);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
