#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}
namespace Korvane::UI {
class MainMenu;
}

namespace Korvane::UI::Casino {

class CasinoEntry;
class LevelUI;

// The casino list: one card per casino of the catalogue; a card's tap opens its levels.
class CasinoUI final : public engine::Behaviour {
public:
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<LevelUI> levelUI;
    std::string casinoPrefab;
    engine::Ref<engine::Transform> createPoint;
    std::vector<engine::Ref<CasinoEntry>> Entries;

    void GenerateEntries();
    void SelectCasino(CasinoEntry* entry);
    void OpenLevel(const std::string& casinoID, int level);
    void DestroyEntries();

    void Start() override;
    void OnEnable() override;
};

} // namespace Korvane::UI::Casino
