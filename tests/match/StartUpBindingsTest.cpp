// What the real start-up binds for the match and the input events, seen after a boot to the menu.
#include "../boot/BootFixture.h"

#include "engine/input/Input.h"
#include "foundation/framework/CrossInputHandler.h"
#include "match/MatchTracking.h"

#include <gtest/gtest.h>

namespace {
class StartUpBindings : public boottest::BootFixture {};
} // namespace

TEST_F(StartUpBindings, TheMenuHasTheInputHandlerAndTheMatchAnalyticsAreBound) {
    ASSERT_TRUE(Boot());
    Plimber::CrossInputHandler* input = Plimber::CrossInputHandler::instance();
    ASSERT_NE(input, nullptr) << "kept across the loads to the menu";
    EXPECT_TRUE(MatchTracking::Get().levelStart);
    EXPECT_TRUE(MatchTracking::Get().levelEnd);
    int presses = 0;
    input->m_submit.onPress.Add([&] { ++presses; });
    engine::Input::Get().script().KeyDown(engine::KeyCode::Return);
    h.StepFrames(1, 0.02);
    engine::Input::Get().script().KeyUp(engine::KeyCode::Return);
    h.StepFrames(1, 0.02);
    EXPECT_EQ(presses, 1);
}
