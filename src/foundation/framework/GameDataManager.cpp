/*
 * Reads one JSON file per registered type and stores the resulting object under that type. Load
 * does its work once; PreLoad is the fallback that GetDataBase goes through when nothing has been
 * loaded yet.
 */
#include "foundation/framework/GameDataManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/framework/DebugU.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Plimber {

void AbsGameData::OnLoaded() {
    if (DebugU::enabled()) engine::Log::Info(std::string("[GameDataManager<") + ClassName() + ">] OnLoaded();");
}

namespace Game {

void GameDataManager::Load() {
    auto& self = instance();
    if (self.m_initialized) return;
    // Set before the work starts, so an OnLoaded that asks for data sees what is stored so far
    // instead of starting a second load.
    self.m_initialized = true;
    const auto start = std::chrono::steady_clock::now();
    if (DebugU::enabled()) engine::Log::Info("[GameDataManager] loading data...");
    const std::string folder = engine::ApplicationInfo::Get().assetsPath + "/" + RESOURCE_PATH;
    for (const auto& t : self.m_types) {
        // The object is made before its file is opened because its ClassName supplies the file
        // name.
        auto asset = t.make();
        const std::string path = folder + "/" + asset->ClassName() + ".json";
        std::ifstream in(path);
        // A missing file leaves the type without an entry, and GetDataBase then throws for it.
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        asset->FromJson(text.str());
        if (self.m_data.count(t.type)) {
            engine::Log::Error(std::string("[GameDataManager] a second asset of ") + asset->ClassName() +
                               " is skipped");
            continue;
        }
        // The reference is taken before the move, which empties the asset pointer; the object
        // itself stays where it is.
        AbsGameData& kept = *asset;
        self.m_data.emplace(t.type, std::move(asset));
        kept.OnLoaded();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (DebugU::enabled())
        engine::Log::Info("[GameDataManager] loading data finished, took " + std::to_string(ms) + " ms;");
}

void GameDataManager::PreLoad() {
    if (instance().m_initialized) return;
    if (DebugU::enabled()) engine::Log::Warning("[GameDataManager] isn't initialized yet, a pre load is advised;");
    Load();
}

std::string GameDataManager::MissingMessage(const char* typeName) {
    return std::string("[GameDataManager] GameDataManager: data base of the given type[") + typeName + "] don't exist;";
}

} // namespace Game
} // namespace Plimber
