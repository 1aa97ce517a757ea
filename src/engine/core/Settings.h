#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Settings of this installation that are no player preference: endpoints, keys, switches.
// They are "key = value" lines in "settings.ini" in the data folder ('#' or ';' starts a comment);
// an environment variable POOL_<KEY> (the key in upper case, e.g. POOL_PROFILE_KEY) wins over the
// file. Values may be secrets: this class never logs one.
class Settings {
public:
    static constexpr const char* kFileName = "settings.ini";

    // The settings of the running app, read from the current data folder (and read again
    // when the data folder changes).
    static Settings& Get();

    // The value, or nullopt when neither the environment nor the file sets it.
    std::optional<std::string> Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key).has_value(); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // A value that doesn't parse gives the default, with a log line naming the key.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    // true/false, 1/0, yes/no, on/off (any case).
    bool GetBool(std::string_view key, bool defaultValue) const;

    // Replaces every value with the file's; a missing file is an empty one. False (and a log
    // line) when the file exists but can't be read.
    bool Load(const std::string& path);
    // Sets a value in memory only, below the environment (tests, command line).
    void Set(std::string key, std::string value);
    void Clear();

    // "profile_key" -> "POOL_PROFILE_KEY".
    static std::string EnvironmentName(std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> m_values;
    std::string m_loadedFrom;
    bool m_loaded = false;
};

} // namespace engine
