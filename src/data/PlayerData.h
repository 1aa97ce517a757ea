#pragma once

#include "data/GameData.h"
#include "engine/core/Event.h"

namespace Korvane::Core {

// The player-data store: owned cues, cards, statistics and timers. Its working copy is never
// replaced once it exists (only an explicit profile reset does that).
class PlayerData {
public:
    PlayerData(engine::DataTableStore* playerData, engine::DataTableStore* gameData);

    static PlayerData& Instance();
    static PlayerData* instance() { return s_instance.get(); }
    static void DestroyInstance() { s_instance.reset(); }

    engine::DataTableStore* Data() const { return m_data; }
    const std::string& Filename() const { return m_filename; }
    void Filename(std::string name) { m_filename = std::move(name); }
    const std::string& DataPath() const { return m_dataPath; }
    void DataPath(std::string path) { m_dataPath = std::move(path); }

    // The id of the equipped cue ("" when none is marked).
    std::string EquippedCue;
    static engine::Event<const std::string&> OnCueChange;

    static engine::Routine Load(engine::DataTableStore* playerData, engine::DataTableStore* gameData,
                                std::function<void()> onLoad);
    static bool Save();
    void ResetData(const std::string& filename);

    template <engine::CellType T>
    static T GetData(engine::DataTableStore* store, std::string_view table, std::string_view entry,
                     std::string_view column, bool addIfDontExist) {
        return TabulaExtension::Get<T>(store, table, entry, column, addIfDontExist);
    }
    template <engine::CellType T>
    static T GetData(engine::DataTableStore* store, std::string_view table, std::string_view entry,
                     std::string_view column, T defaultValue, bool addIfDontExist) {
        return TabulaExtension::Get<T>(store, table, entry, column, std::move(defaultValue), addIfDontExist);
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
        GameData::LogSetOrAdd("PlayerData", store, table, entry, column);
        return TabulaExtension::Set<T>(store, table, entry, column, std::move(value), save);
    }
    template <engine::CellType T>
    static bool SetData(std::string_view table, std::string_view entry, std::string_view column, T value, bool save) {
        return SetData<T>(Instance().m_data, table, entry, column, std::move(value), save);
    }

private:
    void SelectEquippedCue();

    engine::DataTableStore* m_data = nullptr;
    engine::DataTableStore* m_gameData = nullptr;
    std::string m_filename;
    std::string m_dataPath;
    static std::unique_ptr<PlayerData> s_instance;
};

} // namespace Korvane::Core
