/*
 * Builds the casino cards from the game database and passes a chosen casino on to the level view.
 * GenerateEntries makes the cards and sets them up, OnEnable sets them up again from the records
 * they hold, and both SelectCasino and OpenLevel store the choice in MainMenu::CasinoSelected
 * before calling ShowCasino.
 */
#include "menus/CasinoUI.h"

#include "boot/Consts.h"
#include "data/CasinoData.h"
#include "data/GameDataBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "menus/CasinoEntry.h"
#include "menus/LevelUI.h"
#include "menus/MainMenu.h"

namespace Korvane::UI::Casino {

void CasinoUI::Start() {
    if (Entries.empty()) GenerateEntries();
}

void CasinoUI::OnEnable() {
    // Progress made since the list was built shows on its cards.
    for (auto& entry : Entries)
        if (entry) entry->Setup(entry->CasinoData);
}

// Appends without looking at what Entries holds, so a rebuild needs DestroyEntries first; Start
// checks for an empty list itself.
void CasinoUI::GenerateEntries() {
    if (!Consts::gameDB) return;
    engine::Transform* parent = createPoint ? createPoint.Get() : &transform();
    for (const auto& casino : Consts::gameDB->Casinos()) {
        engine::GameObject* made = engine::Templates::Get().Instantiate(casinoPrefab, parent);
        auto* entry = made ? made->GetComponent<CasinoEntry>() : nullptr;
        if (!entry) {
            engine::Log::Error("[CasinoUI] the casino template " + casinoPrefab + " makes no casino card");
            continue;
        }
        made->SetActive(true);
        Entries.emplace_back(entry);
        entry->Setup(casino);
    }
}

void CasinoUI::SelectCasino(CasinoEntry* entry) {
    if (!entry || !entry->CasinoData) return;
    MainMenu::CasinoSelected = entry->CasinoData;
    // The -1 stands where OpenLevel passes a level number: no level was picked here.
    if (levelUI) levelUI->ShowCasino(entry->CasinoData, -1);
}

void CasinoUI::OpenLevel(const std::string& casinoID, int level) {
    engine::Log::Info(casinoID + " open " + std::to_string(level));
    if (!Consts::gameDB) return;
    for (const auto& casino : Consts::gameDB->Casinos())
        if (casino && casino->ID() == casinoID) {
            MainMenu::CasinoSelected = casino;
            if (levelUI) levelUI->ShowCasino(casino, level);
        }
}

void CasinoUI::DestroyEntries() {
    for (auto& entry : Entries)
        if (entry) engine::Destroy(entry.Get());
    // Emptied so that OnEnable and a later GenerateEntries start from no cards.
    Entries.clear();
}

} // namespace Korvane::UI::Casino
