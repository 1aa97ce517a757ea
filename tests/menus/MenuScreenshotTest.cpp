#include "MenuFlowFixture.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "ingame_ui/PopupSystem.h"
#include "menus/MenuPreMatchGUI.h"
#include "menus/SettingsUI.h"
#include "services/ServiceUi.h"
#include "support/ScreenPixels.h"

#include "engine/ui/Text.h"

#include <string>

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color GOLD_TEXT(0xF2 / 255.0f, 0xC9 / 255.0f, 0x4C / 255.0f);

class MenuScreens : public menustest::MenuFlow, public ::testing::WithParamInterface<const char*> {
protected:
    bool OpenWindow() {
        auto& render = h.engine().Service<engine::RenderSystem>();
        if (!render.OpenWindow("menus", 1280, 720, false)) return false;
        render.presentFrames = false;
        return true;
    }
    // The language picked on the settings sheet, then the menu opened again through the controller.
    void MenuIn(const std::string& language) {
        BootToMenu();
        auto* ui = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>(true);
        ASSERT_NE(ui, nullptr);
        while (engine::ui::Localization::Current().language() != language)
            ui->NextLanguage();
        ReopenMenu();
    }
    void ReopenMenu() {
        MenuControllerGenerator::controller()->LoadLevel(std::string(Consts::menuSceneName));
        h.StepFrames(2);
        ASSERT_TRUE(RunUntil([this] { return AtRestInTheMenu(); }, 20.0));
        ASSERT_TRUE(RunUntil(
            [] {
                return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->canPerformUIAction() &&
                       MainMenuGUI2::instance()->state() == MenuStates::MainMenu;
            },
            10.0));
        h.StepFrames(30);
    }
    testsupport::ScreenPixels Capture(const std::string& screen) {
        h.StepFrames(1);
        testsupport::ScreenPixels px;
        EXPECT_TRUE(h.engine().Service<engine::RenderSystem>().ReadPixels(px.rgba));
        px.width = 1280;
        px.height = 720;
        const std::string out = testsupport::ArtifactsDir() + "/menu_" + screen + "_" + GetParam() + ".png";
        engine::ScreenCapture::SavePng(out, 1280, 720, px.rgba);
        RecordProperty(screen, out);
        return px;
    }
    // The middle part of a widget's rectangle, in screen pixels from the bottom left.
    static std::pair<Vec2, Vec2> Inner(engine::GameObject* widget, float part = 0.6f) {
        auto& rt = engine::ui::RectTransform::Of(*widget);
        const Vec2 c = rt.CanvasCenter();
        const Vec2 half = rt.rect().size() * (0.5f * part);
        return {c - half, c + half};
    }
    static float ShareIn(const testsupport::ScreenPixels& px, engine::GameObject* widget, Color want,
                         float part = 0.6f) {
        const auto [lo, hi] = Inner(widget, part);
        return px.Share(lo, hi, testsupport::NearColor(want));
    }
    // Text of `color` inside the label's box and none just outside on both sides: it fits.
    static void ExpectTextInside(const testsupport::ScreenPixels& px, engine::ui::Text* label, Color color) {
        ASSERT_NE(label, nullptr);
        auto& rt = engine::ui::RectTransform::Of(label->gameObject());
        const Vec2 c = rt.CanvasCenter(), half = rt.rect().size() * 0.5f;
        const auto ink = testsupport::NearColor(color, 0.12f);
        EXPECT_GT(px.Share(c - half, c + half, ink), 0.01f) << label->text;
        EXPECT_LT(px.Share(Vec2(c.x - half.x - 30, c.y - half.y), Vec2(c.x - half.x - 2, c.y + half.y), ink), 0.001f)
            << "overflows left: " << label->text;
        EXPECT_LT(px.Share(Vec2(c.x + half.x + 2, c.y - half.y), Vec2(c.x + half.x + 30, c.y + half.y), ink), 0.001f)
            << "overflows right: " << label->text;
    }
};

TEST_P(MenuScreens, MainPracticeCardsVersusAndSettings) {
    if (!OpenWindow()) GTEST_SKIP() << "no offscreen OpenGL here";
    MenuIn(GetParam());

    auto main = Capture("main");
    EXPECT_GT(ShareIn(main, Widget("Clubs"), ServiceUi::PRIMARY), 0.6f) << "the club tables button is gold";
    EXPECT_GT(ShareIn(main, Widget("Practice"), ServiceUi::SECONDARY), 0.6f);
    EXPECT_GT(ShareIn(main, Widget("SettingsButton"), ServiceUi::SECONDARY), 0.6f);
    ExpectTextInside(main, Widget("Clubs")->GetComponentInChildren<engine::ui::Text>(), ServiceUi::PRIMARY_TEXT);
    EXPECT_GT(main.Share(Vec2(1056, 650), Vec2(1250, 690), testsupport::NearColor(GOLD_TEXT, 0.12f)) +
                  main.Share(Vec2(830, 650), Vec2(1020, 690), testsupport::NearColor(GOLD_TEXT, 0.12f)),
              0.0f)
        << "the gold counter";

    Tap(Widget("Practice"));
    h.StepFrames(10);
    auto practice = Capture("practice");
    engine::GameObject* sheet = Widget("Sheet", Shown());
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(ShareIn(practice, Widget("Play", Shown()), ServiceUi::PRIMARY), 0.5f);
    EXPECT_GT(ShareIn(practice, Widget("Back", Shown()), ServiceUi::SECONDARY), 0.5f);
    ExpectTextInside(practice, Widget("Description", Shown())->GetComponentInChildren<engine::ui::Text>(),
                     ServiceUi::BODY_TEXT);

    Tap(Widget("Back", Shown()));
    Tap(Widget("Clubs"));
    h.StepFrames(60); // the carousel springs to its first card
    auto cards = Capture("cards");
    engine::GameObject* play = Widget("Play", Shown());
    ASSERT_NE(play, nullptr);
    EXPECT_GT(ShareIn(cards, play, ServiceUi::PRIMARY), 0.5f) << "the centred card's Play";
    const auto [lo, hi] = Inner(play);
    EXPECT_GT(lo.x, 440.0f) << "the first card is in the middle";
    EXPECT_LT(hi.x, 840.0f);
    engine::GameObject* frame =
        play->transform().parent()->gameObject().transform().parent()->gameObject().transform().parent()
            ? &play->transform().parent()->gameObject()
            : nullptr;
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(cards.Share(Vec2(500, 420), Vec2(780, 440), testsupport::NearColor(ServiceUi::PANEL, 0.08f)), 0.3f)
        << "the card's panel";

    // The versus screen one second in: the count-ups are running.
    Tap(play);
    h.StepFrames(60);
    auto versus = Capture("versus");
    auto* screen = h.engine().FindObjectOfType<MenuPreMatchGUI>();
    ASSERT_NE(screen, nullptr);
    const int bet = std::stoi(screen->m_playerBet->text);
    EXPECT_GT(bet, 0);
    EXPECT_LT(bet, screen->m_bet);
    ExpectTextInside(versus, screen->m_playerBet.Get(), GOLD_TEXT);
    ExpectTextInside(versus, screen->m_opponentName.Get(), ServiceUi::BODY_TEXT);
    EXPECT_GT(versus.Share(Vec2(600, 350), Vec2(680, 400), testsupport::NearColor(ServiceUi::PRIMARY, 0.1f)), 0.05f)
        << "the VS";
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));

    // Back in the menu: the settings sheet with its About popup over it.
    ReopenMenu();
    Tap(Widget("SettingsButton"));
    h.StepFrames(10);
    auto settings = Capture("settings");
    auto* ui = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_GT(ShareIn(settings, &ui->camera3D->gameObject(), ServiceUi::BORDER, 0.9f), 0.2f);
    ExpectTextInside(settings, ui->languageLabel.Get(), ServiceUi::BODY_TEXT);
    Tap(Widget("About"));
    h.StepFrames(40);
    auto about = Capture("settings_about");
    auto* popup = Korvane::UI::Popup::PopupSystem::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Korvane::UI::Popup::PopupSystem::IsVisible());
    EXPECT_EQ(popup->title->text, engine::ui::Localization::Current().Get("OPTIONS_ABOUT"));
    EXPECT_GT(about.Share(Vec2(560, 340), Vec2(720, 380), testsupport::NearColor(ServiceUi::PANEL, 0.08f)) +
                  about.Share(Vec2(560, 340), Vec2(720, 380), testsupport::NearColor(ServiceUi::BODY_TEXT, 0.1f)),
              0.3f)
        << "the popup's panel in the middle";
}

// English and the longest of the four.
INSTANTIATE_TEST_SUITE_P(Languages, MenuScreens, ::testing::Values("en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
