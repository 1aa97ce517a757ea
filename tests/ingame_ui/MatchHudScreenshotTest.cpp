// The match screen drawn through the real OpenGL path (offscreen SDL on llvmpipe) at 1280x720 over
// the Game scene, checked where a player looks: whose bar is lit, the ring, the balls, the banner.
#include "../data/EconomyFixture.h"
#include "HudMatch.h"
#include "support/ScreenPixels.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ingame_ui/BallUI.h"
#include "ingame_ui/PopupFrame.h"

#include <gtest/gtest.h>

#include <memory>

using namespace hudtest;
using engine::Color;
using engine::Vec2;
using F = Korvane::UI::Popup::PopupFrame;
using testsupport::NearColor;

namespace {

// A rectangle in canvas units with y growing upwards: lo is the bottom left corner and hi the top
// right. The tests pass these corners straight to the pixel checks.
struct Box {
    Vec2 lo, hi;
};
// Two opposite corners of the local rect are mapped to the canvas, which describes the object
// fully only if it is not rotated. The object must have a RectTransform, since the component is
// used without a check.
Box BoxOf(const engine::GameObject& object) {
    const auto& rt = *object.GetComponent<engine::ui::RectTransform>();
    const auto& r = rt.rect();
    return {rt.LocalToCanvas(Vec2(r.x, r.y)), rt.LocalToCanvas(Vec2(r.x + r.width, r.y + r.height))};
}
Box BoxOf(const engine::Component& c) {
    return BoxOf(c.gameObject());
}
// Trims every side so that borders and blended edge pixels don't dilute a colour share. The box
// must be wider and higher than twice the trim, or its corners cross.
Box Inset(Box b, float by) {
    return {b.lo + Vec2(by), b.hi - Vec2(by)};
}
// All three channels must be high, so gold text fails on blue and dimmed grey text fails on all of
// them.
bool Bright(const Color& c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

// Draws the match on the economy fixture's harness. Each test calls Start, brings the screen into
// a state, steps some frames and only then captures, because the pixels show what was last drawn.
class MatchHudScreenshot : public economytest::EconomyTest {
protected:
    engine::RenderSystem* render = nullptr;
    std::unique_ptr<HudMatch> t;
    void SetUp() override {
        EconomyTest::SetUp();
        render = &h.engine().Service<engine::RenderSystem>();
        // Without a window the test is skipped, not failed. TearDown still runs then, and
        // resetting the empty match pointer does nothing.
        if (!render->OpenWindow("hud", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        render->presentFrames = false;
        // The UI is laid out at the window's own size, so canvas positions and pixel positions can
        // be compared directly.
        h.engine().Service<engine::ui::UiSystem>().SetScreenSize(Vec2(1280, 720));
    }
    void TearDown() override {
        // The match goes first because it holds a reference to the fixture's harness.
        t.reset();
        EconomyTest::TearDown();
    }
    void Start(const std::function<void(ServerController&)>& setUp) {
        t = std::make_unique<HudMatch>(h, setUp);
        ASSERT_NE(t->gui, nullptr);
        // Turn banners are off by default here so they don't appear in captures that are not about
        // them. The computer's turn test switches them back on.
        t->gui->announceTurns = false;
        h.StepFrames(20, 0.02);
    }
    testsupport::ScreenPixels Capture(const std::string& name) {
        testsupport::ScreenPixels px;
        EXPECT_TRUE(render->ReadPixels(px.rgba));
        const std::string out = testsupport::ArtifactsDir() + "/" + name;
        // The picture is saved before the caller checks any pixel, so a failed check still leaves
        // an image to look at. Its path goes into the test report.
        engine::ScreenCapture::SavePng(out, 1280, 720, px.rgba);
        RecordProperty("screenshot", out);
        return px;
    }
    // A lit bar writes its name in white; a dimmed one in grey.
    static float Lit(const testsupport::ScreenPixels& px, const Korvane::UI::InGame::ProfileUI& bar) {
        const engine::Transform* name = bar.transform().Find("Name");
        if (!name || !name->gameObject().activeInHierarchy()) return 0.0f;
        const Box b = BoxOf(name->gameObject());
        // Letters fill only a small part of their box, so the share is scaled by ten: 8% white
        // pixels give 0.8, the level the tests take as lit, and 2% give 0.2, the limit for dimmed.
        // A missing or hidden name counts as 0.
        return px.Share(b.lo, b.hi, Bright) * 10.0f;
    }
};

TEST_F(MatchHudScreenshot, ThePlayersTurnWithTheGroupsGiven) {
    Start({});
    // The table is closed by hand and a group given, since no ball is potted in this test.
    t->referee->TableIsOpened = false;
    t->referee->SetBallType(BallType::Solid);
    h.StepFrames(5, 0.02);
    const auto px = Capture("hud_player_turn.png");
    auto& mine = *t->gui->playerBar;
    auto& theirs = *t->gui->enemyBar;
    // The player's bar lit, the computer's dimmed.
    EXPECT_GT(Lit(px, mine), 0.8f);
    EXPECT_LT(Lit(px, theirs), 0.2f);
    // The gold ring of the shot clock around the player's picture.
    EXPECT_GT(px.Share(BoxOf(*mine.turnTimerRoot).lo, BoxOf(*mine.turnTimerRoot).hi, NearColor(F::GOLD, 0.12f)), 0.1f);
    // Seven coloured balls in each tray: the yellow 1 first, the group's colours after it.
    const auto& one = *mine.BallsUI()[0];
    const Box ball = Inset(BoxOf(*one.ball), 4.0f);
    EXPECT_GT(px.Share(ball.lo, ball.hi, [](const Color& c) { return c.r > 0.7f && c.g > 0.5f && c.b < 0.4f; }), 0.5f);
    // Index 7 is the eighth slot. The seven solids fill 0 to 6, so this one must show mostly the
    // dark colour of an empty slot.
    const Box eighth = Inset(BoxOf(*mine.BallsUI()[7]), 4.0f);
    EXPECT_GT(px.Share(eighth.lo, eighth.hi, NearColor(Color(0.05f, 0.12f, 0.18f), 0.08f)), 0.5f);
    // The counters written.
    EXPECT_GT(px.Share(BoxOf(*mine.ballsCount).lo, BoxOf(*mine.ballsCount).hi,
                       [](const Color& c) { return c.b > 0.6f && c.g > 0.6f; }),
              0.02f);
}

TEST_F(MatchHudScreenshot, TheComputersTurnDimsThePlayersBarAndSaysSo) {
    Start({});
    // This must come before TurnChanged, or the change would pass without a banner. The 40 frames
    // after it give the banner 0.8 s to slide in.
    t->gui->announceTurns = true;
    t->referee->TurnChanged(false);
    h.StepFrames(40, 0.02);
    const auto px = Capture("hud_computer_turn.png");
    EXPECT_LT(Lit(px, *t->gui->playerBar), 0.2f);
    EXPECT_GT(Lit(px, *t->gui->enemyBar), 0.8f);
    ASSERT_TRUE(t->gui->BannerShown());
    EXPECT_EQ(t->gui->BannerText(), "Computer's turn");
    const Box banner = BoxOf(*t->gui->m_messageObject);
    // With y growing upwards on a 720 high screen, the whole banner must lie in the top 120
    // pixels.
    EXPECT_GT(banner.lo.y, 600.0f);
    EXPECT_GT(px.Share(banner.lo, banner.hi, NearColor(F::PANEL, 0.06f)), 0.5f);
    EXPECT_GT(px.Share(banner.lo, banner.hi, Bright), 0.02f);
}

TEST_F(MatchHudScreenshot, SoloShowsShotsAndTheMatchClock) {
    Start([](ServerController& holder) {
        holder.rule = GameRule::Solo;
        holder.maxShots = 12;
        holder.timeLimit = 150.0f;
    });
    const auto px = Capture("hud_solo_limits.png");
    auto& mine = *t->gui->playerBar;
    EXPECT_EQ(mine.turnCount->text, "12");
    // The clock has already run during Start, so 150 s no longer reads exactly 02:30. Only the
    // minutes are compared.
    EXPECT_EQ(mine.timerCount->text.substr(0, 3), "02:");
    EXPECT_GT(px.Share(BoxOf(*mine.turnCount).lo, BoxOf(*mine.turnCount).hi, Bright), 0.02f);
    EXPECT_GT(px.Share(BoxOf(*mine.timerCount).lo, BoxOf(*mine.timerCount).hi, NearColor(F::SECONDARY_TEXT, 0.15f)),
              0.02f);
    // No opponent: the top right corner shows no bar.
    EXPECT_LT(Lit(px, *t->gui->enemyBar), 0.05f);
    // Fifteen balls in the tray.
    int coloured = 0;
    for (const auto* icon : mine.BallsUI()) {
        const Box b = Inset(BoxOf(*icon->ball), 5.0f);
        // A slot counts as filled when less than 30% of its trimmed area has the empty slot's dark
        // colour. This works for every ball without knowing its own colour.
        coloured += px.Share(b.lo, b.hi, NearColor(Color(0.05f, 0.12f, 0.18f), 0.06f)) < 0.3f ? 1 : 0;
    }
    EXPECT_EQ(coloured, 15);
}

TEST_F(MatchHudScreenshot, AFoulBannerAtTheTop) {
    Start({});
    t->gui->ShowGameInfo("Cue ball potted\nBall in hand: place the cue ball", true, 5.0f);
    // One second is enough for the slide in and well short of the banner's 5 s, so it is captured
    // at rest.
    h.StepFrames(50, 0.02);
    const auto px = Capture("hud_foul_banner.png");
    const Box banner = BoxOf(*t->gui->m_messageObject);
    // Between the two bars, covering neither.
    EXPECT_GE(banner.lo.x, BoxOf(*t->gui->playerBar).hi.x);
    EXPECT_LE(banner.hi.x, BoxOf(*t->gui->enemyBar).lo.x);
    EXPECT_GT(banner.lo.y, 600.0f);
    EXPECT_LE(banner.hi.y, 720.0f);
    EXPECT_GT(px.Share(banner.lo, banner.hi, NearColor(F::PANEL, 0.06f)), 0.5f);
    EXPECT_GT(px.Share(banner.lo, banner.hi, Bright), 0.03f);
    // Its gold edge along the bottom.
    EXPECT_GT(px.Share(Vec2(banner.lo.x + 20, banner.lo.y), Vec2(banner.hi.x - 20, banner.lo.y + 3),
                       NearColor(F::PRIMARY, 0.1f)),
              0.8f);
}

TEST_F(MatchHudScreenshot, TheInMatchMenu) {
    Start({});
    t->gui->Back();
    h.StepFrames(5, 0.02);
    const auto px = Capture("hud_menu.png");
    ASSERT_TRUE(t->gui->m_menu->activeInHierarchy());
    // The panel in the middle with the resume button in gold and four more under it.
    EXPECT_GT(px.Share(Vec2(450, 120), Vec2(830, 600),
                       [](const Color& c) {
                           // The panel's background and both button colours count together,
                           // because the buttons cover much of the panel and no single colour
                           // needs to reach half.
                           return NearColor(c, F::PANEL, 0.06f) || NearColor(c, F::SECONDARY, 0.06f) ||
                                  NearColor(c, F::PRIMARY, 0.1f);
                       }),
              0.5f);
    // The button is found by its path in the menu's hierarchy, so renaming or moving a node on
    // that path fails the check below.
    const auto* resume = t->gui->m_menu->transform().Find("Frame/Panel/Body/Resume");
    ASSERT_NE(resume, nullptr);
    const Box r = Inset(BoxOf(resume->gameObject()), 6.0f);
    // Only half has to be gold, which leaves room for the button's label.
    EXPECT_GT(px.Share(r.lo, r.hi, NearColor(F::PRIMARY, 0.1f)), 0.5f);
    // The table dimmed behind it.
    EXPECT_LT(px.Share(Vec2(440, 20), Vec2(460, 100), [](const Color& c) { return c.g > 0.5f; }), 0.2f);
}

} // namespace
