/*
 * Runs a sideways card carousel that keeps a separate position, count and bet list for each of
 * three match types. Setup fills the counts and bets and makes the cards; what follows works on
 * the slot of the active type. Buttons and drags both end in UpdatePosition, which picks a first
 * card when none is chosen, sets the buttons and springs the scroll view. The release listener is
 * held while the object is enabled, once Setup has run.
 */
#include "data/MatchCardController.h"

#include "boot/Consts.h"
#include "data/Currency.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

// Maps a type to its place in the per-type arrays; anything but Classic and Multiplayer falls to
// slot 0, the career.
size_t MatchCardController::Slot(MatchType type) {
    switch (type) {
    case MatchType::Classic:
        return 1;
    case MatchType::Multiplayer:
        return 2;
    default:
        return 0;
    }
}

void MatchCardController::Setup(MatchType type) {
    // Stored before the early return, so a later call still switches the type; the grid shown
    // follows at the next OnEnable.
    m_active = type;
    if (m_initialized) return;
    const GameDataBase* db = Consts::gameDB;
    const GameDataBase::CardList none;
    // The order has to match Slot. Without a database an empty list stands in, which makes the
    // counts 0.
    const std::array<const GameDataBase::CardList*, TYPES> lists = {db ? &db->m_carreerMatchData : &none,
                                                                    db ? &db->m_singlePlayerMatchData : &none,
                                                                    db ? &db->m_multiplayerMatchData : &none};
    for (size_t t = 0; t < TYPES; ++t) {
        m_bets[t].clear();
        m_elementsCount[t] = static_cast<int>(lists[t]->size());
        engine::ui::LayoutGroup* grid = m_grid[t].Get();
        for (size_t j = 0; j < lists[t]->size(); ++j) {
            const MatchCardData& card = *(*lists[t])[j];
            // Recorded before the grid and template checks, so CheckBestRoom has the bets even
            // when no card object is made.
            m_bets[t].push_back(card.details().Cost());
            if (!grid || m_cardPrefab.empty()) continue;
            engine::GameObject* made = engine::Templates::Get().Instantiate(m_cardPrefab, &grid->transform());
            if (!made) continue;
            if (cardSetup) cardSetup(*made, card, t == 0 ? static_cast<int>(j) : -1);
            made->transform().SetLocalPosition(engine::Vec3(0.0f));
            made->transform().SetLocalScale(engine::Vec3(1.0f));
            made->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        }
        if (grid)
            if (auto* rect = grid->gameObject().GetComponent<engine::ui::RectTransform>()) grid->Arrange(*rect);
    }
    ShowActiveGrid();
    UpdatePosition();
    m_initialized = true;
    // OnEnable does nothing until m_initialized is set, so an object that is already enabled has
    // to start listening here.
    if (isActiveAndEnabled()) ListenForRelease();
}

void MatchCardController::UpdatePosition() {
    // An index of -1 means no card was chosen yet for this type; a chosen one is kept when the
    // type comes back.
    if (ActiveIndex() == -1) CheckBestRoom();
    const int index = ActiveIndex();
    const int count = m_elementsCount[Slot(m_active)];
    if (m_prevButton) m_prevButton->interactable = index != 0;
    if (m_nextButton) m_nextButton->interactable = index < count - 1;
    // The content moves left as the index grows: card 2 with a width of 300 springs to -600.
    if (m_scrollView)
        m_scrollView->SpringTo(engine::Vec2(-static_cast<float>(index * m_cardWidth), 0.0f), SPRING_STRENGTH);
}

void MatchCardController::NextCard() {
    if (ActiveIndex() < m_elementsCount[Slot(m_active)] - 1) {
        ++ActiveIndex();
        UpdatePosition();
    }
}

void MatchCardController::PreviousCard() {
    if (ActiveIndex() > 0) {
        --ActiveIndex();
        UpdatePosition();
    }
}

void MatchCardController::OnRelease() {
    const int count = m_elementsCount[Slot(m_active)];
    float x = 0.0f;
    if (m_scrollView && m_scrollView->content) x = m_scrollView->content->anchoredPosition.x;
    // No cards or no width: nothing to divide by, the first card.
    float position = 0.0f;
    // The sign is turned back because the content moves left. At x -460 with a width of 300 the
    // position is 1.53, which rounds to card 2; a drag past either end is clamped to the first or
    // last card.
    if (m_cardWidth != 0 && count > 0)
        position = engine::Mathf::Clamp(-x / static_cast<float>(m_cardWidth), 0.0f, static_cast<float>(count - 1));
    ActiveIndex() = engine::Mathf::RoundToInt(std::abs(position));
    UpdatePosition();
}

// Picks the starting card: by completed levels for the career, by wins and gold for the other
// types.
void MatchCardController::CheckBestRoom() {
    const size_t t = Slot(m_active);
    const Profile* profile = Profile::current();
    const int wins = !profile                             ? 0
                     : m_active == MatchType::Multiplayer ? profile->onlineMatchesWon()
                                                          : profile->offlineMathesWon();
    // Without a win the first card is taken, however much gold the player has.
    if (wins <= 0 && m_active != MatchType::Career) {
        m_index[t] = 0;
        return;
    }
    const int count = m_elementsCount[t];
    if (count <= 0) return;
    if (m_active == MatchType::Career) {
        const int completed = profile ? profile->careerLevelsComplete() : 0;
        // Three completed levels of ten give index 3, the fourth card; ten completed stay on the
        // last, index 9.
        m_index[t] = completed > 0 ? std::min(completed, count - 1) : 0;
        return;
    }
    const int gold = profile ? profile->GetCurrency(::Currency::Gold) : 0;
    int index = 0;
    for (size_t j = 0; j < m_bets[t].size(); ++j) {
        // Stops at the first bet that isn't below the gold, so it relies on bets rising in list
        // order. With 500 gold and bets of 100, 250 and 500 it keeps index 1; if even the first
        // bet is too high it stays at 0.
        if (m_bets[t][j] >= gold) break;
        index = static_cast<int>(j);
    }
    m_index[t] = index;
}

void MatchCardController::ShowActiveGrid() {
    for (size_t t = 0; t < TYPES; ++t)
        if (m_grid[t]) m_grid[t]->gameObject().SetActive(t == Slot(m_active));
}

void MatchCardController::OnEnable() {
    if (!m_initialized) return;
    ShowActiveGrid();
    ListenForRelease();
}

void MatchCardController::ListenForRelease() {
    if (!m_scrollView) return;
    // Removing first keeps a single listener when this runs more than once.
    m_scrollView->onStoppedMoving.RemoveOwner(this);
    m_scrollView->onStoppedMoving.AddListener([this] { OnRelease(); }, this);
}

void MatchCardController::OnDisable() {
    // The listener captures this object, so it is dropped here and added again by OnEnable.
    if (m_scrollView) m_scrollView->onStoppedMoving.RemoveOwner(this);
    for (auto& grid : m_grid)
        if (grid) grid->gameObject().SetActive(false);
}
