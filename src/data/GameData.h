#pragma once

#include "data/TabulaExtension.h"
#include "engine/core/Routine.h"
#include "engine/storage/DataTableStore.h"

#include <functional>
#include <memory>
#include <string>

namespace Korvane::Core {

// The game-data store: tunable configuration, rebuilt from the shipped copy when there is no
// working copy, when online (the remote overrides are merged on top afterwards) and after an update.
class GameData {
public:
    explicit GameData(engine::DataTableStore* store);

    static GameData& Instance();
    static GameData* instance() { return s_instance.get(); }
    // Forgets the wrapper (tests; the game keeps it for the whole run).
    static void DestroyInstance() { s_instance.reset(); }

    engine::DataTableStore* Data() const { return m_data; }
    const std::string& Filename() const { return m_filename; }
    void Filename(std::string name) { m_filename = std::move(name); }
    const std::string& DataPath() const { return m_dataPath; }
    void DataPath(std::string path) { m_dataPath = std::move(path); }

    static engine::Routine Load(std::function<void()> onLoad);
    // Saves synchronously; the real outcome.
    static bool Save();
    void ResetData(const std::string& filename);

    template <engine::CellType T>
    static T GetData(engine::DataTableStore* store, std::string_view table, std::string_view entry,
                     std::string_view column, bool addIfDontExist) {
        return TabulaExtension::Get<T>(store, table, entry, column, addIfDontExist);
    }
    template <engine::CellType T>
    static T GetData(std::string_view table, std::string_view entry, std::string_view column, bool addIfDontExist) {
        return TabulaExtension::Get<T>(Instance().m_data, table, entry, column, addIfDontExist);
    }
    template <engine::CellType T>
    static T GetData(std::string_view table, std::string_view entry, std::string_view column, T defaultValue,
                     bool addIfDontExist) {
        return TabulaExtension::Get<T>(Instance().m_data, table, entry, column, std::move(defaultValue),
                                       addIfDontExist);
    }
    template <engine::CellType T>
    static bool SetData(engine::DataTableStore* store, std::string_view table, std::string_view entry,
                        std::string_view column, T value, bool save) {
        LogSetOrAdd("GameData", store, table, entry, column);
        return TabulaExtension::Set<T>(store, table, entry, column, std::move(value), save);
    }
    template <engine::CellType T>
    static bool SetData(std::string_view table, std::string_view entry, std::string_view column, T value, bool save) {
        return SetData<T>(Instance().m_data, table, entry, column, std::move(value), save);
    }

    static void LogSetOrAdd(const char* who, engine::DataTableStore* store, std::string_view table,
                            std::string_view entry, std::string_view column);

private:
    engine::DataTableStore* m_data = nullptr;
    std::string m_filename;
    std::string m_dataPath;
    static std::unique_ptr<GameData> s_instance;
};

} // namespace Korvane::Core
