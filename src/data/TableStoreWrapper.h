#pragma once

#include "data/DataEnvironment.h"
#include "data/TabulaExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/storage/DataTableStore.h"

#include <functional>
#include <memory>
#include <string>

namespace Korvane::Core {

// What the game-data and player-data wrappers share: the store, its file name and working copy,
// and the typed access forms on the wrapper's own store (W::Instance()).
template <class W> class TableStoreWrapper {
public:
    engine::DataTableStore* Data() const { return m_data; }
    const std::string& Filename() const { return m_filename; }
    void Filename(std::string name) { m_filename = std::move(name); }
    const std::string& DataPath() const { return m_dataPath; }
    void DataPath(std::string path) { m_dataPath = std::move(path); }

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
        return TabulaExtension::Get<T>(W::Instance().m_data, table, entry, column, addIfDontExist);
    }
    template <engine::CellType T>
    static T GetData(std::string_view table, std::string_view entry, std::string_view column, T defaultValue,
                     bool addIfDontExist) {
        return TabulaExtension::Get<T>(W::Instance().m_data, table, entry, column, std::move(defaultValue),
                                       addIfDontExist);
    }
    template <engine::CellType T>
    static bool SetData(engine::DataTableStore* store, std::string_view table, std::string_view entry,
                        std::string_view column, T value, bool save) {
        const bool exists = store && store->Get<T>(table, entry, column, false).has_value();
        engine::Log::Info(std::string("[") + W::kClassName + "] " + (exists ? "Setting data " : "Adding data ") +
                          std::string(table) + "/" + std::string(entry) + "/" + std::string(column));
        return TabulaExtension::Set<T>(store, table, entry, column, std::move(value), save);
    }
    template <engine::CellType T>
    static bool SetData(std::string_view table, std::string_view entry, std::string_view column, T value, bool save) {
        return SetData<T>(W::Instance().m_data, table, entry, column, std::move(value), save);
    }
    // Saves the wrapper's store synchronously; the real outcome.
    static bool Save() {
        auto* store = W::Instance().m_data;
        return store && store->Save();
    }

    // Replaces the working copy with the shipped copy (kept as it is when that can't be read), then loads it.
    // A store kept in the player's save takes the shipped rows and saves them with the operation that is open.
    void ResetData(const std::string& filename) {
        if (!m_data) return;
        if (m_data->attached()) {
            if (m_data->LoadFrom(ShippedTables::PathOf(filename)))
                m_data->Save();
            else
                engine::Log::Error(std::string("[") + W::kClassName + "] the shipped copy of " + filename +
                                   " can't be read; the saved tables stay");
            return;
        }
        // A save still queued would write the old progress over the fresh copy.
        m_data->WaitForSaves();
        ShippedTables::CopyTo(filename, m_dataPath);
        m_data->Load();
    }

protected:
    void Bind(engine::DataTableStore* store) {
        m_data = store;
        m_filename = store->fileName();
        m_dataPath = store->DataPath();
    }
    // Runs the store's asynchronous load; onLoad runs once, when its loaded event is raised.
    static engine::Routine LoadStore(engine::DataTableStore* store, std::function<void()> onLoad) {
        auto handle = std::make_shared<typename engine::Event<>::Handle>();
        *handle = store->loaded.Add([store, handle, onLoad] {
            store->loaded.Remove(*handle);
            if (onLoad) onLoad();
        });
        engine::Routine load = store->LoadAsync();
        co_await load;
    }

    engine::DataTableStore* m_data = nullptr;
    std::string m_filename;
    std::string m_dataPath;
};

} // namespace Korvane::Core
