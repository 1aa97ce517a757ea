// Every popup kind drawn through the real OpenGL path (offscreen SDL on llvmpipe) at 1280x720,
// checked where a player looks: the title on its plate, the buttons in the game's colours.
#include "PopupTestKit.h"
#include "support/ScreenPixels.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupMan.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace popuptest;
using engine::Color;
using engine::Vec2;

namespace {

struct Pixels : testsupport::ScreenPixels {
    Pixels() {
        width = 1280;
        height = 720;
    }
};

bool Near(const Color& a, const Color& b, float tol = 0.1f) {
    return testsupport::NearColor(a, b, tol);
}

// <build>/tests/ingame_ui/ingame_ui_tests -> <build>/test-artifacts
std::string ArtifactDir() {
    // The error_code form keeps a failed link read from throwing; the pictures then go to the temp
    // directory. Otherwise each parent_path drops one level: the file name, then ingame_ui, then
    // tests, which leaves the build directory.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir =
        ec ? std::filesystem::temp_directory_path() : exe.parent_path().parent_path().parent_path() / "test-artifacts";
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

// The canvas rectangle of a widget's object (canvas units are pixels here).
struct Box {
    Vec2 lo, hi;
};
// Maps two opposite corners of the object's own rectangle through LocalToCanvas, so that widgets
// with different parents can be compared. The row check reads lo.x as the left edge and hi.x as
// the right one, which holds while widgets are neither mirrored nor rotated.
Box BoxOf(const engine::Component& c) {
    const auto& rt = engine::ui::RectTransform::Of(c.gameObject());
    const auto& r = rt.rect();
    return {rt.LocalToCanvas(Vec2(r.x, r.y)), rt.LocalToCanvas(Vec2(r.x + r.width, r.y + r.height))};
}
// Moves each edge inwards so that border pixels stay out of a colour count: a box from 100 to 300
// taken in by 8 runs from 108 to 292. A box narrower than twice the inset would turn inside out.
Box Inset(Box b, float by) {
    return {b.lo + Vec2(by), b.hi - Vec2(by)};
}

struct Kind {
    const char* name;
    std::function<void(PopupTest&)> show;
    bool plate;
    // The buttons expected, with the colour of each.
    std::vector<std::pair<const char*, Color>> buttons;
};

} // namespace

class PopupScreenshot : public PopupTest {
protected:
    engine::RenderSystem* render = nullptr;
    // The base SetUp goes first since it makes the view used here. GTEST_SKIP returns from this
    // function and keeps the test body from running, while TearDown still runs and sets the
    // network back to none.
    void SetUp() override {
        PopupTest::SetUp();
        render = &h.engine().Service<engine::RenderSystem>();
        if (!render->OpenWindow("popups", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        render->presentFrames = false;
        // Online, so the ad buttons show their free look.
        engine::Settings::Get().Set("network", "lan");
    }
    Pixels Capture(const std::string& file) {
        Pixels px;
        EXPECT_TRUE(render->ReadPixels(px.rgba));
        engine::ScreenCapture::SavePng(ArtifactDir() + "/" + file, px.width, px.height, px.rgba);
        return px;
    }
    // Turns the short names of the table into the view's widgets. An unknown name gives null,
    // which the caller's ASSERT reports with that name. The std::string copy makes == compare
    // letters rather than pointers.
    engine::Component* Widget(const char* name) {
        const std::string n = name;
        if (n == "confirm") return view->confirmButton.Get();
        if (n == "close") return view->closeButton.Get();
        if (n == "bet") return view->betButton.Get();
        if (n == "bill") return view->billButton.Get();
        if (n == "red") return view->redCloseButton.Get();
        if (n == "ad") return view->adButton.Get();
        if (n == "double") return view->doubleReward.Get();
        if (n == "free") return view->freeBooster.Get();
        return nullptr;
    }
};

TEST_F(PopupScreenshot, EveryPopupKind) {
    using F = PopupFrame;
    auto& loc = engine::ui::Localization::Current();
    const auto price = [](Price c, int v) { return std::make_shared<CurrencyButtonData>("", nullptr, c, v); };
    // Buttons are listed in screen order from the left, which the overlap check below relies on.
    // The order of arguments does not matter for it: Confirm takes the negative button before the
    // positive one and LevelComplete the other way round, yet both draw close left of confirm.
    const std::vector<Kind> kinds = {
        {"confirm",
         [&](PopupTest&) {
             PopupSystem::Confirm("Leave the table?", "Your stake stays on the table if you leave now.",
                                  Button(loc.Get("GENERIC_CLOSE")), Button(loc.Get("GENERIC_CONFIRM")));
         },
         true,
         {{"close", F::SECONDARY}, {"confirm", F::PRIMARY}}},
        {"notification",
         [&](PopupTest&) { PopupSystem::Notification("Saved", "Your progress is safe.", true); },
         false,
         {{"close", F::SECONDARY}}},
        {"buy",
         [&](PopupTest&) {
             PopupSystem::Buy("Chalk", "A better grip on the cue ball.", price(Price::Bets, 500),
                              Button(loc.Get("GENERIC_CLOSE")));
         },
         true,
         {{"close", F::SECONDARY}, {"bet", F::PRIMARY}}},
        {"level_complete",
         [&](PopupTest&) {
             PopupSystem::LevelComplete("VICTORY", "You won <sprite=2> 150", 2, 150, false, 3, Button("Next"),
                                        Button(loc.Get("GENERIC_CLOSE")));
         },
         true,
         {{"double", F::POSITIVE}, {"close", F::SECONDARY}, {"confirm", F::PRIMARY}}},
        {"level_fail",
         [&](PopupTest&) {
             PopupSystem::LevelFail("DEFEAT", "So close!", price(Price::Bets, 50), Button(loc.Get("GENERIC_CLOSE")), 1);
         },
         true,
         {{"close", F::SECONDARY}, {"bet", F::PRIMARY}}},
        {"level_confirm",
         [&](PopupTest&) {
             PopupSystem::LevelConfirm("Level 3", "Pot 5 balls in 8 shots.", 2, Button(loc.Get("GENERIC_CLOSE")),
                                       price(Price::Bets, 100));
         },
         true,
         {{"free", F::POSITIVE}, {"close", F::SECONDARY}, {"bet", F::PRIMARY}}},
        {"booster_shop",
         [&](PopupTest&) { PopupSystem::BuyBooster(*catalogue.boosters[0], nullptr, nullptr, 120); },
         true,
         {{"close", F::SECONDARY}, {"bet", F::PRIMARY}}},
        {"cue",
         [&](PopupTest&) {
             PopupSystem::Cue("New cue", "", catalogue.Cues[0].get(), catalogue.Cues[1].get(),
                              Button(loc.Get("GENERIC_CLOSE")), Button("Equip"));
         },
         true,
         {{"close", F::SECONDARY}, {"confirm", F::PRIMARY}}},
        {"alternative_close",
         [&](PopupTest&) {
             PopupSystem::Confirm("Gems", "Trade gems for chips.", Button("x"), price(Price::Bills, 5), true, true);
         },
         true,
         {{"red", F::NEGATIVE}, {"bill", F::PRIMARY}}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        k.show(*this);
        // Colours can be compared once the popup is opaque. The animation test in
        // PopupSystemTest.cpp expects full opacity by frame 16, so 40 leaves room.
        Step(40);
        ASSERT_TRUE(PopupSystem::IsVisible());
        const Pixels px = Capture(std::string("popup_") + k.name + ".png");
        // Letters cover little of the title's box, hence the low bar of 2 percent, while the plate
        // has to fill 30 percent of the same box around them.
        const auto bright = [](const Color& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; };
        const Box title = BoxOf(*view->title);
        EXPECT_GT(px.Share(title.lo, title.hi, bright), 0.02f) << "title letters";
        if (k.plate) {
            EXPECT_GT(px.Share(title.lo, title.hi, [](const Color& p) { return Near(p, F::SECONDARY); }), 0.3f)
                << "title plate";
        }
        // Buttons left to right, each in its colour, none overlapping the next.
        float right = 0.0f;
        // right holds the right edge of the last button in the row. It starts at 0, so the first
        // button must also begin inside the left edge of the screen.
        for (const auto& [name, colour] : k.buttons) {
            engine::Component* w = Widget(name);
            ASSERT_TRUE(w && w->gameObject().activeInHierarchy()) << name;
            const Box b = BoxOf(*w);
            EXPECT_GT(px.Share(Inset(b, 8).lo, Inset(b, 8).hi, [&](const Color& p) { return Near(p, colour); }), 0.35f)
                << name;
            // The red close button is not part of the row: it is spared the overlap and height
            // checks and leaves right as it was, so in the last table row the bill button is
            // compared with 0.
            if (std::string(name) != "red") {
                EXPECT_GE(b.lo.x, right) << name << " overlaps the button before it";
                right = b.hi.x;
                EXPECT_GE(b.hi.y - b.lo.y, 64.0f) << "finger-sized";
            }
        }
        // Hides the popup and drops its history, so the next kind opens on an empty view instead
        // of covering this one.
        view->ChangeScreen(false, true, false);
        Step(2);
    }
}

TEST_F(PopupScreenshot, LockedAdButtonIsGrey) {
    engine::Settings::Get().Set("network", "none");
    PopupSystem::LevelComplete("VICTORY", "", 2, 150, false, 3, Button("Next"), nullptr);
    Step(40);
    const Pixels px = Capture("popup_ad_locked.png");
    const Box b = Inset(BoxOf(*view->doubleReward), 8);
    // Grey at half opacity over the panel: no green left, a grey-blue between the panel and grey.
    EXPECT_LT(px.Share(b.lo, b.hi, [](const Color& p) { return Near(p, PopupFrame::POSITIVE, 0.2f); }), 0.02f);
    // A pixel of 0.50 red and 0.47 green passes, one of 0.30 and 0.70 does not. The floor of 0.2
    // on red keeps near-black pixels, whose channels are also close together, from counting as
    // grey.
    EXPECT_GT(px.Share(b.lo, b.hi, [](const Color& p) { return std::abs(p.r - p.g) < 0.06f && p.r > 0.2f; }), 0.5f)
        << "offline, the ad button is greyed";
}

TEST_F(PopupScreenshot, OlderPopupMessage) {
    PopupMan* man = PopupMan::Create();
    Step(1);
    man->ShowTwoActions("Rematch?", "Play the same table again.", "Yes", "No");
    Step(5);
    const Pixels px = Capture("popupman_two_actions.png");
    const auto* labels = &man->activeElement()->labels;
    // Labels are picked by position: 0 is the title and 2 the caption of the Yes button. The
    // caption's parent is measured because the coloured face belongs to the button, not to its
    // text.
    const Box title = BoxOf(*(*labels)[0]);
    EXPECT_GT(px.Share(title.lo, title.hi, [](const Color& p) { return p.r > 0.85f && p.g > 0.85f; }), 0.02f);
    const Box yes = Inset(BoxOf(*(*labels)[2]->transform().parent()), 8);
    EXPECT_GT(px.Share(yes.lo, yes.hi, [](const Color& p) { return Near(p, PopupFrame::PRIMARY); }), 0.35f);
    man->Hide();
    Step(2);
    const Pixels hidden = Capture("popupman_hidden.png");
    // The rectangle measured while the message was up is used again, to see that the button's
    // colour has left that spot.
    EXPECT_LT(hidden.Share(yes.lo, yes.hi, [](const Color& p) { return Near(p, PopupFrame::PRIMARY); }), 0.05f);
}

// The longest language must stay inside every box: captions shrink, texts wrap.
TEST_F(PopupTest, TextsFitTheirBoxesInEveryLanguage) {
    h.engine().Service<engine::ui::UiSystem>().SetScreenSize(Vec2(1280, 720));
    auto& loc = engine::ui::Localization::Current();
    for (std::string_view language : engine::ui::Localization::LANGUAGES) {
        SCOPED_TRACE(std::string(language));
        // The language has to change before the popup is built, because loc.Get returns finished
        // text and the strings below are passed on as they are.
        loc.SetLanguage(language);
        PopupSystem::Confirm(loc.Get("GENERIC_NOCONNECTION_TITLE"), loc.Get("GENERIC_NOCONNECTION_DESC"),
                             Button(loc.Get("GENERIC_CLOSE")), Button(loc.Get("GENERIC_CONFIRM")));
        view->adButton->Setup(std::make_shared<ADButtonData>("free_chips", 60.0f, loc.Get("MENU_FREECOINS"), "", "", "",
                                                             nullptr, Price::Bets, 100));
        Step(20);
        // Offline, so the ad button's clock says so in this language too.
        for (engine::ui::Text* label :
             {view->title.Get(), view->description.Get(), view->closeButton->buttonText.Get(),
              view->confirmButton->buttonText.Get(), view->adButton->buttonText.skrivoVesk.Get(),
              view->adButton->clock.skrivoVesk.Get()}) {
            ASSERT_NE(label, nullptr);
            const Vec2 box = engine::ui::RectTransform::Of(label->gameObject()).size();
            const Vec2 used = label->layout().size();
            EXPECT_LE(used.x, box.x + 1) << label->text;
            EXPECT_LE(used.y, box.y + 1) << label->text;
        }
        view->ChangeScreen(false, true, false);
    }
    // The loop leaves the last language of LANGUAGES in place, so English is set back by hand.
    loc.SetLanguage("en");
}
