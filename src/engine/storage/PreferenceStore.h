#pragma once

#include "engine/storage/SavePart.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class SaveFile;

// The key-value preference store: int, float and text values kept in a save file (the player's
// single save, or a file of its own). A write outside a game operation reaches the file at once in
// its own transaction; inside one it goes with the operation's other writes.
class PreferenceStore : public SavePart {
public:
    static constexpr const char* SCHEMA = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT "
                                          "NULL, ival INTEGER, fval REAL, tval TEXT);";

    PreferenceStore();
    ~PreferenceStore() override;
    // Opens a file of its own at `path`, with the save's rules: damage is set aside as a numbered
    // ".corrupt" copy, anything else keeps the file and the session writes nothing to it.
    bool Open(const std::string& path);
    // A store that lives in memory only (tests, or when the data folder can't be written).
    void OpenInMemory();
    // Keeps the values in that save (which reads them at once when loaded).
    void AttachTo(SaveFile& save);
    bool IsOpen() const { return m_save != nullptr || m_memoryOnly; }

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes are already durable; kept for callers that save explicitly. True when the store is
    // sound (inside an operation: the operation's commit tells).
    bool Save();

    // The store the game's code uses (bound at start-up; an in-memory one until then).
    static PreferenceStore& Current();
    static void Bind(PreferenceStore* store);

    bool ReadSaved(SqliteDatabase& db) override;
    bool HasChanges() const override { return m_clearAll || !m_changed.empty(); }
    bool WriteChanges(SqliteDatabase& db, std::string& error) override;
    void ChangesWritten() override;
    void MarkAllChanged() override;
    void TakeSnapshot() override;
    void RestoreSnapshot() override;
    void DropSnapshot() override;
    void SaveClosed() override { m_save = nullptr; }

private:
    using Value = std::variant<int, float, std::string>;
    struct Held {
        std::unordered_map<std::string, Value> values;
        std::set<std::string> changed;
        bool clearAll = false;
    };
    void Changed();

    std::unique_ptr<SaveFile> m_own;
    SaveFile* m_save = nullptr;
    bool m_memoryOnly = false;
    std::unordered_map<std::string, Value> m_values;
    std::set<std::string> m_changed;
    bool m_clearAll = false;
    std::unique_ptr<Held> m_snapshot;
};

} // namespace engine
