#include "engine/services/LocalCloudService.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace engine;

// The start-up chain asks for each step from the completion of the one before, on the service's own
// threads; a service going away mid-chain must wait for the whole chain, not only what was started.
TEST(LocalCloudService, GoingAwayWaitsForStepsStartedByCompletions) {
    testsupport::Harness h;
    std::atomic<int> steps{0};
    {
        LocalCloudService service;
        service.SetSettings(0, 0, [&] {
            ++steps;
            service.SetDefaults({{"levels", ""}}, [&] {
                ++steps;
                service.FetchAndActivate([&](bool) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ++steps;
                });
            });
        });
    }
    EXPECT_EQ(steps.load(), 3);
}
