#include "app/PoolRunner.h"

#include <gtest/gtest.h>

namespace {

// The boot turns the debug switch off for players; a developer start turns it back on after that,
// so the match it leads to has the tools.
TEST(DevToolsBoot, ADebugStartKeepsTheSwitchThroughTheBootToTheTable) {
    testsupport::TempDir dir;
    std::string out;
    ASSERT_EQ(apptest::RunPool({"--headless", "--debug", "--frames", "400", "--data-dir", dir.File("data")}, out), 0)
        << out;
    const size_t off = out.find("DebugU disabled");
    ASSERT_NE(off, std::string::npos) << out;
    EXPECT_NE(out.find("DebugU enabled", off), std::string::npos) << out;
    const size_t table = out.find("Load Game");
    ASSERT_NE(table, std::string::npos) << out;
    EXPECT_NE(out.find("[DevToolsPanel] developer windows over the table", table), std::string::npos) << out;
}

} // namespace
