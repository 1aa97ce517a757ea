#include "data/PlayerData.h"

#include "data/DataEnvironment.h"
#include "data/PlayerData_KEYS.h"
#include "engine/core/Log.h"

#include <filesystem>

namespace Korvane::Core {

std::unique_ptr<PlayerData> PlayerData::s_instance;
engine::Event<const std::string&> PlayerData::OnCueChange;

PlayerData::PlayerData(engine::DataTableStore* playerData, engine::DataTableStore* gameData) : m_gameData(gameData) {
    if (!playerData) {
        engine::Log::Error("[PlayerData] Data is null, trying to get Consts PlayerData");
        playerData = DataEnvironment::Get().PlayerStore();
        if (!playerData) {
            engine::Log::Error("[PlayerData] All datas are null, stoping creation");
            return;
        }
    }
    Bind(playerData);
    std::error_code ec;
    // Kept in the player's save, the tables were read with it; a working copy of its own may be
    // missing with its last good copy still there, which the load brings back.
    const bool haveSave = m_data->attached() ? m_data->hadSavedTables()
                                             : std::filesystem::exists(m_dataPath, ec) ||
                                                   std::filesystem::exists(m_dataPath + ".bak", ec);
    engine::Log::Info(std::string("[PlayerData] Already have save ? ") + (haveSave ? "True" : "False"));
    if (!haveSave) {
        ResetData(m_filename);
    } else if (!m_data->Load()) {
        const engine::StorageFault fault = m_data->lastLoadFault();
        if (fault == engine::StorageFault::Damage || fault == engine::StorageFault::Missing) {
            // The damaged file was kept aside by the store; play on from the shipped rows.
            engine::Log::Error("[PlayerData] the saved player data can't be read; starting from the shipped copy");
            ResetData(m_filename);
        } else {
            // Not damage (a lock, a permission): the file stays, and so do the shipped rows in memory only.
            engine::Log::Error("[PlayerData] the saved player data can't be read now; playing on without saving it");
            m_data->LoadFrom(ShippedTables::PathOf(m_filename));
        }
    }
    SelectEquippedCue();
}

PlayerData& PlayerData::Instance() {
    if (!s_instance) {
        const auto& env = DataEnvironment::Get();
        s_instance = std::make_unique<PlayerData>(env.PlayerStore(), env.GameStore());
    }
    return *s_instance;
}

void PlayerData::SelectEquippedCue() {
    EquippedCue.clear();
    const engine::DataTable* cues = m_data ? m_data->Table(PlayerData_KEYS::cues::TableName) : nullptr;
    if (!cues) return;
    for (const auto& e : cues->entries()) {
        const engine::CellValue* v = e.Find(PlayerData_KEYS::cues::Default::equipped);
        if (v && std::holds_alternative<bool>(*v) && std::get<bool>(*v)) {
            EquippedCue = e.id();
            return;
        }
    }
}

engine::Routine PlayerData::Load(engine::DataTableStore* playerData, engine::DataTableStore* gameData,
                                 std::function<void()> onLoad) {
    engine::Log::Info("[PlayerData] Init Player Data");
    if (!s_instance) {
        if (!playerData) playerData = DataEnvironment::Get().PlayerStore();
        s_instance = std::make_unique<PlayerData>(playerData, gameData);
    }
    PlayerData& self = *s_instance;
    if (!self.m_data) {
        engine::Log::Error("[PlayerData] Init Fail");
        co_return;
    }
    engine::Log::Info("[PlayerData] Init Done");
    engine::Routine load = LoadStore(self.m_data, std::move(onLoad));
    co_await load;
}

} // namespace Korvane::Core
