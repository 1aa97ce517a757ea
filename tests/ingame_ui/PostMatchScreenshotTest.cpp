// The popups that end a real match, drawn through the offscreen OpenGL path at 1280x720 over the
// table, checked where a player looks.
#include "../data/EconomyFixture.h"
#include "HudMatch.h"
#include "support/ScreenPixels.h"

#include "data/GameData.h"
#include "data/GameData_KEYS.h"
#include "data/MatchCardData.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonAd.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupOffer.h"
#include "ingame_ui/PostMatchFlow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Color;
using engine::Vec2;
using hudtest::HudMatch;
using Korvane::UI::Popup::PopupFrame;
using Korvane::UI::Popup::PopupSystem;

// Two opposite corners of a screen area in canvas coordinates, as ScreenPixels::Share takes them.
struct Box {
    Vec2 lo, hi;
};
// Converts the element's rectangle first and applies the inset afterwards, so the inset is in
// canvas units whatever the element's scale. A positive inset shrinks the box on all four sides.
Box BoxOf(const engine::Component& c, float inset = 0.0f) {
    const auto& rt = engine::ui::RectTransform::Of(c.gameObject());
    const auto& r = rt.rect();
    return {rt.LocalToCanvas(Vec2(r.x, r.y)) + Vec2(inset),
            rt.LocalToCanvas(Vec2(r.x + r.width, r.y + r.height)) - Vec2(inset)};
}
bool Bright(const Color& p) {
    return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f;
}
bool Shown(const engine::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}
bool Shown(const engine::GameObject* g) {
    return g && g->activeInHierarchy();
}
Box BoxOf(engine::GameObject& g) {
    return BoxOf(engine::ui::RectTransform::Of(g));
}

// Fixture that plays a match to its end and photographs the popup that follows. A test calls Open,
// then End, then Capture, and hands the pixels to the Expect helpers. The bundle test skips End,
// as its offer is asked for directly.
class PostMatchScreens : public economytest::EconomyTest {
protected:
    // The window comes first, so a machine without OpenGL skips before any settings or catalogue
    // entries are changed.
    void SetUp() override {
        EconomyTest::SetUp();
        render = &h.engine().Service<engine::RenderSystem>();
        if (!render->OpenWindow("postmatch", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        render->presentFrames = false;
        // Online, so the double-reward button shows its live look.
        engine::Settings::Get().Set("network", "lan");
        // Three career levels with stakes of 50, 60 and 70. Level 3 is therefore the last one,
        // which the level-complete test relies on.
        for (int i = 0; i < 3; ++i) {
            MatchDetails details(0, 1.0f, 50 + 10 * i, 7, GameRule::Standard, 3, "cue_starter", 20);
            catalogue.m_carreerMatchData.push_back(std::make_shared<MatchCardData>(
                "Level", MatchCardData::MatchCardDetails{}, details, MatchReward(10, 100, nullptr, nullptr)));
        }
        // No test here plays level -1, so a cue unlock cannot slip in among the other popups.
        // TheCueUnlock gives one cue a real level again.
        for (const auto& cue : catalogue.Cues)
            cue->LevelToUnlock = -1;
        profile().SetCurrency(::Currency::Gold, 1000);
    }
    // The online hook and the network setting are global and would leak into later tests. The
    // reset also works after a skip, when no table was made.
    void TearDown() override {
        table.reset();
        PopupOffer::Online = nullptr;
        engine::Settings::Get().Set("network", "none");
        EconomyTest::TearDown();
    }
    // The popup view is looked up again after each new table, because the pointer is borrowed and
    // a test may open several tables in turn.
    void Open(int level, int stake = 80) {
        details = MatchDetails(0, 1.0f, stake, 7, GameRule::Standard, 3, "cue_starter", 20);
        reward = MatchReward(10, 150, nullptr, nullptr);
        table = std::make_unique<HudMatch>(h, [&](ServerController& holder) {
            holder.SetMatch(details, reward);
            holder.careerLevel = level;
        });
        view = PopupSystem::Instance();
        ASSERT_NE(view, nullptr);
    }
    // Won with a full score bar, or lost.
    void End(bool won) {
        if (won) {
            table->referee->MaxScore = 100.0f;
            table->referee->SetScore(100.0f);
            // Lets the score bar finish its run before the win is forced, so the popup starts from
            // a full score.
            h.RunUntil([&] { return !table->referee->ScoreAnimating(); }, 5.0, 0.02);
        }
        (won ? table->referee->ForceWin : table->referee->ForceLose) = true;
        table->referee->ActivateMenuButtons(true, true);
        // 40 frames of 0.02 s give the popup 0.8 seconds to open before it is captured.
        h.StepFrames(40, 0.02);
    }
    // Writes the PNG before the caller checks any colour, so a failed comparison still has its
    // picture.
    testsupport::ScreenPixels Capture(const std::string& file) {
        testsupport::ScreenPixels px;
        EXPECT_TRUE(render->ReadPixels(px.rgba));
        engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/" + file, px.width, px.height, px.rgba);
        return px;
    }
    // Letters cover little of their box, so 2 percent of bright pixels is enough to show that text
    // was drawn.
    void ExpectTitle(const testsupport::ScreenPixels& px) {
        const Box title = BoxOf(*view->title);
        EXPECT_GT(px.Share(title.lo, title.hi, Bright), 0.02f) << "title letters";
    }
    // The ASSERT protects the dereference below but leaves only this helper; the calling test goes
    // on. The inset of 8 drops the button's edge, and 35 percent leaves room for what is drawn on
    // top of the fill.
    void ExpectButton(const testsupport::ScreenPixels& px, const engine::Component* button, Color colour) {
        ASSERT_TRUE(Shown(button));
        const Box b = BoxOf(*button, 8.0f);
        EXPECT_GT(px.Share(b.lo, b.hi, testsupport::NearColor(colour, 0.1f)), 0.35f);
    }

    engine::RenderSystem* render = nullptr;
    PopupSystem* view = nullptr;
    MatchDetails details;
    MatchReward reward;
    std::unique_ptr<HudMatch> table;
};

TEST_F(PostMatchScreens, LevelCompleteWithAndWithoutTheNextLevel) {
    for (int level : {1, 3}) {
        SCOPED_TRACE(level);
        // The catalogue of SetUp holds three levels, so a win on level 1 has a next one and a win
        // on level 3 has none.
        const bool next = level < 3;
        Open(level);
        End(true);
        ASSERT_TRUE(PopupSystem::IsVisible());
        const auto px = Capture(next ? "postmatch_complete_next.png" : "postmatch_complete_last.png");
        ExpectTitle(px);
        // A missing star counts as unlit. All three are expected because End filled the score bar
        // to its maximum.
        int lit = 0;
        for (const auto& star : view->stars)
            lit += star && star->isOn() ? 1 : 0;
        EXPECT_EQ(lit, 3);
        const Box stars = BoxOf(*view->starsHolder);
        EXPECT_GT(px.Share(stars.lo, stars.hi, testsupport::NearColor(PopupFrame::GOLD, 0.12f)), 0.04f) << "gold stars";
        EXPECT_TRUE(Shown(view->levelPrecision.Get()));
        // Priced only when it starts a level.
        ExpectButton(px, next ? static_cast<engine::Component*>(view->betButton.Get()) : view->confirmButton.Get(),
                     PopupFrame::PRIMARY);
        EXPECT_TRUE(Shown(view->doubleReward.Get()));
        EXPECT_EQ(Shown(view->closeButton.Get()), next);
        if (next) ExpectButton(px, view->closeButton.Get(), PopupFrame::SECONDARY);
        // Assigning a new table in Open would build it before the old one is destroyed. Resetting
        // here keeps two tables from being alive together.
        table.reset();
    }
}

// Both levels must show the same buttons: a retry on the bet button, a way out, and no double
// reward after a loss. Just the picture's name depends on the level.
TEST_F(PostMatchScreens, LevelFailedFreeAndPaid) {
    for (int level : {5, 6}) {
        SCOPED_TRACE(level);
        Open(level);
        End(false);
        ASSERT_TRUE(PopupSystem::IsVisible());
        const auto px = Capture(level == 5 ? "postmatch_failed_free.png" : "postmatch_failed_paid.png");
        ExpectTitle(px);
        ExpectButton(px, view->betButton.Get(), PopupFrame::PRIMARY);
        ExpectButton(px, view->closeButton.Get(), PopupFrame::SECONDARY);
        EXPECT_FALSE(Shown(view->doubleReward.Get()));
        table.reset();
    }
}

TEST_F(PostMatchScreens, TheCueUnlock) {
    // Matches the level opened next, so winning it unlocks this cue.
    Cue("cue_oak").LevelToUnlock = 2;
    Open(2);
    End(true);
    // Runs the callback of the newest popup's negative button directly, without a tap on the
    // screen. The unlock popup comes up after it.
    view->HistoryData().back()->NegativeButton->Callback();
    h.StepFrames(40, 0.02);
    ASSERT_TRUE(PopupSystem::IsVisible());
    const auto px = Capture("postmatch_cue_unlock.png");
    ExpectTitle(px);
    EXPECT_TRUE(Shown(view->cueWarper.Get()));
    ExpectButton(px, view->confirmButton.Get(), PopupFrame::PRIMARY);
    EXPECT_FALSE(Shown(view->closeButton.Get()));
    const Box reward = BoxOf(*view->cueReward);
    // The share is tiny because the gold name fills just a small part of the whole reward area.
    EXPECT_GT(px.Share(reward.lo, reward.hi, testsupport::NearColor(PopupFrame::GOLD, 0.12f)), 0.002f)
        << "the new cue's name";
    // Both cues lie in 3D under their names: the stick's own colours, not the panel's.
    for (UI3DMesh* model : {view->cueEquippedModel.Get(), view->cueRewardModel.Get()}) {
        ASSERT_TRUE(Shown(model));
        const Box slot = BoxOf(*model);
        // Counts every pixel that is not the panel's colour, so the check does not depend on how a
        // particular cue is painted.
        EXPECT_GT(px.Share(slot.lo, slot.hi, [](const Color& c) { return !testsupport::NearColor(c, PopupFrame::PANEL); }),
                  0.04f)
            << "a cue drawn in " << model->gameObject().name();
    }
}

TEST_F(PostMatchScreens, TheBundleOffer) {
    using Col = Korvane::Core::GameData_KEYS::bundles::collumns;
    // Fills the offer's row with a different amount for each item. This has to happen before
    // CheckOfferShow is asked for the same id.
    for (const auto& [column, value] :
         {std::pair{Col::first_stage, 0}, std::pair{Col::chips, 2500}, std::pair{Col::chalk, 5},
          std::pair{Col::glove, 2}, std::pair{Col::ghost_shot, 3}, std::pair{Col::undo, 4}})
        Korvane::Core::GameData::SetData<int32_t>("bundles", "bundle_screen", column, value, false);
    // Stands in for a real connection check; TearDown clears the hook again.
    PopupOffer::Online = [] { return true; };
    Open(1);
    PopupOffer* offer = PopupOffer::Current();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->CheckOfferShow("bundle_screen", true));
    h.StepFrames(40, 0.02);
    const auto px = Capture("postmatch_bundle_offer.png");
    // The value label is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_NE(offer->chipsValue, nullptr);
    const Box chips = BoxOf(*offer->chipsValue);
    EXPECT_GT(px.Share(chips.lo, chips.hi, testsupport::NearColor(PopupFrame::GOLD, 0.12f)), 0.03f) << "the gold";
    const Box chalk = BoxOf(*offer->chalkQuantity);
    EXPECT_GT(px.Share(chalk.lo, chalk.hi, Bright), 0.02f) << "the items";
    // The offer must not leave the ordinary confirm button of the shared view on screen.
    EXPECT_FALSE(Shown(view->confirmButton.Get()));
}

} // namespace
