/*
 * Builds a column of booster buttons once, then copies each controller's state onto its button
 * every frame. Build makes the images and labels and stores the ones that change in m_entries;
 * LateUpdate reads the state, count text and tappable flag that the controllers keep. A tap goes
 * the other way, straight to the controller's Use. CentreOf works out positions from the same
 * constants as Build, so the two must change together.
 */
#include "match/BoosterButtonsView.h"

#include "data/Booster.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/BoosterController.h"
#include "match/UndoController.h"
#include "services/ServiceUi.h"

namespace Korvane::Core {

using engine::Color;
using engine::Vec2;

namespace {
constexpr float SIZE = 88.0f;
constexpr float GAP = 16.0f;
constexpr float MARGIN = 24.0f;
// Under the player's bar, which holds the top left corner.
constexpr float TOP = 150.0f;
constexpr Color LOCKED(0.45f, 0.45f, 0.45f, 0.6f);
} // namespace

BoosterButtonsView* BoosterButtonsView::Build(const std::vector<BoosterController*>& boosters, UndoController* undo) {
    engine::ui::Canvas* canvas = ServiceUi::MakeCanvas("BoosterButtons", 10);
    auto* view = canvas->gameObject().AddComponent<BoosterButtonsView>();
    view->m_canvas = canvas;
    view->m_undo = undo;
    auto& texts = engine::ui::Localization::Current();
    float y = -TOP;
    for (BoosterController* booster : boosters) {
        // A null booster takes no row, so an entry's index is also its row, which CentreOf relies
        // on.
        if (!booster) continue;
        Entry entry;
        entry.booster = booster;
        engine::ui::Image* border = ServiceUi::MakeImage(booster->gameObject().name(), *canvas, Vec2(0.0f, 1.0f),
                                                         Vec2(MARGIN, y), Vec2(SIZE), ServiceUi::BORDER, "UI/Rounded");
        // With the pivot in the top left corner, MARGIN and y place that corner. The first
        // button's top is at -150 and the next one's at -254, a step of SIZE plus GAP.
        border->rectTransform().pivot = Vec2(0.0f, 1.0f);
        // Four units smaller than the border, which leaves a rim of two on each side.
        entry.face = ServiceUi::MakeImage("Face", *border, Vec2(0.5f), Vec2(0.0f), Vec2(SIZE - 4.0f), ServiceUi::PANEL,
                                          "UI/Rounded");
        Booster* item = booster->GetBooster();
        // The controller finds its item in Awake. Without an item, the label falls back to the
        // plain boosterName.
        const std::string name = item ? texts.Get(item->Name()) : booster->boosterName;
        auto* label = ServiceUi::MakeLabel("Name", *entry.face, name, 18.0f, true, ServiceUi::BODY_TEXT);
        label->rectTransform().Stretch(6.0f, 30.0f, 6.0f, 8.0f);
        engine::ui::Image* badge = ServiceUi::MakeImage("Badge", *entry.face, Vec2(1.0f, 0.0f), Vec2(-4.0f, 4.0f),
                                                        Vec2(40.0f, 26.0f), ServiceUi::PRIMARY, "UI/Rounded");
        badge->rectTransform().pivot = Vec2(1.0f, 0.0f);
        entry.count = ServiceUi::MakeLabel("Count", *badge, "", 18.0f, true, ServiceUi::PRIMARY_TEXT);
        entry.button = border->gameObject().AddComponent<engine::ui::Button>();
        entry.button->targetGraphic = entry.face;
        // The listener keeps a Ref and resolves it at the tap, so a button that outlasts its
        // booster does nothing.
        const engine::Ref<BoosterController> target(booster);
        entry.button->onClick.AddListener([target] {
            if (BoosterController* b = target.Get()) b->Use();
        });
        // The countdown exists only when the undo is among the boosters; LateUpdate checks for it.
        if (booster == undo) {
            view->m_undoCountdown =
                ServiceUi::MakeImage("UndoCountdown", *canvas, Vec2(0.0f, 1.0f), Vec2(MARGIN + SIZE + 8.0f, y),
                                     Vec2(12.0f, SIZE), ServiceUi::POSITIVE, "UI/White");
            view->m_undoCountdown->rectTransform().pivot = Vec2(0.0f, 1.0f);
            view->m_undoCountdown->type = engine::ui::Image::Type::Filled;
            // Hidden until LateUpdate finds the undo's offer showing.
            view->m_undoCountdown->gameObject().SetActive(false);
        }
        view->m_entries.push_back(entry);
        y -= SIZE + GAP;
    }
    return view;
}

// Turns offsets from the top left corner into offsets from the centre, with 640 and 360 as half
// the canvas size. The first button comes out at (-572, 166), the second at (-572, 62).
Vec2 BoosterButtonsView::CentreOf(const BoosterController* booster) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].booster.Get() == booster)
            return Vec2(MARGIN + SIZE * 0.5f - 640.0f,
                        360.0f - TOP - SIZE * 0.5f - static_cast<float>(i) * (SIZE + GAP));
    return Vec2(0.0f);
}

void BoosterButtonsView::LateUpdate() {
    for (Entry& entry : m_entries) {
        BoosterController* booster = entry.booster.Get();
        if (!booster) continue;
        // The lock is tested before the other states: it blanks the count and sets the face colour
        // whatever tappable says.
        const bool locked = booster->State() == BoosterController::UseState::Locked;
        entry.count->text = locked ? "" : booster->countText;
        entry.button->interactable = booster->tappable;
        if (locked)
            entry.face->color = LOCKED;
        else if (booster->State() == BoosterController::UseState::InUse)
            entry.face->color = ServiceUi::POSITIVE;
        else
            entry.face->color = booster->tappable ? ServiceUi::PANEL : DIMMED;
    }
    if (UndoController* undo = m_undo.Get(); undo && m_undoCountdown) {
        m_undoCountdown->gameObject().SetActive(undo->OfferShowing());
        // The bar drains as the timeout fills: a boostTimeoutFill of 0.25 leaves it three quarters
        // full.
        m_undoCountdown->fillAmount = 1.0f - undo->boostTimeoutFill;
    }
}

} // namespace Korvane::Core
