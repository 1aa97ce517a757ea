// Runs the real program on the offscreen SDL driver (software GL through EGL) and looks at the
// picture the way a player would: is there a table, are the balls on it.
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

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Screen points count y from the bottom; the file's rows run from the top.
    std::array<int, 3> At(float sx, float sy) const {
        const int x = std::clamp(static_cast<int>(sx), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(sy), 0, height - 1);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

bool IsCloth(const std::array<int, 3>& c) {
    return c[1] > 90 && c[1] > c[0] * 2 && c[1] > c[2] + 30;
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// <build>/tests/app/app_tests -> <build>
std::string BuildDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().parent_path().parent_path().string();
}

TEST(Screenshot, TheTableAndTheRackAreWhereThePlayerLooks) {
    const std::string build = BuildDir();
    ASSERT_FALSE(build.empty());
    const std::string exe = build + "/src/app/pool";
    ASSERT_TRUE(std::filesystem::exists(exe));
    const std::string out = build + "/test-artifacts/table.png";
    std::filesystem::create_directories(build + "/test-artifacts");
    std::filesystem::remove(out);
    testsupport::TempDir data;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + exe + "' --data-dir '" + data.path() +
                            "' --screenshot '" + out + "' --frames 3";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    Picture pic;
    int n = 0;
    unsigned char* data8 = stbi_load(out.c_str(), &pic.width, &pic.height, &n, 4);
    ASSERT_NE(data8, nullptr) << out;
    pic.rgba.assign(data8, data8 + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    stbi_image_free(data8);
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

} // namespace
