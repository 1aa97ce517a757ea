/*
 * Drives the career menus in an offscreen window and judges the rendered pictures by colour: a
 * ring, star or text passes only when enough pixels of its area have the wanted colour. The one
 * test is a single session whose order matters: a fresh career first, then fourteen levels done
 * with stars, then the level confirm under two rules. Progress and rules are written to shared
 * data before the screen that shows them is opened or set up, and its capture comes last.
 */
#include "CareerFlowFixture.h"
#include "MenuPictures.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ServiceUi.h"
#include "support/ScreenPixels.h"

#include <string>
#include <utility>

namespace {

using engine::Color;
using engine::Vec2;

// The channels are scaled from 0..255 to 0..1, so 0xF2, which is 242, becomes about 0.95.
constexpr Color GOLD_TEXT(0xF2 / 255.0f, 0xC9 / 255.0f, 0x4C / 255.0f);

class CareerScreens : public menustest::MenuPictures<menustest::CareerFlow> {
protected:
    // This name hides the base's OpenWindow, so the call has to be qualified: unqualified, it
    // would find only this version, which takes no argument, and not compile.
    bool OpenWindow() { return MenuPictures::OpenWindow("career"); }
    testsupport::ScreenPixels Capture(const std::string& screen) {
        return MenuPictures::Capture(screen, "career_" + screen);
    }
    // The path's stars and badges are matched more loosely than flat buttons.
    template <class Widget>
    static float ShareIn(const testsupport::ScreenPixels& px, Widget* widget, Color want, float part = 0.6f,
                         float tolerance = 0.1f) {
        return MenuPictures::ShareIn(px, widget, want, part, tolerance);
    }
};

// The casino list, the first casino's path fresh and past the first casino, and the level confirm
// of a Standard and a Solo level.
TEST_F(CareerScreens, CasinoListPathAndLevelConfirm) {
    // Comes before the boot, because every check below needs rendered pixels.
    if (!OpenWindow()) GTEST_SKIP() << "no offscreen OpenGL here";
    BootToMenu();
    SetProgress(0);
    ReopenMenu();
    auto main = Capture("main");
    EXPECT_GT(ShareIn(main, Widget("Career"), ServiceUi::PRIMARY), 0.5f) << "the career button is the gold one";

    OpenCareer();
    h.StepFrames(10);
    auto list = Capture("casinos");
    CasinoUI* casinos = Casinos();
    for (auto& card : casinos->Entries) {
        engine::GameObject* logo = Widget("Logo", &card->gameObject());
        ASSERT_NE(logo, nullptr);
        EXPECT_GT(ShareIn(list, logo, GOLD_TEXT, 0.95f, 0.15f), 0.05f) << "the emblem's gold ring";
        EXPECT_GT(Ink(list, card->prizeText.Get(), GOLD_TEXT), 0.01f) << card->prizeText->text;
        EXPECT_GT(Ink(list, card->countText.Get(), ServiceUi::BODY_TEXT), 0.005f) << card->countText->text;
    }

    OpenCasino(0);
    h.StepFrames(30);
    auto fresh = Capture("path_fresh");
    LevelEntry* first = Node(0);
    EXPECT_GT(ShareIn(fresh, Widget("Available", &first->gameObject()), ServiceUi::PRIMARY, 0.9f), 0.1f)
        << "the open level's gold ring";
    EXPECT_GT(Ink(fresh, Levels()->gameModeText.Get(), ServiceUi::BODY_TEXT), 0.01f) << "the game-mode caption";
    // Measures the middle of the second node directly. With no level done only level 1 is open, so
    // at most 2% of gold is tolerated here as noise.
    const auto [lo, hi] = Inner(&Node(1)->gameObject(), 0.5f);
    EXPECT_LT(fresh.Share(lo, hi, testsupport::NearColor(ServiceUi::PRIMARY, 0.1f)), 0.02f)
        << "a locked level has no gold ring";

    // Past the first casino: its path all done with stars, the level to play in the next one.
    SetProgress(14);
    // Gives each level one to three stars in turn: level 13 gets 1 + 1 = 2 and level 14 gets 1 + 2
    // = 3, the done and the aced node checked below.
    for (int level = 1; level <= 14; ++level)
        Profile::instance().SetLevelStars(level, 1 + level % 3);
    OpenCareer();
    h.StepFrames(10);
    Capture("casinos_progress");
    OpenCasino(1);
    h.StepFrames(30);
    auto later = Capture("path_progress");
    // Fourteen levels done makes index 14 the one to play. The second casino starts at index 12,
    // so that is its node 2.
    ASSERT_EQ(Focused(), Node(2));
    ASSERT_NE(Widget("Complete", &Node(0)->gameObject()), nullptr) << "level 13 is done with two stars";
    EXPECT_GT(ShareIn(later, Widget("Complete", &Node(0)->gameObject()), ServiceUi::POSITIVE, 0.8f), 0.2f)
        << "the done level's mark";
    ASSERT_NE(Widget("Aced", &Node(1)->gameObject()), nullptr) << "level 14 is aced with three";
    EXPECT_GT(ShareIn(later, Widget("Aced", &Node(1)->gameObject()), GOLD_TEXT, 0.8f, 0.15f), 0.2f)
        << "the aced level's star";
    EXPECT_GT(ShareIn(later, Widget("Stars", &Node(0)->gameObject()), GOLD_TEXT, 0.9f, 0.15f), 0.05f)
        << "the done level's stars";

    // The level confirm for a Standard and a Solo level.
    const auto& career = Consts::gameDB->CarreerMatchData();
    // Index 12 is level 13, in casino 12 / 12 = 1; index 0 is level 1, in casino 0.
    for (auto [index, name] : {std::pair{size_t(12), "standard"}, std::pair{size_t(0), "solo"}}) {
        // The rule is written into the shared match card, so it must be set before Setup reads
        // that card. Comparing through std::string compares the characters, not the pointers.
        career[index]->details().rule(name == std::string("solo") ? GameRule::Solo : GameRule::Standard);
        Confirm()->Setup(Consts::gameDB->Casinos()[index / 12], career[index], static_cast<int>(index) + 1);
        // The second pass finds the panel already shown and only sets it up again.
        if (Shown()->name() != "ConfirmLevel") Menu()->ShowPanel(Korvane::UI::MainMenu::Panel::ConfirmLevel);
        h.StepFrames(10);
        auto shot = Capture(std::string("confirm_") + name);
        LevelConfirmUI* confirm = Confirm();
        EXPECT_GT(ShareIn(shot, Widget("Play", Shown()), ServiceUi::PRIMARY), 0.5f);
        EXPECT_GT(Ink(shot, confirm->level.Get(), ServiceUi::BODY_TEXT), 0.01f) << confirm->level->text;
        EXPECT_GT(Ink(shot, confirm->betCost.Get(), GOLD_TEXT), 0.01f) << confirm->betCost->text;
        EXPECT_GT(Ink(shot, confirm->playerName.Get(), ServiceUi::BODY_TEXT), 0.01f);
        const bool solo = name == std::string("solo");
        // Solo has no opponent, so the widget must be absent there and present for Standard.
        EXPECT_EQ(Widget("Opponent", Shown()) != nullptr, !solo);
        if (!solo) {
            EXPECT_GT(Ink(shot, confirm->enemyName.Get(), ServiceUi::BODY_TEXT), 0.01f);
        }
    }
}

} // namespace
