#pragma once

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/DataEnvironment.h"
#include "data/ProfileData.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "foundation/framework/SceneLoader.h"
#include "scenes/InitScene.h"
#include "scenes/SceneRegistry.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace boottest {

// A headless engine on a fresh data folder with the shipped assets, and the process-wide state the
// boot fills (catalogue, table wrappers, counters, service flags) back at a fresh app run.
class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcess();
        Pocketry::Old::ProfileData::keySource = [] { return std::string("0123456789abcdef"); };
        scenes::RegisterAll();
    }
    void TearDown() override {
        Shutdown();
        Pocketry::Old::ProfileData::keySource = nullptr;
    }

    // Ends the app run: every object goes, the saves are written, the process state is forgotten.
    void Shutdown() {
        auto& env = Korvane::Core::DataEnvironment::Get();
        if (env.PlayerData) env.PlayerData->WaitForSaves();
        if (env.GameData) env.GameData->WaitForSaves();
        h.engine().DestroyAll();
        ResetProcess();
    }

    static void ResetProcess() { InitScene::ForgetRunForTests(); }

    std::string ActiveScene() {
        const engine::Scene* s = h.engine().scenes().GetActiveScene();
        return s ? s->name() : std::string();
    }

    // The menu is active and the scene loader idle.
    bool AtRestInTheMenu() { return ActiveScene() == Consts::menuSceneName && !SceneLoader::loading(); }
    // Steps frames until `done`; the table loads and the services answer on worker threads in real
    // time, so each frame gives them a little of it.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        return h.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return done();
            },
            maxSeconds);
    }
    // The first start's tutorial match is up and settled.
    bool InTheTutorial() {
        const Rackline::CustomMenu::MenuController* controller = MenuControllerGenerator::controller();
        return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading() && controller &&
               controller->tutorial;
    }
    // Starts the app at "Init" and steps frames until the first scene a player meets is settled: the
    // tutorial match on a first start, else the menu.
    bool BootToFirstScene(double maxSeconds = 60.0) {
        h.engine().scenes().LoadScene(Consts::initSceneName);
        return RunUntil([this] { return AtRestInTheMenu() || InTheTutorial(); }, maxSeconds);
    }
    // Starts the app and steps frames until the menu is up and settled; a first start's tutorial is
    // left for the menu, as a player leaving it would.
    bool Boot(double maxSeconds = 60.0) {
        if (!BootToFirstScene(maxSeconds)) return false;
        if (InTheTutorial()) {
            Rackline::CustomMenu::MenuController* controller = MenuControllerGenerator::controller();
            controller->tutorial = false;
            controller->LoadLevel(Consts::menuSceneName);
        }
        return RunUntil([this] { return AtRestInTheMenu(); }, maxSeconds);
    }

    testsupport::Harness h;
};

} // namespace boottest
