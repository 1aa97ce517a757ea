/*
 * Loads the real table scene in a harness and checks that the developer windows and aim markers
 * appear with the debug switch on, stay away with it off, and release their ImGui context when
 * destroyed. The later tests use the marker pool and the on-screen debug text directly, without a
 * scene. The switch, the current ImGui context and the debug text are global, so each test has to
 * leave them as it found them.
 */
#include "devtools/Debuger.h"
#include "devtools/DevToolsPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "foundation/framework/DebugU.h"
#include "scenes/SceneRegistry.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>

namespace {

using Korvane::Debuggers::DevToolsPanel;
using Korvane::Debuggers::AI::TrajectoryDebug;

// Sets the global switch for one scope and turns it off at the end, also when an ASSERT leaves the
// test early. It is declared before the harness, so it is destroyed after it and the scene comes
// down with the switch unchanged.
struct DebugSwitch {
    explicit DebugSwitch(bool on) { Plimber::DebugU::SetEnabled(on); }
    ~DebugSwitch() { Plimber::DebugU::SetEnabled(false); }
};

// The screen size is set and the scenes registered before the load, which looks the scene up by
// name. The frames after it let the scene start and draw; the result is null when the table has no
// tools.
DevToolsPanel* OpenTable(testsupport::Harness& h) {
    h.engine().Service<engine::RenderSystem>().SetScreenSize(1280, 720);
    scenes::RegisterAll();
    h.engine().scenes().LoadScene("Game");
    h.StepFrames(4);
    return h.engine().FindObjectOfType<DevToolsPanel>(true);
}

TEST(DevToolsScene, TheTableHasNoToolsWithoutTheDebugSwitch) {
    DebugSwitch off(false);
    testsupport::Harness h;
    EXPECT_EQ(OpenTable(h), nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

TEST(DevToolsScene, WithTheSwitchTheWindowsAndAimMarkersAreBuiltEachFrame) {
    DebugSwitch on(true);
    testsupport::Harness h;
    DevToolsPanel* tools = OpenTable(h);
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->drewFrame());
    ASSERT_EQ(ImGui::GetCurrentContext(), tools->context());
    const ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Valid);
    EXPECT_GT(data->CmdListsCount, 1); // the markers' layer and the windows
    EXPECT_GT(tools->trajectory.ActiveLines(), 0);
    // Each aim line comes with one sphere, so the counts must match.
    EXPECT_EQ(tools->trajectory.ActiveLines(), tools->trajectory.ActiveSpheres());
    // The table's own values are shown, not zeros.
    EXPECT_GT(tools->ball.shown.weight, 0.0f);

    // The root's preset goes to the data folder of this start.
    tools->matchEditor.maxShots = "9";
    // The preset number ends up in the file name, here MatchData-2.
    tools->root->CurrentPreset(2);
    tools->root->Save();
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() + "/physic-presets/MatchData-2"));

    // Markers follow the aim each frame instead of piling up.
    const int lines = tools->trajectory.ActiveLines();
    h.StepFrames(10);
    EXPECT_EQ(tools->trajectory.ActiveLines(), lines);

    engine::Destroy(&tools->gameObject());
    // Destruction isn't complete when Destroy returns, so frames are stepped before looking.
    h.StepFrames(2);
    EXPECT_EQ(h.engine().FindObjectOfType<DevToolsPanel>(true), nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

// In a window the renderer starts its GL side in the tools' context; leaving the table releases it
// and the frames after go on being drawn.
TEST(DevToolsScene, InAWindowTheToolsComeAndGoWithTheirGlSide) {
    DebugSwitch on(true);
    testsupport::Harness h;
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("devtools", 1280, 720, false)) GTEST_SKIP() << "no offscreen GL here";
    render.presentFrames = false;
    DevToolsPanel* tools = OpenTable(h);
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(ImGui::GetCurrentContext(), tools->context());
    // ImGui's renderer backend fills this pointer when it starts. GetIO needs a current context,
    // which the assertion above ensures.
    EXPECT_NE(ImGui::GetIO().BackendRendererUserData, nullptr);
    engine::Destroy(&tools->gameObject());
    h.StepFrames(3);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_GT(render.framesRendered(), 3);
}

TEST(TrajectoryMarkers, LifetimesAndPoolReturn) {
    TrajectoryDebug t;
    struct Case {
        // Zero or less means the marker stays until it is cleared.
        float lifetime;
        float waited;
        bool stays;
    } cases[] = {{0.0f, 10.0f, true}, {-1.0f, 10.0f, true}, {0.5f, 0.4f, true}, {0.5f, 0.6f, false}};
    for (const Case& c : cases) {
        auto* s = t.DebugSphere({1, 0, 2}, 3.0f, {1, 0, 0}, c.lifetime);
        auto* l = t.DebugLine({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0f, c.lifetime);
        ASSERT_TRUE(s && l);
        // The small margin keeps rounding in w from adding a tick: 0.4 gives four ticks of 0.1,
        // and 0.6 gives six, past the lifetime of 0.5.
        for (float w = 0; w < c.waited - 1e-4f; w += 0.1f)
            t.Tick(0.1f);
        EXPECT_EQ(s->inUse, c.stays) << c.lifetime << " after " << c.waited;
        EXPECT_EQ(l->inUse, c.stays) << c.lifetime << " after " << c.waited;
        if (!c.stays) {
            // Back in the pool: white, unit size, the width it was made with.
            EXPECT_EQ(s->scale, 1.0f);
            EXPECT_EQ(s->color.g, 1.0f);
            EXPECT_EQ(l->width, l->m_baseWidth);
        }
        // Markers without a lifetime are still out here; the zero counts at the end show that -1
        // clears them though they were never added under a key.
        t.Clear(-1);
    }
    EXPECT_EQ(t.ActiveSpheres(), 0);
    EXPECT_EQ(t.ActiveLines(), 0);
}

TEST(TrajectoryMarkers, WidthKeysAndAFullPool) {
    TrajectoryDebug t;
    auto* l = t.DebugLine({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, 3.0f, 0.0f);
    // The width is a factor on the line's own base width; a factor of 0 below gives the plain base
    // width.
    EXPECT_EQ(l->width, 3.0f * l->m_baseWidth);
    l->SetWidth(0.0f);
    EXPECT_EQ(l->width, l->m_baseWidth);
    t.Add(7, l);
    t.Add(8, t.DebugSphere({0, 0, 0}, 1.0f, {1, 1, 1}, 0.0f));
    // Clearing a key returns just the markers added under it, so the sphere under 8 stays.
    t.Clear(7);
    EXPECT_EQ(t.ActiveLines(), 0);
    EXPECT_EQ(t.ActiveSpheres(), 1);
    // One sphere is still in use, so POOL_SIZE - 1 more exhaust the pool and the next request gets
    // null instead of a new marker.
    for (int i = 0; i < TrajectoryDebug::POOL_SIZE - 1; ++i)
        EXPECT_NE(t.DebugSphere({0, 0, 0}, 1.0f, {1, 1, 1}, 0.0f), nullptr);
    EXPECT_EQ(t.DebugSphere({0, 0, 0}, 1.0f, {1, 1, 1}, 0.0f), nullptr);
}

TEST(DebugText, EachLineStartsWithABreak) {
    Debuger::debugSTR.clear();
    Debuger::DebugOnScreen("a");
    Debuger::DebugOnScreen("b");
    EXPECT_EQ(Debuger::debugSTR, "\na\nb");
    Debuger::debugSTR.clear();
}

} // namespace
