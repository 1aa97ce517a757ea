/*
 * Follows the menu's clock check through a failed sync: it waits while the game is offline, starts
 * once the online setting is on, and ends on device time when no server address is set. Progress
 * is read from the log, and a counter on the timed buttons' event shows that no success was
 * announced. The clock, menu and settings are global state, so they are reset around the test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "foundation/framework/DateTimeServerU.h"
#include "foundation/framework/TimeU.h"
#include "ingame_ui/TimedButton.h"
#include "menus/MainMenu.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Korvane::UI::MainMenu;

class MenuClock : public ::testing::Test {
protected:
    void SetUp() override {
        MainMenu::ForgetForTests();
        DateTimeServerU::Reset();
        m_sync = Korvane::UI::TimedButton::OnDateSync().Add([this] { ++syncs; }, this);
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        Korvane::UI::TimedButton::OnDateSync().RemoveOwner(this);
        DateTimeServerU::Reset();
        engine::Settings::Get().Set("online", "false");
        engine::Settings::Get().Set(TimeU::TIME_URL_SETTING, "");
        MainMenu::ForgetForTests();
    }
    void OpenMenu() {
        auto* host = engine::GameObject::Create("Menu");
        // Inactive while it is set up, so that the menu finds its Main panel in place when it is
        // enabled.
        host->SetActive(false);
        auto* menu = host->AddComponent<MainMenu>();
        menu->panelRelation.emplace_back(MainMenu::Panel::Main, engine::GameObject::Create("Main"));
        host->SetActive(true);
    }
    // Frames in step with real time, since a clock request runs on a worker.
    void PumpWhileSyncing() { h.StepInRealTimeWhile([] { return DateTimeServerU::syncing(); }); }

    testsupport::Harness h;
    int syncs = 0;
    engine::Event<>::Handle m_sync = 0;
};

} // namespace

TEST_F(MenuClock, AFailedSyncEndsTheMenusCheckOnDeviceTime) {
    // Starts before the menu opens, so that no message of the check can be missed.
    engine::LogCapture log;
    OpenMenu();
    // 20 frames of 0.02 s, or 0.4 s in which an offline menu must not begin a sync.
    h.StepFrames(20, 0.02);
    EXPECT_FALSE(log.Contains("Syncing Date")) << "offline: the menu waits for the network";
    engine::Settings::Get().Set("online", "true"); // but no time server set
    // The wait ends when the request is over, whether it succeeded or not; the checks below tell
    // which.
    PumpWhileSyncing();
    EXPECT_TRUE(log.Contains("Syncing Date"));
    EXPECT_FALSE(DateTimeServerU::synced());
    EXPECT_TRUE(log.Contains("[MainMenu] The server clock did not sync")) << "the check ended";
    EXPECT_EQ(syncs, 0) << "the timed buttons are not told of a sync that did not happen";
}
