/*
 * Picks the cues to list, deals them into the card slots behind a brief loading display, and keeps
 * the comparison selection. Enabling starts ILoading, which calls Setup after one frame; Setup
 * takes its order from Listed and passes itself to each card. The cards call back into
 * OnComparePressed, which edits CompareSelected and then decides which slots stay visible.
 */
#include "menus/CueUIController.h"

#include "boot/Consts.h"
#include "data/CueData.h"
#include "data/GameDataBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "menus/CueUI.h"

#include <algorithm>
#include <cmath>

namespace Korvane::UI::Inventory {

// The returned pointers refer to cues owned by the database. An empty rarityFilter lets every
// rarity through, and without a database the list is empty.
std::vector<CueData*> CueUIController::Listed() const {
    std::vector<CueData*> list;
    if (!Consts::gameDB) return list;
    for (const auto& cue : Consts::gameDB->Cues) {
        if (!cue) continue;
        if (!rarityFilter.empty() && cue->Rarity != rarityFilter) continue;
        if (onlyOwned && !cue->IsUnlocked()) continue;
        list.push_back(cue.get());
    }
    // Unlocked cues come first, and the equipped one leads its group. The stable sort keeps
    // catalogue order otherwise: A locked, B unlocked, C unlocked and equipped become C, B, A.
    if (ownedFirst)
        std::stable_sort(list.begin(), list.end(), [](const CueData* a, const CueData* b) {
            const bool ua = a->IsUnlocked(), ub = b->IsUnlocked();
            if (ua != ub) return ua;
            return a->IsEquiped() && !b->IsEquiped();
        });
    return list;
}

void CueUIController::Setup() {
    const std::vector<CueData*> list = Listed();
    size_t next = 0;
    // A null slot uses up no cue. Slots past the end of the list receive null and hide themselves;
    // cues beyond the last slot are not shown.
    for (auto& slot : cuesDisplay) {
        if (!slot) continue;
        CueData* cue = next < list.size() ? list[next] : nullptr;
        ++next;
        const CueModel* model = cue && Consts::gameDB ? Consts::gameDB->GetCueModel(cue->ID) : nullptr;
        slot->Setup(this, cue, model, false);
    }
    if (ui3DMesh) ui3DMesh();
}

void CueUIController::OnEnable() {
    StartRoutine(ILoading());
}

void CueUIController::SetLoadingText(float percent) {
    if (!loadingText) return;
    loadingText->text = engine::ui::Localization::Current().Format(
        "GENERIC_LOADING", {std::to_string(static_cast<int>(std::lround(percent)))});
}

engine::Routine CueUIController::ILoading() {
    SetLoadingText(0.0f);
    if (loadingWarper) loadingWarper->SetActive(true);
    co_await engine::EndOfFrame{};
    // Switched on before Setup because a card's RefreshUI returns early while it is inactive in
    // the hierarchy.
    if (cueWarper) cueWarper->SetActive(true);
    Setup();
    float elapsed = 0.0f;
    while (elapsed < LOADING_SECONDS) {
        SetLoadingText(elapsed / LOADING_SECONDS * 100.0f);
        elapsed += engine::Time::Get().deltaTime;
        co_await engine::EndOfFrame{};
    }
    SetLoadingText(100.0f);
    co_await engine::EndOfFrame{};
    if (loadingWarper) loadingWarper->SetActive(false);
}

void CueUIController::OnComparePressed(CueUI* card) {
    // Below two entries a press adds the card; at two, it removes a card already listed and
    // ignores others. From A and B, pressing A leaves B, and all slots holding a cue show again.
    if (CompareSelected.size() < 2) {
        CompareSelected.push_back(card);
    } else {
        const auto found = std::find(CompareSelected.begin(), CompareSelected.end(), card);
        if (found != CompareSelected.end()) CompareSelected.erase(found);
    }
    const bool pair = CompareSelected.size() == 2;
    for (auto& slot : cuesDisplay) {
        if (!slot) continue;
        const bool selected =
            std::find(CompareSelected.begin(), CompareSelected.end(), slot.Get()) != CompareSelected.end();
        slot->gameObject().SetActive(slot->Data() && (!pair || selected));
    }
}

} // namespace Korvane::UI::Inventory
