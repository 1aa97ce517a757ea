/*
 * Covers the items sheet that opens from the cue collection. It first buys a booster with enough
 * gold and then with none, and after that compares the chalk preview's sliders and tabs with the
 * chalk data, before and after another chalk is equipped. The sheet is closed and opened again at
 * the end, because the tabs are checked on opening.
 */
#include "CueFixture.h"
#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/Chalk.h"
#include "data/Currency.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "menus/BoosterUI.h"
#include "menus/ChalkPreview.h"

namespace {

using Korvane::UI::MainMenu;
using Korvane::UI::Inventory::BoosterUI;
using menustest::CueFlow;

TEST_F(CueFlow, TheItemsSheetCountsAndBuysBoostersAndPreviewsTheEquippedChalk) {
    BootToMenu();
    Profile& profile = Profile::instance();
    profile.SetCurrency(Currency::Gold, 1000);
    ASSERT_NE(OpenCues(), nullptr);
    Tap(Widget("ItemsButton", Shown()));
    engine::GameObject* items = Shown();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->name(), "Items");

    BoosterUI* glove = nullptr;
    std::vector<BoosterUI*> rows;
    items->GetComponentsInChildren(rows);
    for (BoosterUI* row : rows)
        if (row->boosterName == "POWERUP-GLOVE") glove = row;
    // One row for each booster in the database, with none missing or doubled.
    ASSERT_EQ(rows.size(), Consts::gameDB->Boosters().size());
    ASSERT_NE(glove, nullptr);
    ASSERT_NE(glove->booster(), nullptr);
    // The later counts are relative to this one, so the test holds whatever quantity a new player
    // starts with.
    const int before = glove->booster()->Quantity();
    EXPECT_EQ(glove->count->text, "x " + std::to_string(before));

    // The "default" pack: one unit for 100 gold.
    Tap(Widget("Buy", &glove->gameObject()));
    EXPECT_EQ(glove->booster()->Quantity(), before + 1);
    EXPECT_EQ(glove->count->text, "x " + std::to_string(before + 1));
    EXPECT_EQ(profile.GetCurrency(Currency::Gold), 900);
    // With no gold left the same tap must change nothing, so the count stays at before + 1.
    profile.SetCurrency(Currency::Gold, 0);
    Tap(Widget("Buy", &glove->gameObject()));
    EXPECT_EQ(glove->booster()->Quantity(), before + 1) << "nothing without the gold";

    auto* preview = items->GetComponentInChildren<ChalkPreview>();
    ASSERT_NE(preview, nullptr);
    const auto& chalks = Consts::gameDB->Chalks();
    ASSERT_GE(chalks.size(), 2u);
    // Relies on the order of the list: the base chalk first and the strongest last, whose values
    // set the sliders' upper ends.
    const Chalk& base = *chalks.front();
    const Chalk& strongest = *chalks.back();
    EXPECT_FLOAT_EQ(preview->impulse->maxValue, strongest.Impulse());
    // This slider shows two distances added together, so its maximum is the sum of both for the
    // strongest chalk.
    EXPECT_FLOAT_EQ(preview->previewLine->maxValue,
                    strongest.PreviewWhiteBallDistance() + strongest.PreviewOtherBallDistance());
    EXPECT_FLOAT_EQ(preview->impulse->value(), base.Impulse()) << "a new player has the base chalk";
    EXPECT_FLOAT_EQ(preview->force->value(), base.BallDistance());
    ASSERT_EQ(preview->chalkTabs.size(), chalks.size() - 1) << "the base chalk has no tab";
    for (auto& tab : preview->chalkTabs)
        EXPECT_FALSE(tab->isOn());

    // Equipping a chalk refreshes the preview; opening it again lights its tab.
    chalks[1]->Quantity(1);
    chalks[1]->Equip();
    ASSERT_EQ(profile.EquipedChalkIndex(), 1);
    EXPECT_FLOAT_EQ(preview->impulse->value(), chalks[1]->Impulse());
    Tap(Widget("Close", items));
    EXPECT_EQ(Menu()->GetPanel(Shown()), MainMenu::Panel::Inventory);
    Tap(Widget("ItemsButton", Shown()));
    // The base chalk has no tab, so tabs run one behind chalks: the first tab belongs to
    // chalks[1], the one just equipped.
    EXPECT_TRUE(preview->chalkTabs.front()->isOn());
}

} // namespace
