// The chalk picker's rows on the match screen: each chalk with its stats and count, and one button
// that says equipped, equips an owned chalk or buys a pack.
#include "../data/EconomyFixture.h"
#include "HudMatch.h"
#include "support/ScreenPixels.h"

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/GameDataBase.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ingame_ui/ChalkPickerView.h"
#include "ingame_ui/PopupFrame.h"
#include "match/ChalkController.h"

#include <gtest/gtest.h>

namespace {

using F = Korvane::UI::Popup::PopupFrame;
using State = ChalkPickerView::RowState;

std::string Text(const char* key) {
    return engine::ui::Localization::Current().Get(key);
}

// StateOf goes by pointer identity, so two plain Chalk objects are enough. A default chalk counts
// as owned with nothing bought. The last case pins the order of the checks: with both pointers
// null they compare equal, yet the row must read ForSale, so null has to be ruled out before the
// comparison with the equipped chalk.
TEST(ChalkRowState, EquippedOwnedOrForSale) {
    Chalk a, b;
    struct Case {
        const Chalk* chalk;
        const Chalk* equipped;
        bool isDefault;
        State state;
    };
    for (const Case& c :
         {Case{&a, &a, true, State::Equipped}, Case{&a, &b, true, State::Owned}, Case{&b, &a, false, State::ForSale},
          Case{nullptr, &a, false, State::ForSale}, Case{nullptr, nullptr, false, State::ForSale}})
        EXPECT_EQ(ChalkPickerView::StateOf(c.chalk, c.equipped, c.isDefault), c.state);
}

// Builds a match screen on top of the economy fixture and finds its chalk picker. Row i and chalk
// i are used as a pair throughout, which holds only while the rows follow the order of the game
// database.
class ChalkRows : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        details = MatchDetails(0, 1.0f, 40, 7, GameRule::Standard, 3, "cue_starter", 20);
        reward = MatchReward(10, 150, nullptr, nullptr);
        table = std::make_unique<hudtest::HudMatch>(h, [&](ServerController& holder) {
            holder.SetMatch(details, reward);
            holder.careerLevel = 2;
        });
        view = h.engine().FindObjectOfType<ChalkPickerView>(true);
        ASSERT_NE(view, nullptr) << "the match screen has the chalk picker";
        // A fatal failure here keeps the test body from running, so Action and ChalkAt can index
        // without checks of their own. The tests use rows 0 to 2, hence at least three.
        ASSERT_EQ(view->rows.size(), Consts::gameDB->Chalks().size());
        ASSERT_GE(view->rows.size(), 3u);
    }
    void TearDown() override {
        // The match was built on the harness of the base fixture, so it has to go before the base
        // tears down.
        table.reset();
        EconomyTest::TearDown();
    }
    std::string Action(size_t i) { return view->rows[i].action->text; }
    Chalk& ChalkAt(size_t i) { return *Consts::gameDB->Chalks()[i]; }

    MatchDetails details;
    MatchReward reward;
    std::unique_ptr<hudtest::HudMatch> table;
    ChalkPickerView* view = nullptr;
};

TEST_F(ChalkRows, RowsShowStatsCountsAndWhatTheirButtonDoes) {
    EXPECT_FALSE(view->IsOpen());
    view->Open(true);
    // The labels are read after a frame has run, here and after each press below.
    h.StepFrames(1, 0.02);
    EXPECT_EQ(Action(0), Text("GENERIC_EQUIPPED")) << "the default chalk is on";
    EXPECT_EQ(view->rows[0].name->text, ChalkAt(0).LocalizedName());
    EXPECT_NE(view->rows[1].stats->text.find(Text("CHALK_POWER")), std::string::npos);
    EXPECT_EQ(view->rows[1].count->text, "x0");
    const auto pack = ChalkAt(1).GetPack("");
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(Action(1), "<sprite=2> " + std::to_string(pack->value)) << "none owned: its price";

    // Buying the pack equips it.
    profile().SetCurrency(::Currency::Gold, pack->value);
    // The balance equals the price exactly, so an equal balance must be enough and the purchase
    // must leave 0.
    view->Press(1);
    h.StepFrames(1, 0.02);
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), 0);
    EXPECT_EQ(ChalkAt(1).Quantity(), pack->quantity);
    EXPECT_EQ(view->rows[1].count->text, "x" + std::to_string(pack->quantity));
    EXPECT_EQ(Action(1), Text("GENERIC_EQUIPPED"));
    EXPECT_EQ(Action(0), Text("GENERIC_EQUIP")) << "the default chalk can be put back";
    // The count on the match screen follows the equipped chalk and has no "x" in front, unlike the
    // count in the row.
    EXPECT_EQ(view->hudCount->text, std::to_string(pack->quantity));

    // Too little gold buys nothing.
    view->Press(2);
    h.StepFrames(1, 0.02);
    // The first purchase took the gold down to 0, so this press can neither add chalk nor move the
    // equipped mark away from row 1.
    EXPECT_EQ(ChalkAt(2).Quantity(), 0);
    EXPECT_EQ(Action(1), Text("GENERIC_EQUIPPED"));

    view->Press(0);
    h.StepFrames(1, 0.02);
    EXPECT_EQ(Action(0), Text("GENERIC_EQUIPPED"));
    // Row 1 still holds the pack, so it goes back to offering to equip and not to its price.
    EXPECT_EQ(Action(1), Text("GENERIC_EQUIP")) << "owned and not on";
    EXPECT_EQ(profile().EquipedChalkIndex(), 0);
}

class ChalkRowsScreenshot : public ChalkRows {
protected:
    void SetUp() override {
        ChalkRows::SetUp();
        render = &h.engine().Service<engine::RenderSystem>();
        // A skip in SetUp also skips the test body, so the pixel checks run only where a window
        // could be opened. TearDown still runs.
        if (!render->OpenWindow("chalks", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        render->presentFrames = false;
    }
    engine::RenderSystem* render = nullptr;
};

TEST_F(ChalkRowsScreenshot, EquippedOwnedAndForSaleRows) {
    // Bought on the chalk itself and not with view->Press(1), which would also equip it. That
    // leaves row 0 equipped, row 1 owned and row 2 for sale, one row for each button colour.
    ChalkAt(1).Buy(CostsInfo(3, 0, ::Currency::Gold), "", true, {}, {});
    view->Open(true);
    h.StepFrames(4, 0.02);
    testsupport::ScreenPixels px;
    ASSERT_TRUE(render->ReadPixels(px.rgba));
    engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/chalk_rows.png", px.width, px.height, px.rgba);
    // Gives two opposite corners of the component's rectangle in canvas space, moved inward by the
    // inset on each side: a 100 by 40 button with inset 10 is sampled over 80 by 20, clear of its
    // edges.
    const auto box = [](const engine::Component& c, float inset) {
        const auto& rt = engine::ui::RectTransform::Of(c.gameObject());
        const auto& r = rt.rect();
        return std::pair{rt.LocalToCanvas(engine::Vec2(r.x + inset, r.y + inset)),
                         rt.LocalToCanvas(engine::Vec2(r.x + r.width - inset, r.y + r.height - inset))};
    };
    struct Want {
        size_t row;
        engine::Color button;
        const char* what;
    };
    for (const Want& w :
         {Want{0, F::POSITIVE, "equipped"}, Want{1, F::SECONDARY, "owned"}, Want{2, F::PRIMARY, "for sale"}}) {
        const auto [lo, hi] = box(*view->rows[w.row].button, 10);
        // The label covers part of the button, so 40 percent of the fill colour is asked for and
        // not all of it.
        EXPECT_GT(px.Share(lo, hi, testsupport::NearColor(w.button, 0.1f)), 0.4f) << w.what;
        const auto [nlo, nhi] = box(*view->rows[w.row].name, 0);
        // Glyphs fill little of their box, so 2 percent of bright pixels is enough to show that
        // the name is drawn.
        EXPECT_GT(px.Share(nlo, nhi, [](const engine::Color& p) { return p.r > 0.85f && p.g > 0.85f; }), 0.02f)
            << w.what << ": its name";
    }
    const auto [clo, chi] = box(*view->rows[1].count, 0);
    EXPECT_GT(px.Share(clo, chi, testsupport::NearColor(F::GOLD, 0.12f)), 0.02f) << "the owned count";
}

} // namespace
