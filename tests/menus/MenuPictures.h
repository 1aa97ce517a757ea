#pragma once

#include "MenuFlowFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Text.h"
#include "menus/SettingsUI.h"
#include "support/ScreenPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace menustest {

// Pictures of the menu's screens on a hidden 1280x720 window, kept under the build's artifacts and
// checked by regions of their widgets.
template <class Flow> class MenuPictures : public Flow {
protected:
    bool OpenWindow(const char* title) {
        auto& render = this->h.engine().template Service<engine::RenderSystem>();
        if (!render.OpenWindow(title, 1280, 720, false)) return false;
        render.presentFrames = false;
        return true;
    }

    // The language picked on the settings sheet, then the menu opened again through the controller.
    void MenuIn(const std::string& language) {
        this->BootToMenu();
        auto* ui = this->h.engine().template FindObjectOfType<Korvane::UI::SettingsUI>(true);
        ASSERT_NE(ui, nullptr);
        while (engine::ui::Localization::Current().language() != language)
            ui->NextLanguage();
        this->ReopenMenu();
    }

    // Draws one frame and keeps it as <artifacts>/<file>.png, recorded under `screen`.
    testsupport::ScreenPixels Capture(const std::string& screen, const std::string& file) {
        this->h.StepFrames(1);
        testsupport::ScreenPixels px;
        EXPECT_TRUE(this->h.engine().template Service<engine::RenderSystem>().ReadPixels(px.rgba));
        Keep(px, screen, file);
        return px;
    }
    static void Keep(const testsupport::ScreenPixels& px, const std::string& screen, const std::string& file) {
        const std::string out = testsupport::ArtifactsDir() + "/" + file + ".png";
        engine::ScreenCapture::SavePng(out, px.width, px.height, px.rgba);
        ::testing::Test::RecordProperty(screen, out);
    }

    // The middle part of a widget's rectangle, in screen pixels from the bottom left.
    static std::pair<engine::Vec2, engine::Vec2> Inner(const engine::GameObject* widget, float part = 0.6f) {
        auto& rt = engine::ui::RectTransform::Of(const_cast<engine::GameObject&>(*widget));
        const engine::Vec2 c = rt.CanvasCenter(), half = rt.rect().size() * (0.5f * part);
        return {c - half, c + half};
    }
    // The share of the widget's middle in `want`: its key colour is there. No widget gives -1.
    static float ShareIn(const testsupport::ScreenPixels& px, const engine::GameObject* widget, engine::Color want,
                         float part = 0.6f, float tolerance = 0.05f) {
        if (!widget) return -1.0f;
        const auto [lo, hi] = Inner(widget, part);
        return px.Share(lo, hi, testsupport::NearColor(want, tolerance));
    }
    static float ShareIn(const testsupport::ScreenPixels& px, const engine::Component* widget, engine::Color want,
                         float part = 0.6f, float tolerance = 0.05f) {
        return widget ? ShareIn(px, &widget->gameObject(), want, part, tolerance) : -1.0f;
    }

    // Ink inside a label's box: its text is drawn. No label gives -1.
    template <class Test>
    static float Ink(const testsupport::ScreenPixels& px, const engine::Component* label, Test t) {
        if (!label) return -1.0f;
        const auto [lo, hi] = Inner(&label->gameObject(), 1.0f);
        return px.Share(lo, hi, t);
    }
    static float Ink(const testsupport::ScreenPixels& px, const engine::Component* label, engine::Color color) {
        return Ink(px, label, testsupport::NearColor(color, 0.12f));
    }

    // Text of `color` inside the label's box and none just outside on both sides: it fits.
    static void ExpectTextInside(const testsupport::ScreenPixels& px, engine::ui::Text* label, engine::Color color) {
        ASSERT_NE(label, nullptr);
        const auto [lo, hi] = Inner(&label->gameObject(), 1.0f);
        const auto ink = testsupport::NearColor(color, 0.12f);
        EXPECT_GT(px.Share(lo, hi, ink), 0.01f) << label->text;
        EXPECT_LT(px.Share(engine::Vec2(lo.x - 30, lo.y), engine::Vec2(lo.x - 2, hi.y), ink), 0.001f)
            << "overflows left: " << label->text;
        EXPECT_LT(px.Share(engine::Vec2(hi.x + 2, lo.y), engine::Vec2(hi.x + 30, hi.y), ink), 0.001f)
            << "overflows right: " << label->text;
    }
};

} // namespace menustest
