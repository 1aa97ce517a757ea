#include "MatchTable.h"
#include "data/EconomyFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiSystem.h"
#include "match/BoosterButtonsView.h"
#include "match/TutorialController.h"
#include "scenes/TableLook.h"
#include "services/ServiceUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

using namespace matchtest;

namespace {

struct Pixels {
    int width = 1280, height = 720;
    std::vector<uint8_t> rgba; // rows bottom-up
    engine::Color At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return engine::Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    // Share of a box (from the bottom left corner) whose pixels pass `test`.
    float Share(int x0, int y0, int x1, int y1, const std::function<bool(const engine::Color&)>& test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                hits += test(At(x, y));
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
};

bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
}
bool Cloth(const engine::Color& c) {
    return c.g > 0.3f && c.g > c.r * 1.6f && c.g > c.b + 0.1f;
}

std::string ArtifactPath(const std::string& name) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir = (ec ? std::filesystem::temp_directory_path() : exe.parent_path().parent_path().parent_path()) /
                     "test-artifacts";
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

class MatchScreen : public economytest::EconomyTest {
protected:
    void TearDown() override {
        table.reset();
        Korvane::Core::TutorialController::ResetStep();
        EconomyTest::TearDown();
    }
    std::unique_ptr<MatchTable> table;
};

// The tutorial's first step over a match with booster buttons: the buttons down the left edge,
// the prompt along the bottom, the cloth in between left clear.
TEST_F(MatchScreen, BoosterButtonsAndTheTutorialPromptStayOffTheCloth) {
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("match", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    h.engine().Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(1280, 720));
    catalogue.GetItem("POWERUP-GHOST")->Quantity(3);
    Korvane::Core::TutorialController::ResetStep();
    // The look is made before the table's balls exist and kept across the load, so the scene's own
    // start finds it and leaves the balls undressed: the check is about the panels and the cloth.
    scenes::TableLook* look = scenes::TableLook::Build();
    ASSERT_NE(look, nullptr);
    engine::DontDestroyOnLoad(&look->gameObject());
    table = std::make_unique<MatchTable>(h, [](ServerController& holder) {
        holder.hasDetails = true;
        MenuControllerGenerator::controller()->tutorial = true;
    });
    h.StepFrames(20, 0.02);

    Pixels px;
    ASSERT_TRUE(render.ReadPixels(px.rgba));
    const std::string out = ArtifactPath("match_boosters_tutorial.png");
    engine::ScreenCapture::SavePng(out, 1280, 720, px.rgba);
    SCOPED_TRACE("screenshot: " + out);

    const auto panel = [](const engine::Color& c) { return Near(c, ServiceUi::PANEL) || Near(c, ServiceUi::BORDER); };
    const auto button = [](const engine::Color& c) {
        return Near(c, ServiceUi::PANEL) || Near(c, ServiceUi::BORDER) ||
               Near(c, Korvane::Core::BoosterButtonsView::DIMMED);
    };
    // Four buttons of 88 px from 150 px below the top, 24 px from the left edge.
    for (int n = 0; n < 4; ++n) {
        const int top = 720 - 150 - n * 104;
        EXPECT_GT(px.Share(28, top - 80, 40, top - 10, button), 0.8f) << "button " << n;
    }
    // The ghost's count badge in the second button's lower right corner.
    EXPECT_GT(px.Share(72, 388, 102, 406, [](const engine::Color& c) { return Near(c, ServiceUi::PRIMARY); }), 0.4f);
    // The prompt's panel at the top centre, with white words on it.
    EXPECT_GT(px.Share(330, 612, 420, 690, panel), 0.6f);
    EXPECT_GT(px.Share(330, 612, 950, 690, [](const engine::Color& c) { return c.r > 0.8f && c.g > 0.8f; }), 0.01f);
    // The cloth, from the buttons' right to the power bar and from the bottom to the far rail,
    // shows none of the panels.
    const engine::Vec3 farLeft = look->camera()->WorldToScreenPoint(engine::Vec3(15.0f, 0.0f, 7.0f));
    const engine::Vec3 farRight = look->camera()->WorldToScreenPoint(engine::Vec3(15.0f, 0.0f, -7.0f));
    const int top = static_cast<int>(std::min(farLeft.y, farRight.y));
    ASSERT_GT(top, 300);
    ASSERT_LT(top, 612) << "the far rail is below the prompt";
    EXPECT_LT(px.Share(420, 0, 860, top - 10, panel), 0.01f);
    EXPECT_GT(px.Share(420, 0, 860, top - 10, Cloth), 0.6f);
}

} // namespace
