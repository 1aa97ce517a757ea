/*
 * Feeds scripted keys and mouse input to a CrossInputHandler, steps frames of fixed length and
 * compares the events it raises. Recorder turns the events of one InputActions into a list of
 * words, while Hold plays a whole press and release. Tap and double-tap results depend on the
 * frame time, so the tests give 0.02 s explicitly. The axis threshold is a static shared by the
 * handlers, so a test that moves it must put it back.
 */
#include "foundation/framework/CrossInputHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "foundation/framework/DebugU.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Plimber::CrossInputHandler;

namespace {

// The listeners capture this, so a recorder must stay alive and in place while its actions can
// still raise events.
struct Recorder {
    std::vector<std::string> events;
    void Listen(CrossInputHandler::InputActions& a) {
        a.onPress.Add([this] { events.push_back("press"); });
        a.onDoubleTap.Add([this] { events.push_back("double"); });
        a.OnHold.Add([this] { events.push_back("hold"); });
        a.OnTap.Add([this] { events.push_back("tap"); });
        a.onRelease.Add([this] { events.push_back("release"); });
        // The value is multiplied by 10 and cut to an integer, so a full deflection of 1.0 reads
        // as "axis 10".
        a.onAxis.Add([this](float v) { events.push_back("axis " + std::to_string(static_cast<int>(v * 10))); });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

CrossInputHandler* MakeHandler() {
    return engine::GameObject::Create("Input")->AddComponent<CrossInputHandler>();
}

// Holds a key for `frames` frames of 0.02 s, then lets it go.
void Hold(testsupport::Harness& h, engine::KeyCode key, int frames) {
    engine::Input::Get().script().KeyDown(key);
    h.StepFrames(frames, 0.02);
    engine::Input::Get().script().KeyUp(key);
    // The release is noticed in a frame of its own, so a hold of n frames takes n + 1 frames in
    // all.
    h.StepFrames(1, 0.02);
}

} // namespace

TEST(CrossInputHandler, AShortPressIsATapAndALongOneIsNot) {
    struct Case {
        int frames;
        std::vector<std::string> events;
    };
    // Hold is raised once in each frame the key is down, including the first. Four frames last
    // 0.08 s, past the tap limit, so that case ends in a release with no tap before it.
    const std::vector<Case> cases = {
        {1, {"press", "hold", "tap", "release"}},
        {2, {"press", "hold", "hold", "tap", "release"}}, // 0.04 s, still within 0.05
        {4, {"press", "hold", "hold", "hold", "hold", "release"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // A fresh harness and handler per case keep one case's press from turning the next into a
        // double tap.
        testsupport::Harness h;
        CrossInputHandler* input = MakeHandler();
        Recorder jump;
        jump.Listen(input->m_jump);
        h.StepFrames(30, 0.02); // well past any double-tap window of time 0
        Hold(h, engine::KeyCode::Space, c.frames);
        EXPECT_EQ(jump.events, c.events) << "a button passes 0, so it raises no axis event";
        EXPECT_FALSE(input->m_jump.pressed);
        EXPECT_FLOAT_EQ(input->m_jump.tapDuration, 0.0f);
    }
}

TEST(CrossInputHandler, ASecondQuickPressIsADoubleTapAndAThirdIsAPlainPressAgain) {
    testsupport::Harness h;
    CrossInputHandler* input = MakeHandler();
    Recorder submit;
    submit.Listen(input->m_submit);
    h.StepFrames(30, 0.02);
    // One round is a frame held, a frame released and a frame idle: 3 × 0.02 s.
    for (int n = 0; n < 3; ++n) {
        Hold(h, engine::KeyCode::Return, 1);
        h.StepFrames(1, 0.02); // presses start 0.06 s apart
    }
    EXPECT_EQ(submit.Count("press"), 3);
    EXPECT_EQ(submit.Count("double"), 1);
    const std::vector<std::string> second = {"press", "double", "hold", "tap", "release"};
    ASSERT_GE(submit.events.size(), 9u);
    // The first press leaves four events (press, hold, tap, release) at 0 to 3, so the second
    // press fills places 4 to 8.
    EXPECT_EQ(std::vector<std::string>(submit.events.begin() + 4, submit.events.begin() + 9), second);
    // Past the window the next press is plain too.
    h.StepFrames(20, 0.02);
    // The 20 idle frames add 0.4 s, so the count of doubles stays at the one from the second
    // press.
    Hold(h, engine::KeyCode::Return, 1);
    EXPECT_EQ(submit.Count("double"), 1);
}

TEST(CrossInputHandler, AnAxisBelowTheThresholdCountsAsReleasedAndAboveRaisesItsValueEachFrame) {
    // The static threshold outlives the harness, so its old value is put back at the end;
    // otherwise later tests would run with 1.5.
    const float kept = CrossInputHandler::m_minAxisInput;
    struct Case {
        float threshold;
        bool pressed;
    };
    // The arrow keys give a full 1, so the threshold is moved across it.
    for (const Case& c : {Case{0.1f, true}, Case{1.0f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.threshold);
        testsupport::Harness h;
        CrossInputHandler::m_minAxisInput = c.threshold;
        CrossInputHandler* input = MakeHandler();
        Recorder horizontal;
        horizontal.Listen(input->m_axis_hor);
        engine::Input::Get().script().KeyDown(engine::KeyCode::RightArrow);
        h.StepFrames(3, 0.02);
        EXPECT_EQ(input->m_axis_hor.pressed, c.pressed);
        // Three frames held give three axis events, one per frame, or none when the value stays
        // under the threshold.
        EXPECT_EQ(horizontal.Count("axis 10"), c.pressed ? 3 : 0);
        EXPECT_EQ(horizontal.Count("release"), 0) << "releasing what was never pressed raises nothing";
        engine::Input::Get().script().KeyUp(engine::KeyCode::RightArrow);
        h.StepFrames(1, 0.02);
        EXPECT_EQ(horizontal.Count("release"), c.pressed ? 1 : 0);
        EXPECT_FALSE(input->m_axis_hor.pressed);
    }
    CrossInputHandler::m_minAxisInput = kept;
}

TEST(CrossInputHandler, TheMouseReportsItsButtonsAndMotionEveryFrame) {
    testsupport::Harness h;
    CrossInputHandler* input = MakeHandler();
    std::vector<std::string> events;
    int axisCalls = 0;
    // The mouse callbacks carry the button's number, and the scripted pointer press arrives as
    // button 0, the same one leftMB follows.
    input->m_mouse.onPress.Add([&](int b) { events.push_back("down " + std::to_string(b)); });
    input->m_mouse.onRelease.Add([&](int b) { events.push_back("up " + std::to_string(b)); });
    input->m_mouse.onMouseAxis.Add([&](float, float) { ++axisCalls; });
    h.StepFrames(2, 0.02);
    EXPECT_EQ(axisCalls, 2) << "also when the mouse stands still";
    engine::Input::Get().script().Press(engine::Vec2(100.0f, 100.0f));
    h.StepFrames(1, 0.02);
    EXPECT_TRUE(input->m_mouse.leftMB);
    engine::Input::Get().script().Release();
    h.StepFrames(1, 0.02);
    EXPECT_FALSE(input->m_mouse.leftMB);
    EXPECT_EQ(events, (std::vector<std::string>{"down 0", "up 0"}));
}

TEST(CrossInputHandler, TheAccessorFindsAHandlerInTheSceneOrWarnsThatThereIsNone) {
    {
        testsupport::Harness h;
        // The warning goes through DebugU, so logging must be on while the accessor is called and
        // is switched off again once the text has been checked.
        Plimber::DebugU::SetEnabled(true);
        engine::LogCapture log;
        EXPECT_EQ(CrossInputHandler::instance(), nullptr);
        EXPECT_TRUE(log.Contains("No CrossInputHandler instanse was found"));
        Plimber::DebugU::SetEnabled(false);
        CrossInputHandler* first = MakeHandler();
        EXPECT_EQ(CrossInputHandler::instance(), first);
        CrossInputHandler* later = MakeHandler();
        EXPECT_EQ(CrossInputHandler::instance(), later) << "a later handler takes the role";
        engine::Destroy(&later->gameObject());
        // A frame is stepped so that the destruction is carried out before the accessor is asked
        // again; it then falls back to the handler still in the scene.
        h.StepFrames(1);
        EXPECT_EQ(CrossInputHandler::instance(), first) << "a destroyed one is not given out";
    }
}
