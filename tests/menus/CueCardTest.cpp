/*
 * Checks the cue card's rules apart from the menu. Tables of cases feed the static functions that
 * pick the lock reason, light the stars and set up a stat bar, and the last test follows the
 * effect object of a cue model through creation, hiding, showing and replacement. The lock and
 * star cases need no engine; the bar and model tests start a harness first, because they create
 * game objects.
 */
#include "data/CueData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "menus/CueInventoryModel.h"
#include "menus/CueUI.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Korvane::UI::Inventory::CueUI;
using Reason = CueUI::LockReason;

// One cue's unlock conditions, which lock buttons the card has, and the reason expected from the
// two together. In these cases an empty casino, or a level or price of zero or below, means that
// condition is not set.
struct LockCase {
    const char* name;
    std::string casino;
    int level, bills, bets;
    bool levelButton, billsButton, betButton;
    Reason want;
};

// A separate fixture class for each table keeps its parameter type and its cases apart.
class CueLockReason : public ::testing::TestWithParam<LockCase> {};

// The order is level, then bills, then bets. A reason counts only if its condition is set and its
// button exists; otherwise the next one is tried, down to None.
TEST_P(CueLockReason, TheFirstReasonThatAppliesWins) {
    const LockCase& c = GetParam();
    CueData cue;
    cue.LevelToUnlockCasino = c.casino;
    cue.LevelToUnlock = c.level;
    cue.CostBills = c.bills;
    cue.CostBets = c.bets;
    EXPECT_EQ(CueUI::ReasonOf(cue, c.levelButton, c.billsButton, c.betButton), c.want);
}

// The first case sets all three conditions and expects Level. Dropping the level button from a
// similar cue, as in MissingLevelButtonSkipsIt, moves the answer on to Bills, since the price of
// 600 still applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, CueLockReason,
    ::testing::Values(LockCase{"LevelOverBothPrices", "dockside", 6, 600, 900, true, true, true, Reason::Level},
                      LockCase{"GemsOverGold", "", -1, 600, 900, true, true, true, Reason::Bills},
                      LockCase{"OnlyGold", "", -1, -1, 900, true, true, true, Reason::Bets},
                      LockCase{"NothingGivesTheFallback", "", -1, -1, -1, true, true, true, Reason::None},
                      LockCase{"CasinoWithoutLevelIsNoLevel", "dockside", -1, -1, 900, true, true, true, Reason::Bets},
                      LockCase{"LevelZeroIsNoLevel", "dockside", 0, -1, -1, true, true, true, Reason::None},
                      LockCase{"LevelWithoutCasinoIsNoLevel", "", 6, 600, -1, true, true, true, Reason::Bills},
                      LockCase{"PriceZeroIsNoPrice", "", -1, 0, 0, true, true, true, Reason::None},
                      LockCase{"MissingLevelButtonSkipsIt", "dockside", 6, 600, -1, false, true, true, Reason::Bills},
                      LockCase{"MissingGemButtonSkipsIt", "", -1, 600, 900, true, false, true, Reason::Bets},
                      LockCase{"NoButtonsAtAll", "dockside", 6, 600, 900, false, false, false, Reason::None}),
    [](const auto& info) { return std::string(info.param.name); });

struct StarCase {
    const char* name;
    const char* rarity;
    float power;
    // Also the index of the first dark star, so 0 means none is lit and 6 means all are.
    int lit; // stars 0 .. lit-1 on, the rest off
};

class CueStars : public ::testing::TestWithParam<StarCase> {};

// Tests all six stars one by one, so a gap in the lit row fails as well as a wrong total.
TEST_P(CueStars, LitStarsFollowThePower) {
    const StarCase& c = GetParam();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(CueUI::StarOn(c.rarity, c.power, k), k < c.lit) << "star " << k;
}

// Outside the default rarity the expected count is half the power, rounded, plus one. A common cue
// of power 5 gives 2.5, which goes to the even 2 and lights 3 stars; power 7 gives 3.5, which goes
// to 4 and lights 5. A default cue gets fewer: power 4 lights 2 stars where a rare one lights 3.
INSTANTIATE_TEST_SUITE_P(Cases, CueStars,
                         ::testing::Values(StarCase{"RarePower4", "rare", 4.0f, 3},
                                           StarCase{"DefaultPower4", "default", 4.0f, 2},
                                           StarCase{"DefaultPower5_5", "default", 5.5f, 2},
                                           StarCase{"CommonPower5HalfGoesToEven", "common", 5.0f, 3},
                                           StarCase{"CommonPower7HalfGoesToEven", "common", 7.0f, 5},
                                           StarCase{"LegendaryPower10_3", "legendary", 10.3f, 6},
                                           StarCase{"DefaultPower1", "default", 1.0f, 0},
                                           StarCase{"CommonPower0", "common", 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BarCase {
    const char* name;
    float min, max, value;
    // The slider's state after SetupBar; the normalized value is the filled fraction between the
    // minimum and the maximum.
    float wantMax, wantValue, wantNormalized;
};

class CueStatBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(CueStatBar, TheBarSpansItsBounds) {
    testsupport::Harness h;
    auto* object = engine::GameObject::Create("Bar");
    object->AddComponent<engine::ui::RectTransform>();
    auto* slider = object->AddComponent<engine::ui::Slider>();
    const BarCase& c = GetParam();
    CueUI::SetupBar(slider, c.min, c.max, c.value);
    EXPECT_FLOAT_EQ(slider->maxValue, c.wantMax);
    EXPECT_FLOAT_EQ(slider->value(), c.wantValue);
    // The fraction comes from a division, so it gets a wider tolerance than the two values above.
    EXPECT_NEAR(slider->normalizedValue(), c.wantNormalized, 1e-4f);
}

// With bounds 6 and 10 a value of 8 fills (8 - 6) / (10 - 6) = 0.5, not 0.8. When the bounds are
// equal that division would be by zero, so the bar is expected at 1 of 1, which reads as full,
// even for 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(Cases, CueStatBar,
                         ::testing::Values(BarCase{"FromZero", 0.0f, 10.3f, 5.15f, 10.3f, 5.15f, 0.5f},
                                           BarCase{"FromTheMinimum", 6.0f, 10.0f, 8.0f, 10.0f, 8.0f, 0.5f},
                                           BarCase{"MinimumEqualsMaximumIsFull", 3.0f, 3.0f, 3.0f, 1.0f, 1.0f, 1.0f},
                                           BarCase{"NothingToShowIsFull", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(CueInventoryModel, ItsEffectIsMadeFromItsTemplateAndShowsOnlyWhileTheModelIsOnScreen) {
    testsupport::Harness h;
    auto& templates = engine::Templates::Get();
    // The template registry is reached through a global accessor, so the name is registered only
    // if it is not there yet.
    if (!templates.Has("TestCueFx"))
        templates.Register("TestCueFx", [](engine::Transform* parent) {
            auto* fx = engine::GameObject::Create("Fx", parent);
            engine::GameObject::Create("Spark", &fx->transform());
            return fx;
        });
    auto* object = engine::GameObject::Create("CueModel");
    auto* model = object->AddComponent<Korvane::UI::Inventory::CueInventoryModel>();

    EXPECT_EQ(model->Init("")->FX(), nullptr) << "no effect";
    // An unknown template name is treated like an empty one: no effect and no failure.
    EXPECT_EQ(model->Init("NoSuchFx")->FX(), nullptr);
    ASSERT_NE(model->Init("TestCueFx")->FX(), nullptr);
    engine::GameObject* fx = model->FX();
    EXPECT_EQ(&fx->transform().parent()->gameObject(), object);
    // A negative index means the project has no such layer, and then the effect's layer is not
    // checked.
    const int wkit = engine::Layers::Get().NameToLayer("Wkit");
    if (wkit >= 0) {
        EXPECT_EQ(fx->layer(), wkit);
    }

    // The handlers are called by hand, in place of a renderer reporting that the model left or
    // entered the view.
    model->OnBecameInvisible();
    EXPECT_FALSE(fx->activeSelf());
    model->OnBecameVisible();
    EXPECT_TRUE(fx->activeSelf());
    // A second effect replaces the first; the visibility handler is not doubled.
    model->Init("TestCueFx");
    // Only the two addresses are compared; the old effect is not touched again after its
    // replacement.
    EXPECT_NE(model->FX(), fx);
    EXPECT_EQ(model->onVisibilityChange.ListenerCount(), 1u);
}

} // namespace
