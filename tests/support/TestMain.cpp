#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary starts headless and finds the assets, whether ctest or a developer runs it.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("POOL_ASSETS", POOL_TEST_SOURCE_ASSETS, 0);
    setenv("POOL_BUILD_ASSETS", POOL_TEST_BUILD_ASSETS, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
