#pragma once

#include "data/TableStoreWrapper.h"
#include "engine/core/Event.h"

#include <vector>

class CueData;
enum class Currency : int;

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

    // The cue state of the player table "cues" (PlayerDataCues.cpp).
    bool HavePurchaseCue(const std::string& id);
    int32_t GetLevel(const std::string& id);
    bool SetLevel(const std::string& id, int32_t value);
    int32_t GetCards(const std::string& id);
    void Equip(const CueData& cue, bool save);
    // Writes and saves the cue first and charges only then: a failed write charges nothing.
    bool PurchaseCue(const std::string& id, int32_t chipsCost, ::Currency currency, int32_t level, bool equip);
    bool PurchaseCue(const std::string& id, int32_t cueCost);
    bool ChangeCardCueValue(const std::string& id, int32_t quantity, bool set);
    bool ChangeCardBoosterValue(const std::string& id, int32_t quantity, bool set);
    // Every row of the player table "cues", owned or not; Index is the row position from 0.
    std::vector<CueData> PurchasedCues(engine::DataTableStore* gameData);
    // After the tables were replaced (a profile reset).
    void ReselectEquippedCue() { SelectEquippedCue(); }

    static engine::Routine Load(engine::DataTableStore* playerData, engine::DataTableStore* gameData,
                                std::function<void()> onLoad);

private:
    void SelectEquippedCue();

    engine::DataTableStore* m_gameData = nullptr;
    static std::unique_ptr<PlayerData> s_instance;
};

} // namespace Korvane::Core
