#pragma once

#include "data/DataEnvironment.h"
#include "data/Profile.h"
#include "engine/core/Settings.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/storage/DataTableStore.h"
#include "services/CloudController.h"
#include "services/ServiceHooks.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace servicestest {

// A headless engine with the player tables bound, a profile holding 500 gold and, unless a test
// says otherwise, the cloud service available so analytics events are kept.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Korvane::Cloud::CloudController::ResetForTests();
        Korvane::Core::DataEnvironment::Get() = {};
        Korvane::Core::DataEnvironment::Get().PlayerData = &player;
        Korvane::Core::DataEnvironment::Get().GameData = &game;
        ServiceHooks::Get() = {};
        Profile::instance().SetCurrency(Currency::Gold, 500);
    }
    void TearDown() override {
        Korvane::Cloud::CloudController::ResetForTests();
        Korvane::Core::DataEnvironment::Get() = {};
        ServiceHooks::Get() = {};
        engine::Settings::Get().Clear();
    }

    // The service answers on its own thread; a few milliseconds at most.
    void MakeCloudAvailable() {
        h.engine().StartRoutine(Korvane::Cloud::CloudController::InitAsync({}));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Korvane::Cloud::CloudController::isAvailable() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(Korvane::Cloud::CloudController::isAvailable());
    }

    struct Event {
        std::string name;
        nlohmann::ordered_json parameters;
    };
    std::vector<Event> Events() {
        std::vector<Event> out;
        for (const auto& row : h.engine().Service<engine::LocalAnalyticsService>().Rows())
            out.push_back({row.name, nlohmann::ordered_json::parse(row.parametersJson)});
        return out;
    }
    // The "ad_state" of every "ad_view" kept so far.
    std::vector<std::string> AdStates() {
        std::vector<std::string> out;
        for (const auto& e : Events())
            if (e.name == "ad_view") out.push_back(e.parameters["ad_state"].get<std::string>());
        return out;
    }

    testsupport::Harness h;
    engine::DataTableStore player{"playerdata.db"};
    engine::DataTableStore game{"gamedata.db"};
};

} // namespace servicestest
