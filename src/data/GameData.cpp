/*
 * Wraps the game-data store in one instance, which decides at creation whether the working copy is
 * rebuilt before Load runs on it.
 */
#include "data/GameData.h"

#include "data/DataEnvironment.h"

#include <filesystem>

namespace Korvane::Core {

std::unique_ptr<GameData> GameData::s_instance;

GameData::GameData(engine::DataTableStore* store) {
    if (!store) {
        engine::Log::Error("[GameData] created without a store");
        return;
    }
    Bind(store);
    // A damaged working copy with no good copy left plays on from the shipped one, this session.
    store->SetShippedCopy(ShippedTables::PathOf(m_filename));
    // With an error code, exists reports a failed check as false instead of throwing, so that case
    // also leads to a reset.
    std::error_code ec;
    const auto& env = DataEnvironment::Get();
    if (!std::filesystem::exists(m_dataPath, ec) || env.Online() || env.JustUpdated()) ResetData(m_filename);
}

GameData& GameData::Instance() {
    // The store is picked up only at creation, so DataEnvironment must hold it before the first
    // call.
    if (!s_instance) s_instance = std::make_unique<GameData>(DataEnvironment::Get().GameStore());
    return *s_instance;
}

engine::Routine GameData::Load(std::function<void()> onLoad) {
    GameData& self = Instance();
    if (!self.m_data) co_return;
    engine::Routine load = LoadStore(self.m_data, std::move(onLoad));
    co_await load;
}

} // namespace Korvane::Core
