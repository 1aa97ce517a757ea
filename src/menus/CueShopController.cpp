/*
 * Lays out the cue cards and scrolls the list to a chosen one. ShowTab stores the target index and
 * calls Reposition, which arranges the table; OnReposition then springs the content to that index,
 * or to the top for 0. Which cards are active has to be settled before the arrangement, as
 * ShowOwnedTab does with SetActiveOwned.
 */
#include "menus/CueShopController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ingame_ui/InGameGuiController.h"
#include "menus/CueInventoryCard.h"
#include "menus/PlaySounds.h"

namespace Korvane::UI::Inventory {

void CueShopController::Awake() {
    if (m_table) m_table->onReposition.Add([this] { OnReposition(); }, this);
}

void CueShopController::OnDestroy() {
    if (m_table) m_table->onReposition.RemoveOwner(this);
}

// Index 3 lies three times CARD_PITCH from the base, and the base differs between match and menu.
float CueShopController::SpringY(int cueIndex, bool inMatch) {
    return (inMatch ? MATCH_BASE_Y : MENU_BASE_Y) + static_cast<float>(cueIndex) * CARD_PITCH;
}

bool CueShopController::InMatch() {
    // CurrentOrNull allows for no running engine, which counts as not being in a match.
    const engine::Engine* running = engine::Engine::CurrentOrNull();
    return running && running->FindObjectOfType<InGameGuiController>() != nullptr;
}

void CueShopController::OnReposition() {
    m_repositioned = true;
    engine::ui::ScrollRect* scroll = m_scrollView.Get();
    if (!scroll || !scroll->content) return;
    engine::ui::RectTransform& content = *scroll->content;
    if (m_cueIndexToShow == 0) {
        // Back to the top; a spring to where it stands ends any spring under way.
        content.anchoredPosition = engine::Vec2(content.anchoredPosition.x, 0.0f);
        scroll->StopMovement();
        scroll->SpringTo(content.anchoredPosition, SPRING_STRENGTH);
        return;
    }
    scroll->SpringTo(engine::Vec2(content.anchoredPosition.x, SpringY(m_cueIndexToShow, InMatch())), SPRING_STRENGTH);
    // The target is used once; a later arrangement without a new target goes back to the top.
    m_cueIndexToShow = 0;
}

void CueShopController::Reposition() {
    // Cleared before Arrange, whose event may run OnReposition and set it again. A second run
    // would find the index already 0 and send the list to the top instead of the chosen card.
    m_repositioned = false;
    if (m_table) m_table->Arrange(engine::ui::RectTransform::Of(m_table->gameObject()));
    // An arrangement that moved nothing raises no event of its own.
    if (!m_repositioned) OnReposition();
}

void CueShopController::ShowTab(int tab, int onCueIndex) {
    // Must come before Reposition, which uses it up.
    m_cueIndexToShow = onCueIndex;
    Reposition();
    EnableButtons(tab);
    if (m_sounds) m_sounds->Play(0);
}

void CueShopController::ShowOwnedTab(int onCueIndex) {
    SetActiveOwned();
    ShowTab(Owned, onCueIndex);
}

void CueShopController::SetActiveOwned() {
    for (auto& card : m_cards) {
        if (!card) continue;
        engine::GameObject& object = card->gameObject();
        if (object.activeSelf() != card->owned()) object.SetActive(card->owned());
    }
}

// Like SetActiveOwned, this does not call Reposition; ShowTab does, so the cards are switched
// first.
void CueShopController::SetActiveAll() {
    for (auto& card : m_cards)
        if (card && !card->gameObject().activeSelf()) card->gameObject().SetActive(true);
}

void CueShopController::EnableButtons(int butIndex) {
    for (size_t i = 0; i < m_tabButtons.size(); ++i) {
        engine::ui::Button* button = m_tabButtons[i].Get();
        if (!button) continue;
        if (static_cast<int>(i) == butIndex && button->interactable)
            button->interactable = false;
        else if (!button->interactable)
            button->interactable = true;
    }
}

} // namespace Korvane::UI::Inventory
