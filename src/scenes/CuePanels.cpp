/*
 * Builds the cue screens in code: a cue card, the collection panel with its items sheet, and the
 * older shop used during a match. Each screen builder switches its root off first, adds widgets
 * and components, hands the widgets to the controlling component through its fields, and returns
 * with the root still inactive for someone else to show. Consts::gameDB is read while building, so
 * the number of cards, rows and tabs is fixed at that moment. Most click handlers look up the menu
 * or the in-game interface when pressed, not when built.
 */
#include "scenes/CuePanels.h"

#include "scenes/MenuWidgets.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/Chalk.h"
#include "data/CueData.h"
#include "data/GameDataBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/uikit/UI3DMesh.h"
#include "ingame_ui/CueModelView.h"
#include "ingame_ui/InGameGuiController.h"
#include "menus/BoosterUI.h"
#include "menus/ChalkPreview.h"
#include "menus/CueInventoryCard.h"
#include "menus/CueInventoryModel.h"
#include "menus/CueShopController.h"
#include "menus/CueUI.h"
#include "menus/CueUIController.h"
#include "menus/MainMenu.h"
#include "services/ServiceUi.h"

#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Korvane::UI::Inventory::BoosterUI;
using Korvane::UI::Inventory::CueInventoryCard;
using Korvane::UI::Inventory::CueInventoryModel;
using Korvane::UI::Inventory::CueShopController;
using Korvane::UI::Inventory::CueUI;
using Korvane::UI::Inventory::CueUIController;
namespace ui = engine::ui;

namespace scenes::CuePanels {

namespace {

using namespace MenuWidgets;

// The card's body is 12 narrower than the card, 216, so an inner width of 208 leaves a margin of 4
// on each side. Changing one of these sizes means checking the other.
constexpr Vec2 CARD_SIZE(228.0f, 580.0f);
constexpr float CARD_SPACING = 16.0f;
constexpr float INNER_WIDTH = 208.0f;
constexpr int STAR_COUNT = 6;
constexpr Color DIM(0.0f, 0.0f, 0.0f, 0.35f);

ui::Localization& Texts() {
    return ui::Localization::Current();
}

// A bar that only shows a value: a track, and a fill the slider sizes.
ui::Slider* StatBar(engine::Component& parent, Vec2 position, Vec2 size, Color fillColor) {
    // The track hangs from the parent's top centre, so callers pass negative y values to move
    // down.
    auto* track = ServiceUi::MakeImage("Bar", parent, Vec2(0.5f, 1.0f), position, size, DIM, "UI/Rounded");
    auto* fill =
        ServiceUi::MakeImage("Fill", *track, Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(0.0f), fillColor, "UI/Rounded");
    // The card is still asleep: its graphics have not looked up their rectangles yet.
    auto& fillRect = ui::RectTransform::Of(fill->gameObject());
    // Anchoring the fill to both corners with no extra size makes it follow the track, whatever
    // size the caller asked for. The zero size given when it was made has no effect on the result.
    fillRect.anchorMin = Vec2(0.0f, 0.0f);
    fillRect.anchorMax = Vec2(1.0f, 1.0f);
    fillRect.sizeDelta = Vec2(0.0f);
    // Neither image takes the pointer, so a bar can't swallow a press or drag meant for something
    // around it.
    fill->raycastTarget = false;
    track->raycastTarget = false;
    auto* slider = track->gameObject().AddComponent<ui::Slider>();
    slider->fillRect = &fillRect;
    // The value is meant to be set from code by whichever component receives the slider; the
    // player can't drag it.
    slider->interactable = false;
    return slider;
}

// The flat stand-in for the 3D cue: a dark butt, a light shaft and a white tip, lying across the slot.
// A price button: the currency's colour fills it, the amount in dark text.
ui::Button* PriceButton(const std::string& name, engine::Component& parent, Vec2 position, Color fill,
                        const std::string& label, ui::Text*& text) {
    // No click action is passed here. The caller stores the button and its label in the card's
    // fields, so the card can reach both later.
    auto* button = MakeButton(name, parent, Vec2(0.5f, 0.0f), position, Vec2(INNER_WIDTH, 64.0f), label, true, {});
    if (auto* image = button->gameObject().GetComponent<ui::Image>()) image->color = fill;
    // The search has to include inactive children, because the card is still switched off while it
    // is being built. The label comes back through the reference parameter, as the return value is
    // already the button.
    text = button->gameObject().GetComponentInChildren<ui::Text>(true);
    return button;
}

// The unlock-level button opens the casino's level list; the list focuses that level when it can.
void OpenUnlockLevel(const std::string& casinoId, int /*levelIndex*/) {
    Korvane::UI::MainMenu* menu = Menu();
    // Does nothing when the menu or the database is absent, for example when the card is shown
    // outside the menu.
    if (!menu || !Consts::gameDB) return;
    // Without the casino levels panel there is nowhere to go.
    bool hasLevels = false;
    // An entry for the panel is not enough, since its object may be null; both are needed before
    // the player is sent there.
    for (const auto& [panel, object] : menu->panelRelation)
        hasLevels = hasLevels || (panel == Korvane::UI::MainMenu::Panel::CasinosLevels && object);
    if (!hasLevels) return;
    // An unknown casino id falls out of the loop with the current panel and selection unchanged.
    // The first match ends the search.
    for (const auto& casino : Consts::gameDB->Casinos())
        if (casino && casino->ID() == casinoId) {
            // The selection is static and must be stored before ShowPanel, so that it is already
            // in place when the level panel opens.
            Korvane::UI::MainMenu::CasinoSelected = casino;
            menu->ShowPanel(Korvane::UI::MainMenu::Panel::CasinosLevels);
            return;
        }
}

// The boosters' counts with a buy button each, and the equipped chalk against the strongest.
GameObject* BuildItems(ui::RectTransform& panel) {
    // The sheet stays hidden until the items button in BuildCollection activates it and puts it on
    // the menu's history.
    auto* sheet = FullScreen("Items", panel);
    GameObject& root = sheet->gameObject();
    root.SetActive(false);
    ServiceUi::MakeImage("Dim", *sheet, Vec2(0.5f), Vec2(0.0f), Vec2(1280.0f, 720.0f), Color(0.0f, 0.0f, 0.0f, 0.6f));
    auto* frame = ServiceUi::MakePanel("Panel", *sheet, Vec2(0.5f), Vec2(0.0f, -10.0f), Vec2(1040.0f, 600.0f));
    Caption("Title", *frame, Vec2(0.5f, 1.0f), Vec2(0.0f, -20.0f), Vec2(700.0f, 56.0f), Texts().Get("CUE_ITEMS_TITLE"),
            44.0f, ServiceUi::BODY_TEXT, true);
    // Closing goes through the menu's history instead of hiding the sheet directly. This pairs
    // with RegisterOnHistory in BuildCollection; switching the sheet off here would leave its
    // history entry behind.
    MakeButton("Close", *frame, Vec2(0.5f, 0.0f), Vec2(0.0f, 24.0f), Vec2(260.0f, 64.0f), Texts().Get("MENU_BACK"),
               false, [] {
                   if (Korvane::UI::MainMenu* menu = Menu()) menu->Back();
               });

    // Rows go down in steps of 84, a 64-high row and a gap of 20: -110, -194, -278. The step is
    // taken at the end of the loop body, so a null booster is skipped without leaving a hole.
    float y = -110.0f;
    if (Consts::gameDB)
        for (const auto& booster : Consts::gameDB->Boosters()) {
            if (!booster) continue;
            auto* row = ServiceUi::MakeRect("Booster", *frame, Vec2(0.5f, 1.0f), Vec2(-250.0f, y), Vec2(460.0f, 64.0f));
            Caption("Name", *row, Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(220.0f, 40.0f), booster->LocalizedName(), 28.0f,
                    ServiceUi::BODY_TEXT);
            // The component sits on the row and the buy button is a child of that row, so the
            // pointer captured by the button's action belongs to the same small hierarchy.
            auto* ui = row->gameObject().AddComponent<BoosterUI>();
            ui->boosterName = booster->Name();
            // No real count is known here; the label starts with the component's own tag after the
            // "x", and BoosterUI receives the label to work on.
            ui->count = Caption("Count", *row, Vec2(0.5f), Vec2(30.0f, 0.0f), Vec2(90.0f, 40.0f),
                                std::string("x ") + BoosterUI::COUNT_TAG, 28.0f, GOLD, true);
            MakeButton("Buy", *row, Vec2(1.0f, 0.5f), Vec2(0.0f), Vec2(140.0f, 64.0f), Texts().Get("CUE_BUY"), true,
                       [ui] { ui->Buy(1); });
            y -= 84.0f;
        }

    auto* chalks = ServiceUi::MakeRect("Chalk", *frame, Vec2(0.5f, 1.0f), Vec2(250.0f, -100.0f), Vec2(440.0f, 380.0f));
    Caption("Caption", *chalks, Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(440.0f, 36.0f), Texts().Get("CHALK_TITLE"), 28.0f,
            ServiceUi::SECONDARY_TEXT, true);
    auto* preview = chalks->gameObject().AddComponent<ChalkPreview>();
    preview->previewImage = ServiceUi::MakeImage("Preview", *chalks, Vec2(0.0f, 1.0f), Vec2(0.0f, -50.0f),
                                                 Vec2(120.0f, 120.0f), ServiceUi::BORDER, "UI/Rounded");
    // Captions are 28 high and bars 12, so lowering the bar by 8, half the difference, centres it
    // against its caption. The lambda captures by reference and is used only while this function
    // runs.
    const auto bar = [&](const char* key, float at, Color color) {
        Caption("Stat", *chalks, Vec2(0.5f, 1.0f), Vec2(20.0f, at), Vec2(120.0f, 28.0f), Texts().Get(key), 18.0f,
                ServiceUi::SECONDARY_TEXT);
        return StatBar(*chalks, Vec2(150.0f, at - 8.0f), Vec2(140.0f, 12.0f), color);
    };
    // Captions and field names differ: the power bar is stored as impulse, the spin bar as force
    // and the aim bar as previewLine. Keep the pairs together when changing one.
    preview->impulse = bar("CHALK_POWER", -60.0f, ServiceUi::PRIMARY);
    preview->force = bar("CHALK_SPIN", -100.0f, ServiceUi::POSITIVE);
    preview->previewLine = bar("CHALK_AIM", -140.0f, GEMS);
    // The last chalk sets the full scale of this bar, which relies on the list ending with the
    // strongest one. With no chalks, or a null last entry, the slider keeps its default maximum.
    // The empty check must come first, since back() on an empty vector is undefined.
    if (Consts::gameDB && !Consts::gameDB->Chalks().empty() && Consts::gameDB->Chalks().back())
        preview->force->maxValue = Consts::gameDB->Chalks().back()->BallDistance();
    // A tab for each chalk after the base one, the equipped one lit.
    auto* tabs = ServiceUi::MakeRect("Tabs", *chalks, Vec2(0.5f, 1.0f), Vec2(0.0f, -200.0f), Vec2(440.0f, 140.0f));
    auto* group = tabs->gameObject().AddComponent<ui::ToggleGroup>();
    // The base chalk at index 0 has no tab, so while it is equipped no tab should be lit. A group
    // that insisted on one active toggle couldn't show that.
    group->allowSwitchOff = true;
    if (Consts::gameDB)
        for (size_t i = 1; i < Consts::gameDB->Chalks().size(); ++i) {
            const auto& chalk = Consts::gameDB->Chalks()[i];
            // Tabs for chalks 1, 2 and 3 land at -150, 0 and 150, which fits the 440-wide strip. A
            // fourth would be centred at 300, past the strip's edge at 220, so a longer list needs
            // a new layout.
            const float x = -150.0f + static_cast<float>(i - 1) * 150.0f;
            auto* box = ServiceUi::MakeImage("ChalkTab", *tabs, Vec2(0.5f, 1.0f), Vec2(x, 0.0f), Vec2(130.0f, 96.0f),
                                             ServiceUi::BORDER, "UI/Rounded");
            auto* lit = ServiceUi::MakeImage("Lit", *box, Vec2(0.5f), Vec2(0.0f), Vec2(130.0f, 96.0f),
                                             ServiceUi::POSITIVE, "UI/Rounded");
            // A null chalk still gets a tab, with an empty caption, so that the positions in
            // chalkTabs don't shift.
            ServiceUi::MakeLabel("Text", *box, chalk ? chalk->LocalizedName() : std::string(), 18.0f, true,
                                 ServiceUi::BODY_TEXT);
            box->raycastTarget = lit->raycastTarget = false;
            auto* toggle = box->gameObject().AddComponent<ui::Toggle>();
            toggle->graphic = lit;
            toggle->interactable = false;
            toggle->disabledColor = Color::White(); // shown, not offered
            toggle->SetGroup(group);
            // The tab at index i - 1 stands for the chalk at index i, because the loop starts at
            // 1.
            preview->chalkTabs.push_back(toggle);
        }
    return &root;
}

} // namespace

// Builds an empty card with no cue assigned. Widgets for the locked and the owned state are both
// made up front, and CueUI gets them through its fields, so one card can later serve any cue
// without being rebuilt.
CueUI* BuildCueCard(engine::Component& parent) {
    auto* rt = ServiceUi::MakeRect("CueCard", parent, Vec2(0.5f), Vec2(0.0f), CARD_SIZE);
    GameObject& root = rt->gameObject();
    // Woken by its first cue, once every field is set.
    root.SetActive(false);

    // Three nested rectangles make the outline: halo 228 by 580, frame 220 by 572, body 216 by
    // 568. A lit halo therefore shows as a rim 4 wide around a frame 2 wide. The frame hangs from
    // the card's root, not from the halo, so switching the halo off leaves the card visible.
    auto* halo =
        ServiceUi::MakeImage("Halo", *rt, Vec2(0.5f), Vec2(0.0f), CARD_SIZE, ServiceUi::POSITIVE, "UI/Rounded");
    auto* border = ServiceUi::MakeImage("Frame", *rt, Vec2(0.5f), Vec2(0.0f), CARD_SIZE - Vec2(8.0f), ServiceUi::BORDER,
                                        "UI/Rounded");
    auto* body = ServiceUi::MakeImage("Body", *border, Vec2(0.5f), Vec2(0.0f), CARD_SIZE - Vec2(12.0f),
                                      ServiceUi::PANEL, "UI/Rounded");
    halo->raycastTarget = border->raycastTarget = body->raycastTarget = false;

    auto* card = root.AddComponent<CueUI>();
    card->cueHalo = &halo->gameObject();
    card->cueName = Caption("Name", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -18.0f), Vec2(INNER_WIDTH, 36.0f), "", 28.0f,
                            ServiceUi::BODY_TEXT, true);

    auto* rarity = ServiceUi::MakeImage("Rarity", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -58.0f), Vec2(120.0f, 24.0f),
                                        ServiceUi::BORDER, "UI/Rounded");
    rarity->raycastTarget = false;
    card->rarity = rarity;
    card->rarityName = ServiceUi::MakeLabel("Text", *rarity, "", 18.0f, false, ServiceUi::BODY_TEXT);

    auto* slot = ServiceUi::MakeRect("CueModel", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -92.0f), Vec2(INNER_WIDTH, 60.0f));
    card->cueRenderer = &slot->gameObject();
    // The 3D cue follows the card's cue whenever the card refreshes, in greys while it is locked.
    engine::Ref<UI3DMesh> model(&CueModelView::Attach(slot->gameObject()));
    // The card's cue is read when the event fires, not captured now, because the card has none yet
    // and may be given another later. The model is held through a Ref and tested first, so a
    // refresh without a model draws nothing.
    card->ifUnlocked.Add([card, model] {
        if (model) CueModelView::Show(*model, card->Data());
    });
    // The grey-out flag is also read at each refresh, so changing it on the card takes effect the
    // next time the locked event fires.
    card->ifLocked.Add([card, model] {
        if (model) CueModelView::Show(*model, card->Data(), card->greyOutLockedCues);
    });

    // Caption and bar are each 100 wide and centred at -52 and 52, which leaves a gap of 4 between
    // them and fills 204 of the 208 inner width. The drop of 6 centres the 12-high bar on the
    // 24-high caption.
    const auto stat = [&](const char* key, float y, Color color) {
        Caption("Stat", *body, Vec2(0.5f, 1.0f), Vec2(-52.0f, y), Vec2(100.0f, 24.0f), Texts().Get(key), 18.0f,
                ServiceUi::SECONDARY_TEXT);
        return StatBar(*body, Vec2(52.0f, y - 6.0f), Vec2(100.0f, 12.0f), color);
    };
    card->forceBar = stat("CUE_STAT_POWER", -164.0f, ServiceUi::PRIMARY);
    card->aimBar = stat("CUE_STAT_AIM", -194.0f, ServiceUi::POSITIVE);
    card->timeBar = stat("CUE_STAT_TIME", -224.0f, GEMS);
    card->movesBar = stat("CUE_STAT_MOVES", -254.0f, ServiceUi::BODY_TEXT);

    auto* starRow = ServiceUi::MakeRect("Stars", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -288.0f), Vec2(180.0f, 28.0f));
    for (int k = 0; k < STAR_COUNT; ++k) {
        // Star k starts at 30k + 1, so the sixth starts at 151 and ends at 179, just inside the
        // 180-wide row. A higher STAR_COUNT needs a wider row or a smaller step.
        auto* off = ServiceUi::MakeImage("Star", *starRow, Vec2(0.0f, 0.5f), Vec2(k * 30.0f + 1.0f, 0.0f),
                                         Vec2(28.0f, 28.0f), DIM, "UI/Star");
        auto* lit = ServiceUi::MakeImage("Lit", *off, Vec2(0.5f), Vec2(0.0f), Vec2(28.0f, 28.0f), GOLD, "UI/Star");
        off->raycastTarget = lit->raycastTarget = false;
        // The toggle switches the gold star lying over the dim one, so an unlit star still shows
        // its outline. Stars are stored from left to right, and a rating of three means the first
        // three are on.
        auto* toggle = off->gameObject().AddComponent<ui::Toggle>();
        toggle->graphic = lit;
        toggle->interactable = false;
        card->stars.push_back(toggle);
    }

    // Level and cards, and the upgrade (or unlock with cards) beside them.
    card->cueLevel = Caption("Level", *body, Vec2(0.5f, 1.0f), Vec2(-72.0f, -330.0f), Vec2(60.0f, 40.0f), "", 28.0f,
                             ServiceUi::BODY_TEXT, true);
    card->cueCount = Caption("Cards", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -322.0f), Vec2(80.0f, 24.0f), "", 18.0f,
                             ServiceUi::SECONDARY_TEXT);
    card->cueLevelBar = StatBar(*body, Vec2(0.0f, -350.0f), Vec2(80.0f, 10.0f), ServiceUi::POSITIVE);
    // The button has no action of its own here; it reaches the card through the upgrade field.
    card->upgrade =
        MakeButton("Upgrade", *body, Vec2(0.5f, 1.0f), Vec2(70.0f, -318.0f), Vec2(64.0f, 64.0f), "+", false, {});

    // The one way to unlock a locked cue, or the equip button of an owned one.
    auto* locked = ServiceUi::MakeRect("Locked", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 104.0f), Vec2(INNER_WIDTH, 64.0f));
    auto* unlocked =
        ServiceUi::MakeRect("Unlocked", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 104.0f), Vec2(INNER_WIDTH, 64.0f));
    // Both roots cover the same rectangle, so one must be hidden while the other shows. The card
    // gets the roots themselves and can switch a whole group at once.
    card->lockedRoot = &locked->gameObject();
    card->unlockedRoot = &unlocked->gameObject();
    ui::Text* levelText = nullptr;
    // This button, the two price buttons and the fallback below all fill the same 208 by 64 spot.
    // They are alternatives: with more than one active, the later one would cover the earlier.
    card->levelLockButton =
        MakeButton("LevelLock", *locked, Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(INNER_WIDTH, 64.0f), "", false, {});
    levelText = card->levelLockButton->gameObject().GetComponentInChildren<ui::Text>(true);
    // Both sizes are lowered together, since raising or keeping the maximum alone could let the
    // text grow past 18. This relies on MakeButton having added a Text child.
    levelText->fontSize = levelText->maxSize = 18.0f;
    card->levelLockText = levelText;
    ui::Text* billsText = nullptr;
    ui::Text* betText = nullptr;
    // The field names don't match the captions: the bills lock is the gem price and the bet lock
    // is the gold price.
    card->billsLockButton = PriceButton("GemsLock", *locked, Vec2(0.0f), GEMS, Texts().Get("CUE_BUY_GEMS"), billsText);
    card->billsLockText = billsText;
    card->betLockButton =
        PriceButton("GoldLock", *locked, Vec2(0.0f), ServiceUi::PRIMARY, Texts().Get("CUE_BUY_GOLD"), betText);
    card->betLockText = betText;
    auto* fallback =
        ServiceUi::MakeImage("NoWay", *locked, Vec2(0.5f), Vec2(0.0f), Vec2(INNER_WIDTH, 64.0f), DIM, "UI/Rounded");
    ServiceUi::MakeLabel("Text", *fallback, Texts().Get("CUE_LOCKED"), 18.0f, true, ServiceUi::SECONDARY_TEXT);
    card->lockedFallback = &fallback->gameObject();
    card->equip = MakeButton("Equip", *unlocked, Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(INNER_WIDTH, 64.0f),
                             Texts().Get("CUE_EQUIP"), true, {});
    // Compare hangs from the body, not from either state root, so switching between locked and
    // unlocked doesn't hide it. Its top is at 24 + 64 = 88, which leaves 16 below those roots at
    // 104.
    card->compare = MakeButton("Compare", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 24.0f), Vec2(INNER_WIDTH, 64.0f),
                               Texts().Get("CUE_COMPARE"), false, {});
    // A plain function is enough, because it takes the casino id as an argument and needs nothing
    // from this card.
    card->casinoUI = OpenUnlockLevel;
    return card;
}

// Builds the menu's cue collection: a sideways scrolling row with one card per database entry, a
// loading notice and the items sheet. CueUIController receives the parts and is responsible for
// putting cues on the cards.
GameObject* BuildCollection(ui::Canvas& canvas) {
    auto* panel = SubPanel("Inventory", canvas, Texts().Get("MENU_CUES"));
    GameObject& root = panel->gameObject();
    root.SetActive(false);

    // Made before the sheet it opens, so the sheet covers it.
    auto* itemsButton = MakeButton("ItemsButton", *panel, Vec2(0.0f, 1.0f), Vec2(220.0f, -24.0f), Vec2(200.0f, 64.0f),
                                   Texts().Get("CUE_ITEMS"), false, {});

    auto* loading = ServiceUi::MakeRect("Loading", *panel, Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 60.0f));
    auto* loadingText = ServiceUi::MakeLabel("Text", *loading, "", 28.0f, false, ServiceUi::SECONDARY_TEXT);
    loading->gameObject().SetActive(false);

    // Without a database the count is zero and the panel is still built, just with no cards.
    const size_t count = Consts::gameDB ? Consts::gameDB->Cues.size() : 0;
    auto* view = ServiceUi::MakeRect("Cards", *panel, Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), Vec2(1232.0f, CARD_SIZE.y));
    view->gameObject().AddComponent<ui::Mask>();
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ui::ScrollRect::MovementType::Elastic;
    // The last card has no gap after it, hence the subtraction: ten cues give 10 * 244 - 16 =
    // 2424. The width has to be worked out here because the scroll range depends on the content's
    // size. The view is 1232 wide, so five cards (1204) fit at once.
    const float width = static_cast<float>(count) * (CARD_SIZE.x + CARD_SPACING) - CARD_SPACING;
    auto* content = ServiceUi::MakeRect("Content", *view, Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(width, CARD_SIZE.y));
    // With the pivot on the left edge the row starts at the first card and extends to the right,
    // however wide it is.
    content->pivot = Vec2(0.0f, 0.5f);
    auto* row = content->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    row->spacing = CARD_SPACING;
    scroll->content = content;
    // The card view and the loading notice both start hidden; the controller holds both and
    // decides which one to show.
    view->gameObject().SetActive(false);

    GameObject* items = BuildItems(*panel);
    // The menu is checked before the sheet is shown. Opened without a history entry, the sheet
    // would have nothing for its close button to go back from.
    itemsButton->onClick.AddListener([items] {
        Korvane::UI::MainMenu* menu = Menu();
        if (!menu) return;
        items->SetActive(true);
        menu->RegisterOnHistory(items);
    });

    // Added while the root is inactive, so the fields below are filled before the controller can
    // wake.
    auto* grid = root.AddComponent<CueUIController>();
    grid->cueWarper = &view->gameObject();
    grid->loadingWarper = &loading->gameObject();
    grid->loadingText = loadingText;
    grid->ownedFirst = true;
    // Cards are made in layout order, so cuesDisplay runs from left to right. Which cue each one
    // shows is not decided here, and ownedFirst means it need not follow database order.
    for (size_t i = 0; i < count; ++i)
        grid->cuesDisplay.push_back(BuildCueCard(*content));
    return &root;
}

// Builds the tabbed shop grid. Unlike the collection's cards, these are bound to one cue each and
// take their texts, prices and buttons from its state at build time.
CueShopController* BuildOlderCueShop(engine::Component& parent) {
    auto* screen = FullScreen("CueInventory", parent);
    GameObject& root = screen->gameObject();
    root.SetActive(false);
    ServiceUi::MakeImage("Dim", *screen, Vec2(0.5f), Vec2(0.0f), Vec2(1280.0f, 720.0f), Color(0.0f, 0.0f, 0.0f, 0.6f));
    auto* panel = ServiceUi::MakePanel("Panel", *screen, Vec2(0.5f), Vec2(0.0f), Vec2(960.0f, 640.0f));
    Caption("Title", *panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -20.0f), Vec2(600.0f, 56.0f), Texts().Get("MENU_CUES"), 44.0f,
            ServiceUi::BODY_TEXT, true);
    // The in-game interface is looked up on each press, and a press does nothing if there is none.
    // This screen closes by toggling there, not through the menu's history.
    MakeButton("Close", *panel, Vec2(1.0f, 1.0f), Vec2(-16.0f, -16.0f), Vec2(64.0f, 64.0f), "X", false, [] {
        if (auto* gui = engine::Engine::Current().FindObjectOfType<InGameGuiController>()) gui->ToggleCueInventoryUI();
    });

    auto* shop = root.AddComponent<CueShopController>();
    const char* tabKeys[] = {"CUE_TAB_STANDARD", "CUE_TAB_PREMIUM", "CUE_TAB_COUNTRY", "CUE_TAB_OWNED"};
    // The index ties together the caption key, the tab's position and the value tested in the
    // switch, so the key order must match the CueShopController constants. The centres run -324,
    // -108, 108, 324: tabs 200 wide with gaps of 16. The last index reaches the owned tab through
    // the default case.
    for (int t = 0; t < 4; ++t) {
        auto* tab = MakeButton(std::string("Tab") + std::to_string(t), *panel, Vec2(0.5f, 1.0f),
                               Vec2(-324.0f + t * 216.0f, -96.0f), Vec2(200.0f, 64.0f), Texts().Get(tabKeys[t]), false,
                               [shop, t] {
                                   switch (t) {
                                   case CueShopController::Standard:
                                       shop->ShowStandardTab(0);
                                       break;
                                   case CueShopController::Premium:
                                       shop->ShowPremiumTab(0);
                                       break;
                                   case CueShopController::Country:
                                       shop->ShowCountryTab(0);
                                       break;
                                   default:
                                       shop->ShowOwnedTab(0);
                                       break;
                                   }
                               });
        // The current tab is the one that can't be pressed; it shows lighter, not faded.
        tab->disabledColor = Color(1.6f, 1.6f, 1.6f, 1.0f);
        // Pushed in loop order, so the button's position in the list equals its tab number.
        shop->m_tabButtons.push_back(tab);
    }

    auto* view = ServiceUi::MakeRect("Table", *panel, Vec2(0.5f, 0.0f), Vec2(0.0f, 24.0f), Vec2(900.0f, 440.0f));
    view->gameObject().AddComponent<ui::Mask>();
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->horizontal = false;
    const size_t count = Consts::gameDB ? Consts::gameDB->Cues.size() : 0;
    // Rounds up to whole rows of three: 6 cues give 8 / 3 = 2 rows, 7 give 9 / 3 = 3, and none
    // give 0. The divisor must follow the column count set on the grid below.
    const int rows = static_cast<int>((count + 2) / 3);
    auto* content = ServiceUi::MakeRect("Content", *view, Vec2(0.5f, 1.0f), Vec2(0.0f),
                                        Vec2(900.0f, rows * CueShopController::CARD_PITCH));
    auto* table = content->gameObject().AddComponent<ui::GridLayoutGroup>();
    table->cellSize = Vec2(280.0f, 270.0f);
    // The vertical gap is derived so that cell plus gap equals CARD_PITCH exactly. The content
    // height uses the same pitch, so the grid and the scroll range stay in step. Across, three
    // cells and two gaps take 880, and the left padding of 10 centres them in 900.
    table->spacing = Vec2(20.0f, CueShopController::CARD_PITCH - 270.0f);
    table->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    table->constraintCount = 3;
    table->padding.left = 10.0f;
    scroll->content = content;
    shop->m_table = table;
    shop->m_scrollView = scroll;

    if (Consts::gameDB)
        for (const auto& cue : Consts::gameDB->Cues) {
            if (!cue) continue;
            auto* cardRect = ServiceUi::MakeRect("CueShopCard", *content, Vec2(0.5f), Vec2(0.0f), Vec2(280.0f, 270.0f));
            auto* body = ServiceUi::MakeImage("Body", *cardRect, Vec2(0.5f), Vec2(0.0f), Vec2(280.0f, 270.0f),
                                              ServiceUi::BORDER, "UI/Rounded");
            body->raycastTarget = false;
            auto* card = cardRect->gameObject().AddComponent<CueInventoryCard>();
            card->Init(cue.get());
            // Must be set before owned() is asked below, where it decides between an equip button
            // and a price. That choice is made once, so a cue unlocked later doesn't change the
            // widgets built here.
            card->m_owned = cue->IsUnlocked();
            card->m_labels.push_back(Caption("Name", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -16.0f), Vec2(250.0f, 36.0f),
                                             cue->LocalizedName(), 28.0f, ServiceUi::BODY_TEXT, true));
            auto* slot =
                ServiceUi::MakeRect("CueModel", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -64.0f), Vec2(INNER_WIDTH, 60.0f));
            card->model = slot->gameObject().AddComponent<CueInventoryModel>();
            CueModelView::Show(CueModelView::Attach(slot->gameObject()), cue.get());
            // An owned cue shows the level it has reached, a locked one the level it would start
            // with. The labels are stored in the order name, level and, for a locked cue, price.
            card->m_labels.push_back(Caption(
                "Level", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -132.0f), Vec2(250.0f, 28.0f),
                Texts().Format("CUE_LEVEL", {std::to_string(cue->IsUnlocked() ? cue->Level() : cue->DefaultLevel)}),
                18.0f, ServiceUi::SECONDARY_TEXT));
            if (card->owned()) {
                card->m_button = MakeButton("Equip", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 20.0f), Vec2(240.0f, 64.0f),
                                            Texts().Get("CUE_EQUIP"), true, [card] { card->EquipCue(); });
            } else {
                // A locked card gets a plain text in place of a button, so m_button is not
                // assigned on this path.
                auto* price =
                    ServiceUi::MakeRect("Price", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 20.0f), Vec2(240.0f, 64.0f));
                card->m_priceContainer = &price->gameObject();
                // Gems win when both prices are set: 50 bills and 1000 bets show as 50 in the gem
                // colour. With no bills the bets price is used in gold, and if that is zero or
                // less too, the locked caption appears in the secondary colour.
                const bool gems = cue->CostBills > 0;
                const int cost = gems ? cue->CostBills : cue->CostBets;
                card->m_labels.push_back(
                    ServiceUi::MakeLabel("Text", *price, cost > 0 ? std::to_string(cost) : Texts().Get("CUE_LOCKED"),
                                         28.0f, true, cost <= 0 ? ServiceUi::SECONDARY_TEXT : (gems ? GEMS : GOLD)));
            }
            shop->m_cards.push_back(card);
        }
    return shop;
}

} // namespace scenes::CuePanels
