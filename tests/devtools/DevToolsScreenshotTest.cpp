// Runs the real program on the offscreen driver, with and without --debug, and looks where the
// developer would: the tuning panel at the top left and the aim markers along the cue's line.
#include "app/AppOptions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Rows from the top, as the file has them.
    std::array<int, 3> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

// The panels' header rows are blue over the dark window.
bool IsHeaderBlue(const std::array<int, 3>& c) {
    return c[2] > 90 && c[2] > c[0] + 50;
}
// The first aim marker's yellow.
bool IsMarkerYellow(const std::array<int, 3>& c) {
    return c[0] > 200 && c[1] > 190 && c[2] < 90;
}

Picture Shoot(const std::string& name, bool debug) {
    Picture pic;
    const std::string build = std::filesystem::path(POOL_BINARY).parent_path().parent_path().parent_path().string();
    const std::string out = build + "/test-artifacts/" + name;
    std::filesystem::create_directories(build + "/test-artifacts");
    std::filesystem::remove(out);
    testsupport::TempDir data;
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + POOL_BINARY +
                            "' --practice" + (debug ? " --debug" : "") + " --data-dir '" + data.path() +
                            "' --screenshot '" + out + "' --frames 5 >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int n = 0;
    unsigned char* px = stbi_load(out.c_str(), &pic.width, &pic.height, &n, 4);
    EXPECT_NE(px, nullptr) << out;
    if (!px) return pic;
    pic.rgba.assign(px, px + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    stbi_image_free(px);
    return pic;
}

TEST(DevToolsScreenshot, DebugStartShowsTheTuningPanelAndTheAimMarkersOverTheTable) {
    const Picture debug = Shoot("devtools-debug.png", true);
    const Picture plain = Shoot("devtools-plain.png", false);
    ASSERT_EQ(debug.width, 1280);
    ASSERT_EQ(debug.height, 720);
    ASSERT_EQ(plain.width, 1280);

    // The tuning panel's title and section headers, top left.
    EXPECT_GT(debug.Count(14, 14, 350, 300, IsHeaderBlue), 2000);
    EXPECT_EQ(plain.Count(14, 14, 350, 300, IsHeaderBlue), 0);
    // The aim marker along the cue's line to the rack.
    EXPECT_GT(debug.Count(620, 260, 660, 450, IsMarkerYellow), 150);
    EXPECT_LT(plain.Count(620, 260, 660, 450, IsMarkerYellow), 20);
    // The table is still there under the tools: cloth on the right of the aim line.
    const auto cloth = debug.At(760, 400);
    EXPECT_GT(cloth[1], cloth[0] * 2);
}

TEST(DevToolsSwitch, OnlyTheDebugFlagTurnsTheToolsOn) {
    std::string error;
    const auto plain = app::AppOptions::Parse({"--practice"}, error);
    const auto debug = app::AppOptions::Parse({"--practice", "--debug"}, error);
    ASSERT_TRUE(plain && debug);
    EXPECT_FALSE(plain->debug);
    EXPECT_TRUE(debug->debug);
    EXPECT_NE(std::string(app::AppOptions::Usage()).find("--debug"), std::string::npos);
}

} // namespace
