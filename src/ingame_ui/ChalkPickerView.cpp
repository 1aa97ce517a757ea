/*
 * Builds and drives the chalk panel and the HUD button that opens it. Build creates one row for
 * each entry of the controller's datas, and from then on row i and datas[i] are paired by index.
 * Refresh fills the rows from the controller and the profile, while Press equips or buys the chalk
 * of a row and then refreshes. Both take a row's state from StateOf, so what a button shows and
 * what it does follow the same rule.
 */
#include "ingame_ui/ChalkPickerView.h"

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "ingame_ui/PopupFrame.h"
#include "match/ChalkController.h"

#include <cstdio>

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using F = Korvane::UI::Popup::PopupFrame;
using Korvane::Core::ChalkController;

constexpr int SORT_ORDER = 12;
constexpr float ROW_HEIGHT = 88.0f;
constexpr float ROW_GAP = 10.0f;
// Under the free booster, right of the booster column.
constexpr Vec2 HUD_PLACE(136.0f, -254.0f);

engine::ui::Localization& Loc() {
    return engine::ui::Localization::Current();
}

std::string Factor(float v) {
    char text[16];
    // Two decimals, so 1.1 reads "x1.10"; snprintf cuts a longer number short instead of running
    // past the buffer.
    std::snprintf(text, sizeof text, "x%.2f", static_cast<double>(v));
    return text;
}

std::string StatsOf(const Chalk& chalk) {
    return Loc().Get("CHALK_POWER") + " " + Factor(chalk.Impulse()) + "   " + Loc().Get("CHALK_SPIN") + " " +
           Factor(chalk.BallDistance()) + "   " + Loc().Get("CHALK_AIM") + " " +
           Factor(chalk.PreviewOtherBallDistance());
}

// For display only: the purchase itself goes through Chalk::Buy. A chalk without a pack shows 0.
int PriceOf(const Chalk& chalk) {
    const auto pack = chalk.GetPack("");
    return pack ? pack->value : 0;
}

} // namespace

// Equipped is tested first, so an equipped chalk stays Equipped even at quantity 0. The default
// row counts as owned whatever its quantity, and the null test keeps a missing chalk from matching
// an absent equipped one.
ChalkPickerView::RowState ChalkPickerView::StateOf(const Chalk* chalk, const Chalk* equipped, bool isDefault) {
    if (chalk && chalk == equipped) return RowState::Equipped;
    if (isDefault || (chalk && chalk->Quantity() > 0)) return RowState::Owned;
    return RowState::ForSale;
}

void ChalkPickerView::Open(bool value) {
    if (panel) panel->SetActive(value);
    // The panel has to be active first, because Refresh skips the rows while it is closed.
    if (value) Refresh();
}

bool ChalkPickerView::IsOpen() const {
    return panel && panel->activeSelf();
}

void ChalkPickerView::Press(size_t index) {
    ChalkController* p = picker.Get();
    // The index was fixed when the row was built, so it is checked against the current list.
    if (!p || index >= p->datas.size()) return;
    ChalkController::ChalkData& data = p->datas[index];
    const Profile* profile = Profile::current();
    const Chalk* equipped = profile ? profile->EquipedChalk() : nullptr;
    switch (StateOf(data.chalk, equipped, index == 0)) {
    case RowState::Equipped:
        break;
    case RowState::Owned:
        p->Equip(data);
        break;
    case RowState::ForSale:
        // A refused charge raises the profile's failed-charge event, which offers the store.
        if (data.chalk && data.chalk->Buy("", "CHALK")) p->Equip(data);
        break;
    }
    // The controller goes first, because Refresh copies its display strings and does not work them
    // out itself. This also runs after a refused purchase.
    p->RefreshgUI();
    Refresh();
}

void ChalkPickerView::Refresh() {
    const ChalkController* p = picker.Get();
    if (!p) return;
    // The HUD count is visible with the panel closed, so it is written before the early return.
    if (hudCount) hudCount->SetText(p->inventoryCount);
    if (!IsOpen()) return;
    const Profile* profile = Profile::current();
    const Chalk* equipped = profile ? profile->EquipedChalk() : nullptr;
    // Stops at the shorter list: entries added after Build have no row, and rows without an entry
    // keep their old text.
    for (size_t i = 0; i < rows.size() && i < p->datas.size(); ++i) {
        const ChalkController::ChalkData& data = p->datas[i];
        Row& row = rows[i];
        const RowState state = StateOf(data.chalk, equipped, i == 0);
        if (row.name) row.name->SetText(data.nameDisplay);
        if (row.stats) row.stats->SetText(data.chalk ? StatsOf(*data.chalk) : std::string());
        // The first entry is the default chalk, which counts as owned without a quantity, so no
        // number is shown.
        if (row.count) row.count->SetText(i == 0 ? std::string() : "x" + data.inventoryCount);
        if (row.back) row.back->color = state == RowState::Equipped ? F::SECONDARY : F::PANEL;
        if (row.action)
            row.action->SetText(state == RowState::Equipped ? Loc().Get("GENERIC_EQUIPPED")
                                : state == RowState::Owned
                                    ? Loc().Get("GENERIC_EQUIP")
                                    : "<sprite=2> " + std::to_string(data.chalk ? PriceOf(*data.chalk) : 0));
        if (row.button) {
            // The equipped row's button stays lit (its press does nothing) so it reads in its colour.
            if (auto* face = row.button->gameObject().GetComponent<ui::Image>())
                face->color = state == RowState::Equipped ? F::POSITIVE
                              : state == RowState::Owned  ? F::SECONDARY
                                                          : F::PRIMARY;
            if (row.action) row.action->color = state == RowState::ForSale ? F::PRIMARY_TEXT : Color::White();
        }
    }
}

// The controller's datas must be filled before this call, since the number of rows is fixed here.
// The texts written by Refresh start blank, and the HUD count stays so until the first Refresh.
ChalkPickerView* ChalkPickerView::Build(ChalkController& picker) {
    auto* canvasObject = engine::GameObject::Create("ChalkPickerCanvas");
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->referenceResolution = Vec2(1280.0f, 720.0f);
    canvas->sortOrder = SORT_ORDER;
    auto* view = canvasObject->AddComponent<ChalkPickerView>();
    view->picker = &picker;
    engine::Transform& top = canvasObject->transform();
    // The click handlers hold this reference and look the view up on each click, so they do
    // nothing once it is gone.
    engine::Ref<ChalkPickerView> self(view);

    // The HUD's chalk button: the equipped chalk's count, and the panel on a tap.
    auto& hud = F::Place(top, "ChalkButton", Vec2(0.0f, 1.0f), HUD_PLACE, Vec2(150.0f, 88.0f));
    // With the pivot at the top left, HUD_PLACE is the distance from the canvas corner to the
    // button's own corner.
    hud.pivot = Vec2(0.0f, 1.0f);
    auto& hudFace = F::Fill(hud, F::SECONDARY);
    auto* hudButton = hud.gameObject().AddComponent<ui::Button>();
    hudButton->targetGraphic = &hudFace;
    F::Label(F::Stretch(hud.gameObject().transform(), "Caption", 8, 34, 8, 6), Loc().Get("CHALK_TITLE"), 28,
             Color::White(), ui::TextAnchor::MiddleCenter, true);
    view->hudCount = &F::Label(F::Stretch(hud.gameObject().transform(), "Count", 8, 6, 8, 50), "", 18, F::GOLD,
                               ui::TextAnchor::MiddleCenter, true);
    hudButton->onClick.AddListener([self] {
        if (ChalkPickerView* v = self.Get()) v->Open(!v->IsOpen());
    });

    const size_t count = picker.datas.size();
    // Each row takes 88 + 10 = 98 units, so three chalks need the title height plus 334. The rows
    // start 28 below the title and the last gap is unused, which leaves 22 free at the bottom.
    const float height = F::TITLE_HEIGHT + 40.0f + static_cast<float>(count) * (ROW_HEIGHT + ROW_GAP);
    auto& sheet = F::Stretch(top, "ChalkShop");
    F::Fill(sheet, Color(0.0f, 0.0f, 0.0f, 0.5f), "UI/White");
    F::Parts frame = F::Build(sheet.gameObject().transform(), Vec2(820.0f, height));
    frame.title->text = Loc().Get("CHALK_TITLE");
    // Every row has its own action button, so the frame's shared row is hidden.
    frame.buttonsRow->SetActive(false);
    frame.closeButton->onClick.AddListener([self] {
        if (ChalkPickerView* v = self.Get()) v->Open(false);
    });
    // This is the frame's box that holds the rows; view->panel, set at the end, is the whole sheet
    // around it.
    engine::Transform& panel = frame.panel->gameObject().transform();
    for (size_t i = 0; i < count; ++i) {
        Row row;
        // Measured downwards from the panel's top edge: row 2 sits 196 below row 0. The top pivot
        // set below makes this the row's upper edge.
        const float y = -(F::TITLE_HEIGHT + 28.0f) - static_cast<float>(i) * (ROW_HEIGHT + ROW_GAP);
        auto& rect = F::Place(panel, "Row" + std::to_string(i), Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(772, ROW_HEIGHT));
        rect.pivot = Vec2(0.5f, 1.0f);
        row.root = &rect.gameObject();
        row.back = &F::Fill(rect, F::PANEL);
        engine::Transform& r = rect.gameObject().transform();
        const std::string& id = picker.datas[i].chalkID;
        auto& icon = F::Place(r, "Icon", Vec2(0.0f, 0.5f), Vec2(16.0f, 0.0f), Vec2(56, 56));
        icon.pivot = Vec2(0.0f, 0.5f);
        // The chalk's colour is in its name.
        const Color tint = id.find("BLUE") != std::string::npos    ? F::GEMS
                           : id.find("GREEN") != std::string::npos ? F::POSITIVE
                           : id.find("GOLD") != std::string::npos  ? F::GOLD
                                                                   : Color::White();
        F::Fill(icon, tint, "UI/Circle").type = ui::Image::Type::Simple;
        auto& name = F::Place(r, "Name", Vec2(0.0f, 1.0f), Vec2(88.0f, -8.0f), Vec2(360, 40));
        name.pivot = Vec2(0.0f, 1.0f);
        row.name = &F::Label(name, "", 28, Color::White(), ui::TextAnchor::MiddleLeft, true);
        auto& stats = F::Place(r, "Stats", Vec2(0.0f, 0.0f), Vec2(88.0f, 8.0f), Vec2(420, 30));
        stats.pivot = Vec2(0.0f, 0.0f);
        row.stats = &F::Label(stats, "", 18, F::SECONDARY_TEXT, ui::TextAnchor::MiddleLeft);
        // The action button covers the last 208 units of the row (200 wide, 8 from the edge), so
        // ending the count at 224 leaves a gap of 16.
        auto& countRect = F::Place(r, "Count", Vec2(1.0f, 0.5f), Vec2(-224.0f, 0.0f), Vec2(80, 40));
        countRect.pivot = Vec2(1.0f, 0.5f);
        row.count = &F::Label(countRect, "", 28, F::GOLD, ui::TextAnchor::MiddleRight, true);
        ui::Text* action = nullptr;
        ui::Button& button = F::MakeButton(r, "Action", F::ButtonStyle::Secondary, &action, 200.0f);
        auto& place = ui::RectTransform::Of(button.gameObject());
        // Anchors and pivot all go to the middle of the row's right edge, so the offset below is
        // the margin there. A height of 72 in a row of 88 leaves 8 above and below.
        place.anchorMin = place.anchorMax = place.pivot = Vec2(1.0f, 0.5f);
        place.anchoredPosition = Vec2(-8.0f, 0.0f);
        place.sizeDelta = Vec2(200.0f, 72.0f);
        // The price text written by Refresh contains a sprite tag, which takes its icon from this
        // atlas.
        action->spriteAtlas = F::ICON_ATLAS;
        row.action = action;
        row.button = &button;
        // Captures the index by value, not a pointer to the row or its data, so changes to either
        // list cannot leave it dangling.
        button.onClick.AddListener([self, i] {
            if (ChalkPickerView* v = self.Get()) v->Press(i);
        });
        // Rows must be added in the order of datas, since Refresh and Press match them by index
        // alone.
        view->rows.push_back(row);
    }
    view->panel = &sheet.gameObject();
    // Hidden only after the rows are built; the HUD button then shows it through Open, which also
    // fills in the texts.
    sheet.gameObject().SetActive(false);
    return view;
}
