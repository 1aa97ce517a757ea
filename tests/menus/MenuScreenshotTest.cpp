/*
 * Walks the menu once per language and checks what is really drawn, by measuring how much of a
 * region has an expected colour. One test goes through the main page, practice, the club cards,
 * the versus screen, a match load and the settings, so each step depends on the screen the one
 * before it left open. Every stop saves a picture and then samples it. Shares are compared with
 * loose thresholds, because text and borders cover part of a widget.
 */
#include "MenuPictures.h"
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

// The parameter is the language code. It also goes into the file names, as in menu_cards_fr.png,
// so the languages do not overwrite each other's pictures.
class MenuScreens : public menustest::MenuPictures<menustest::MenuFlow>,
                    public ::testing::WithParamInterface<const char*> {
protected:
    bool OpenWindow() { return MenuPictures::OpenWindow("menus"); }
    testsupport::ScreenPixels Capture(const std::string& screen) {
        return MenuPictures::Capture(screen, "menu_" + screen + "_" + GetParam());
    }
};

TEST_P(MenuScreens, MainPracticeCardsVersusAndSettings) {
    // Must come before the menu is booted. A machine without OpenGL skips the test and does not
    // fail it.
    if (!OpenWindow()) GTEST_SKIP() << "no offscreen OpenGL here";
    MenuIn(GetParam());

    auto main = Capture("main");
    EXPECT_GT(ShareIn(main, Widget("Clubs"), ServiceUi::PRIMARY), 0.6f) << "the club tables button is gold";
    EXPECT_GT(ShareIn(main, Widget("Practice"), ServiceUi::SECONDARY), 0.6f);
    EXPECT_GT(ShareIn(main, Widget("SettingsButton"), ServiceUi::SECONDARY), 0.6f);
    ExpectTextInside(main, Widget("Clubs")->GetComponentInChildren<engine::ui::Text>(), ServiceUi::PRIMARY_TEXT);
    // Two areas of the top bar are added together, so the counter may stand in either. Thin digits
    // fill little of a box, hence any share above zero is enough.
    EXPECT_GT(main.Share(Vec2(1056, 650), Vec2(1250, 690), testsupport::NearColor(GOLD_TEXT, 0.12f)) +
                  main.Share(Vec2(830, 650), Vec2(1020, 690), testsupport::NearColor(GOLD_TEXT, 0.12f)),
              0.0f)
        << "the gold counter";

    Tap(Widget("Practice"));
    h.StepFrames(10);
    auto practice = Capture("practice");
    // Looked up under the shown screen, since names such as Play and Back occur on more than one
    // page.
    engine::GameObject* sheet = Widget("Sheet", Shown());
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(ShareIn(practice, Widget("Play", Shown()), ServiceUi::PRIMARY), 0.5f);
    EXPECT_GT(ShareIn(practice, Widget("Back", Shown()), ServiceUi::SECONDARY), 0.5f);
    ExpectTextInside(practice, Widget("Description", Shown())->GetComponentInChildren<engine::ui::Text>(),
                     ServiceUi::BODY_TEXT);

    // Clubs is on the main page, so the practice page has to be closed first.
    Tap(Widget("Back", Shown()));
    Tap(Widget("Clubs"));
    h.StepFrames(60); // the carousel springs to its first card
    auto cards = Capture("cards");
    engine::GameObject* play = Widget("Play", Shown());
    ASSERT_NE(play, nullptr);
    EXPECT_GT(ShareIn(cards, play, ServiceUi::PRIMARY), 0.5f) << "the centred card's Play";
    // These are the corners of the middle 60% of the button. They must lie within 200 pixels of
    // the screen's centre at x = 640, which a card off to the side would not satisfy.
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
    // The text is read as a number while it is still counting. A value above zero and below the
    // final bet shows that the count has started and not finished; std::stoi would throw if the
    // label held no digits.
    const int bet = std::stoi(screen->m_playerBet->text);
    EXPECT_GT(bet, 0);
    EXPECT_LT(bet, screen->m_bet);
    ExpectTextInside(versus, screen->m_playerBet.Get(), GOLD_TEXT);
    ExpectTextInside(versus, screen->m_opponentName.Get(), ServiceUi::BODY_TEXT);
    EXPECT_GT(versus.Share(Vec2(600, 350), Vec2(680, 400), testsupport::NearColor(ServiceUi::PRIMARY, 0.1f)), 0.05f)
        << "the VS";
    // The versus screen leads into a match. Waiting until that scene has loaded keeps the menu
    // from being reopened in the middle of a load.
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));

    // Back in the menu: the settings sheet with its About popup over it.
    ReopenMenu();
    Tap(Widget("SettingsButton"));
    h.StepFrames(10);
    auto settings = Capture("settings");
    auto* ui = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>();
    ASSERT_NE(ui, nullptr);
    // Samples 90% of the box, not the usual 60%, to take in more of it, and asks for only a fifth
    // in the border colour.
    EXPECT_GT(ShareIn(settings, &ui->camera3D->gameObject(), ServiceUi::BORDER, 0.9f), 0.2f);
    ExpectTextInside(settings, ui->languageLabel.Get(), ServiceUi::BODY_TEXT);
    Tap(Widget("About"));
    // Gives the popup time to finish opening before the picture is taken.
    h.StepFrames(40);
    auto about = Capture("settings_about");
    auto* popup = Korvane::UI::Popup::PopupSystem::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Korvane::UI::Popup::PopupSystem::IsVisible());
    // Compared with the localized string, so the same check holds in every language.
    EXPECT_EQ(popup->title->text, engine::ui::Localization::Current().Get("OPTIONS_ABOUT"));
    // Panel and text colours are added up because the popup's message may run through this area
    // and hide part of the panel.
    EXPECT_GT(about.Share(Vec2(560, 340), Vec2(720, 380), testsupport::NearColor(ServiceUi::PANEL, 0.08f)) +
                  about.Share(Vec2(560, 340), Vec2(720, 380), testsupport::NearColor(ServiceUi::BODY_TEXT, 0.1f)),
              0.3f)
        << "the popup's panel in the middle";
}

// English and the longest of the four.
INSTANTIATE_TEST_SUITE_P(Languages, MenuScreens, ::testing::Values("en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
