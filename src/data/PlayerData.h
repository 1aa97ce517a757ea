#pragma once

#include "data/TableStoreWrapper.h"
#include "engine/core/Event.h"

namespace Korvane::Core {

// The player-data store: owned cues, cards, statistics and timers. Its working copy is never
// replaced once it exists (only an explicit profile reset does that).
class PlayerData : public TableStoreWrapper<PlayerData> {
public:
    static constexpr const char* kClassName = "PlayerData";

    PlayerData(engine::DataTableStore* playerData, engine::DataTableStore* gameData);

    static PlayerData& Instance();
    static PlayerData* instance() { return s_instance.get(); }
    static void DestroyInstance() { s_instance.reset(); }

    // The id of the equipped cue ("" when none is marked).
    std::string EquippedCue;
    static engine::Event<const std::string&> OnCueChange;

    static engine::Routine Load(engine::DataTableStore* playerData, engine::DataTableStore* gameData,
                                std::function<void()> onLoad);

private:
    void SelectEquippedCue();

    engine::DataTableStore* m_gameData = nullptr;
    static std::unique_ptr<PlayerData> s_instance;
};

} // namespace Korvane::Core
