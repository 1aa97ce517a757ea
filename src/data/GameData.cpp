#include "data/GameData.h"

#include "data/DataEnvironment.h"
#include "engine/core/Log.h"

#include <filesystem>

namespace Korvane::Core {

std::unique_ptr<GameData> GameData::s_instance;

GameData::GameData(engine::DataTableStore* store) : m_data(store) {
    if (!m_data) {
        engine::Log::Error("[GameData] created without a store");
        return;
    }
    m_filename = m_data->fileName();
    m_dataPath = m_data->DataPath();
    std::error_code ec;
    const auto& env = DataEnvironment::Get();
    if (!std::filesystem::exists(m_dataPath, ec) || env.Online() || env.JustUpdated()) ResetData(m_filename);
}

GameData& GameData::Instance() {
    if (!s_instance) s_instance = std::make_unique<GameData>(DataEnvironment::Get().GameStore());
    return *s_instance;
}

void GameData::ResetData(const std::string& filename) {
    if (!m_data) return;
    ShippedTables::CopyTo(filename, m_dataPath);
    m_data->Load();
}

engine::Routine GameData::Load(std::function<void()> onLoad) {
    GameData& self = Instance();
    if (!self.m_data) co_return;
    auto handle = std::make_shared<engine::Event<>::Handle>();
    engine::DataTableStore* store = self.m_data;
    *handle = store->loaded.Add([store, handle, onLoad] {
        store->loaded.Remove(*handle);
        if (onLoad) onLoad();
    });
    co_await store->LoadAsync();
}

bool GameData::Save() {
    GameData& self = Instance();
    return self.m_data && self.m_data->Save();
}

void GameData::LogSetOrAdd(const char* who, engine::DataTableStore* store, std::string_view table,
                           std::string_view entry, std::string_view column) {
    const bool exists = store && store->Find(table, entry, column);
    engine::Log::Info(std::string("[") + who + "] " + (exists ? "Setting data" : "Adding data") + " " +
                      std::string(table) + "/" + std::string(entry) + "/" + std::string(column));
}

} // namespace Korvane::Core
