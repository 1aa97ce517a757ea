#pragma once

#include "engine/storage/SqliteDatabase.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// The key-value preference store: int, float and text values in one SQLite file.
// Every write goes straight to the file in its own transaction, so a crash never loses
// or half-writes a value.
class PreferenceStore {
public:
    PreferenceStore() = default;
    // Opens `path`; a file that is not a readable store is moved aside to "<path>.corrupt"
    // (kept for inspection) and a fresh store is started.
    bool Open(const std::string& path);
    // A store that lives in memory only (tests, or when the data folder can't be written).
    void OpenInMemory();
    bool IsOpen() const { return m_db.IsOpen(); }

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes are already durable; kept for callers that save explicitly. True when the store is sound.
    bool Save();

    // The store the game's code uses (bound at start-up; an in-memory one until then).
    static PreferenceStore& Current();
    static void Bind(PreferenceStore* store);

private:
    using Value = std::variant<int, float, std::string>;
    void Write(std::string_view key, const Value& value);
    bool LoadAll();

    SqliteDatabase m_db;
    std::unordered_map<std::string, Value> m_values;
    bool m_healthy = true;
};

} // namespace engine
