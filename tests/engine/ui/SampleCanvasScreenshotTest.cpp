#include "UiTestKit.h"
#include "support/ScreenPixels.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace uitest;
using engine::Color;

namespace {

using Pixels = testsupport::ScreenPixels;

bool Near(const Color& a, const Color& b, float tol = 0.08f) { return testsupport::NearColor(a, b, tol); }

constexpr Color BACKGROUND{0.10f, 0.12f, 0.15f};
constexpr Color BUTTON{0.15f, 0.45f, 0.90f};
constexpr Color FILL{0.20f, 0.80f, 0.30f};
constexpr Color ROW{0.85f, 0.55f, 0.20f};

} // namespace

// Draws a sample screen through the real OpenGL path (offscreen SDL on llvmpipe) and checks that
// each widget shows where it should. The PNG is kept for a person to look at.
TEST(UiScreenshot, SampleCanvasShowsEveryWidget) {
    testsupport::Harness h;
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("ui sample", 800, 600, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    GameObject* root = GameObject::Create("Canvas");
    auto* c = root->AddComponent<ui::Canvas>();
    c->referenceResolution = Vec2(800, 600);

    auto* bg = MakeImage("Background", c, Vec2(0), Vec2(0));
    bg->rectTransform().Stretch();
    bg->color = BACKGROUND;

    // Button with a caption, bottom-left.
    auto* button = MakeImage("Button", c, Vec2(40, 40), Vec2(220, 80));
    button->SetSprite("UI/Rounded");
    button->type = ui::Image::Type::Sliced;
    button->color = BUTTON;
    button->gameObject().AddComponent<ui::Button>();
    auto* caption = MakeRect("Caption", button, Vec2(0), Vec2(0));
    caption->Stretch();
    auto* captionText = caption->gameObject().AddComponent<ui::Text>();
    captionText->text = "<b>PLAY</b>";
    captionText->alignment = ui::TextAnchor::MiddleCenter;
    captionText->fontSize = 44;

    // Toggle, on.
    auto* box = MakeImage("Toggle", c, Vec2(300, 50), Vec2(60, 60));
    box->SetSprite("UI/Rounded");
    box->type = ui::Image::Type::Sliced;
    auto* check = MakeImage("Check", box, Vec2(5, 5), Vec2(50, 50));
    check->SetSprite("UI/Check");
    check->color = Color(0.1f, 0.1f, 0.1f);
    auto* toggle = box->gameObject().AddComponent<ui::Toggle>();
    toggle->graphic = check;
    toggle->SetIsOn(true);

    // Slider at 0.75.
    auto* track = MakeImage("Slider", c, Vec2(420, 60), Vec2(320, 30));
    track->color = Color(0.3f, 0.3f, 0.3f);
    auto* fill = MakeImage("Fill", track, Vec2(0), Vec2(0));
    fill->color = FILL;
    auto* slider = track->gameObject().AddComponent<ui::Slider>();
    slider->fillRect = &fill->rectTransform();
    slider->SetValue(0.75f);

    // Scroll list: 8 rows of 50 in a 150-tall masked view; rows beyond the view are clipped.
    auto* view = MakeImage("View", c, Vec2(40, 200), Vec2(300, 150));
    view->color = Color(0.2f, 0.2f, 0.25f);
    view->gameObject().AddComponent<ui::Mask>();
    auto* content = MakeRect("Content", view, Vec2(0), Vec2(300, 0));
    content->anchorMin = content->anchorMax = content->pivot = Vec2(0, 1);
    auto* list = content->gameObject().AddComponent<ui::VerticalLayoutGroup>();
    list->spacing = 10;
    content->gameObject().AddComponent<ui::ContentSizeFitter>();
    view->gameObject().AddComponent<ui::ScrollRect>()->content = content;
    for (int i = 0; i < 8; ++i) {
        auto* row = MakeImage("Row" + std::to_string(i), content, Vec2(0), Vec2(300, 40));
        row->color = ROW;
        auto* label = MakeRect("Label", row, Vec2(0), Vec2(0));
        label->Stretch(10, 0, 0, 0);
        auto* t = label->gameObject().AddComponent<ui::Text>();
        t->text = "Row " + std::to_string(i + 1);
        t->alignment = ui::TextAnchor::MiddleLeft;
        t->color = Color::Black();
    }

    // Rich text with an inline sprite.
    auto* rich = MakeRect("Rich", c, Vec2(400, 300), Vec2(380, 60))->gameObject().AddComponent<ui::Text>();
    rich->text = "<size=44>Win <color=#FF3030>500</color> <sprite=Star></size>";
    rich->wrap = false;

    // A greyscale picture: a badge of red, green and blue bands, and its coloured twin.
    std::vector<uint32_t> bands(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            bands[y * 32 + x] = x < 11 ? 0xFF2020E0u : x < 22 ? 0xFF20C020u : 0xFFE02020u;
    h.engine().Service<ui::UiResources>().AddSprite("Test", "Bands", 32, 32, bands);
    auto* grey = MakeImage("Grey", c, Vec2(600, 420), Vec2(140, 140));
    grey->SetSprite("Test/Bands");
    grey->greyscale = true;
    auto* colour = MakeImage("Colour", c, Vec2(420, 420), Vec2(140, 140));
    colour->SetSprite("Test/Bands");

    h.StepFrames(3);
    Pixels px{800, 600, {}};
    ASSERT_TRUE(render.ReadPixels(px.rgba));
    const std::string out = (std::filesystem::temp_directory_path() / "ui_sample_canvas.png").string();
    engine::ScreenCapture::SavePng(out, 800, 600, px.rgba);
    SCOPED_TRACE("screenshot: " + out);

    const auto is = [](Color want, float tol = 0.08f) { return [=](const Color& p) { return Near(p, want, tol); }; };
    const auto bright = [](const Color& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; };
    EXPECT_GT(px.Share({15, 15}, {35, 35}, is(BACKGROUND)), 0.95f) << "the background fills the screen";
    // Button: its colour around the caption, white letters inside.
    EXPECT_GT(px.Share({50, 48}, {250, 58}, is(BUTTON)), 0.9f);
    const float letters = px.Share({80, 60}, {220, 100}, bright);
    EXPECT_GT(letters, 0.08f);
    EXPECT_LT(letters, 0.6f);
    // Toggle: a white box with dark check pixels.
    EXPECT_GT(px.Share({300, 50}, {360, 110}, is(Color(0.1f, 0.1f, 0.1f), 0.1f)), 0.1f);
    // Slider: filled to three quarters.
    EXPECT_GT(px.Share({425, 65}, {655, 85}, is(FILL)), 0.95f);
    EXPECT_GT(px.Share({665, 65}, {735, 85}, is(Color(0.3f, 0.3f, 0.3f))), 0.95f);
    // Scroll list: rows inside the view, nothing of them below it.
    EXPECT_GT(px.Share({300, 320}, {340, 345}, is(ROW)), 0.9f) << "first row at the top of the view";
    EXPECT_GT(px.Share({60, 315}, {120, 345}, [](const Color& p) { return p.r < 0.2f && p.g < 0.2f; }), 0.03f)
        << "row caption";
    EXPECT_GT(px.Share({40, 150}, {340, 195}, is(BACKGROUND)), 0.95f) << "rows past the view are clipped";
    // Rich text: white, red and the star's pixels, in that order along the line.
    EXPECT_GT(px.Share({400, 300}, {500, 360}, bright), 0.05f);
    EXPECT_GT(px.Share({480, 300}, {620, 360}, [](const Color& p) { return p.r > 0.8f && p.g < 0.35f; }), 0.05f);
    EXPECT_GT(px.Share({570, 315}, {610, 355}, bright), 0.2f) << "inline star";
    // Greyscale badge: mid greys where the coloured twin shows its three bands.
    EXPECT_GT(px.Share({605, 425}, {735, 555},
                       [](const Color& p) {
                           return std::abs(p.r - p.g) < 0.03f && std::abs(p.g - p.b) < 0.03f && p.r > 0.15f &&
                                  p.r < 0.75f;
                       }),
              0.95f);
    EXPECT_GT(px.Share({425, 425}, {460, 555}, is(Color::FromBytes(0xE0, 0x20, 0x20))), 0.95f);
    EXPECT_GT(px.Share({525, 425}, {555, 555}, is(Color::FromBytes(0x20, 0x20, 0xE0))), 0.95f);
}
