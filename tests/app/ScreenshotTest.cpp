// Runs the real program on the offscreen SDL driver (software GL through EGL) and looks at the
// picture the way a player would: is there a table, are the balls on it.
#include "PictureFile.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"
#include "scenes/TableLook.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using apptest::IsCloth;
using apptest::Picture;

namespace {

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// <build>/tests/app/app_tests -> <build>
std::string BuildDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().parent_path().parent_path().string();
}

// Runs the program on the offscreen driver for `frames` frames and loads the picture it saved.
Picture Shoot(const std::string& name, int frames) {
    const std::string build = BuildDir();
    EXPECT_FALSE(build.empty());
    const std::string exe = build + "/src/app/pool";
    EXPECT_TRUE(std::filesystem::exists(exe));
    const std::string out = build + "/test-artifacts/" + name;
    std::filesystem::create_directories(build + "/test-artifacts");
    std::filesystem::remove(out);
    testsupport::TempDir data;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + exe + "' --practice --data-dir '" +
                            data.path() + "' --screenshot '" + out + "' --frames " + std::to_string(frames);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return apptest::LoadPicture(out);
}

TEST(Screenshot, TheTableAndTheRackAreWhereThePlayerLooks) {
    const Picture pic = Shoot("table.png", 3);
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);

    // The middle third of the picture is cloth, but for a few balls.
    int cloth = 0, total = 0;
    for (int y = 240; y < 480; y += 2)
        for (int x = 427; x < 853; x += 2, ++total)
            cloth += IsCloth(pic.At(static_cast<float>(x), static_cast<float>(y)));
    EXPECT_GT(cloth, total * 9 / 10) << cloth << " of " << total << " sample points in the middle third";

    // Project the rack with the same camera and find a ball, not cloth, at every spot.
    testsupport::Harness h;
    engine::RenderSystem::Get().SetScreenSize(1280, 720);
    scenes::TableLook::BuildStandInRack();
    auto* look = scenes::TableLook::Build();
    const engine::Vec3 bare = look->camera()->WorldToScreenPoint(engine::Vec3(0.0f, 0.0f, 3.0f));
    const auto clothColour = pic.At(bare.x, bare.y);
    ASSERT_TRUE(IsCloth(clothColour));
    std::vector<std::array<int, 3>> seen;
    for (int id = 0; id < 16; ++id) {
        const engine::GameObject* ball = h.engine().Find("Ball (" + std::to_string(id) + ")");
        ASSERT_NE(ball, nullptr) << id;
        const engine::Vec3 p = look->camera()->WorldToScreenPoint(ball->transform().position());
        ASSERT_GT(p.z, 0.0f);
        const auto c = pic.At(p.x, p.y);
        EXPECT_GT(Distance(c, clothColour), 40) << "ball " << id << " at " << p.x << "," << p.y;
        bool known = false;
        for (const auto& s : seen)
            known |= Distance(s, c) < 60;
        if (!known) seen.push_back(c);
    }
    EXPECT_GE(seen.size(), 7u) << "distinct ball colours at the rack's spots";
}

// Share of a box (file rows from the top) brighter than near-black.
double LitShare(const Picture& pic, int x0, int y0, int x1, int y1) {
    int lit = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const auto c = pic.At(static_cast<float>(x), static_cast<float>(pic.height - 1 - y));
            lit += c[0] + c[1] + c[2] > 150;
        }
    return total ? static_cast<double>(lit) / total : 0.0;
}

// The UI texture used to go up after the first frame's widgets were laid out, so the first
// picture showed the on-screen controls as black boxes.
TEST(Screenshot, TheFirstFrameDrawsTheControlsWithTheirTextures) {
    const Picture pic = Shoot("first-frame.png", 1);
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);
    // At 1280x720 the spin selector sits top right and the power slider's cue below it.
    EXPECT_GT(LitShare(pic, 1150, 40, 1235, 135), 0.5) << "spin selector";
    EXPECT_GT(LitShare(pic, 1170, 180, 1245, 560), 0.1) << "power slider";
    EXPECT_GT(LitShare(pic, 45, 565, 155, 675), 0.3) << "camera pad";
}

} // namespace
