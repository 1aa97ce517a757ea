/*
 * Reads key = value lines from a file under the data path into a map of strings and converts them
 * to a type only when asked. Get hands out one shared instance and reloads it when the data path
 * changes. The typed getters go through Find, where an environment variable beats the stored
 * value. A missing key gives the caller's default silently, while a malformed one also logs a
 * warning that names the key but not its value.
 */
#include "engine/core/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

Settings& Settings::Get() {
    static Settings settings;
    // Compared in place: screens read a setting every frame, and a frame must not allocate.
    const std::string& dir = ApplicationInfo::Get().dataPath;
    const std::string_view from = settings.m_loadedFrom, file = kFileName;
    // The length test comes first, which keeps the index dir.size() in range for the slash test
    // after it.
    const bool same = from.size() == dir.size() + 1 + file.size() && from.starts_with(dir) && from[dir.size()] == '/' &&
                      from.ends_with(file);
    if (!settings.m_loaded || !same) settings.Load(dir + "/" + kFileName);
    return settings;
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "POOL_";
    // A key such as audio.volume becomes POOL_AUDIO_VOLUME. Keys that differ only in case or
    // punctuation share one variable.
    for (char c : key)
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_');
    return name;
}

std::optional<std::string> Settings::Find(std::string_view key) const {
    if (key.empty()) return std::nullopt;
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    auto v = Find(key);
    return v ? *v : std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    auto v = Find(key);
    if (!v) return defaultValue;
    const std::string_view t = Trim(*v);
    int out = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text must be consumed: 12abc parses as 12 but stops at the a, so it is refused. A
    // number too large for int fails through ec.
    if (ec == std::errc() && p == t.data() + t.size() && !t.empty()) return out;
    Log::Warning("[Settings] '" + std::string(key) + "' is not a whole number; using the default");
    return defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    auto v = Find(key);
    if (!v) return defaultValue;
    const std::string_view t = Trim(*v);
    float out = 0.0f;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars ignores the locale, so the decimal mark is a point everywhere and 0,5 falls back
    // to the default.
    if (ec == std::errc() && p == t.data() + t.size() && !t.empty()) return out;
    Log::Warning("[Settings] '" + std::string(key) + "' is not a number; using the default");
    return defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
    auto v = Find(key);
    if (!v) return defaultValue;
    const std::string t = Lower(Trim(*v));
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    Log::Warning("[Settings] '" + std::string(key) + "' is not true or false; using the default");
    return defaultValue;
}

bool Settings::Load(const std::string& path) {
    m_values.clear();
    // Set before the file is opened, so a missing or unreadable file isn't tried again by every
    // Get.
    m_loaded = true;
    m_loadedFrom = path;
    std::error_code ec;
    // No file is a normal case and counts as success, leaving just defaults and environment
    // variables.
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path);
    if (!in) {
        Log::Error("[Settings] can't read '" + path + "'; using the defaults");
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view t = Trim(line);
        // Section headings are skipped like comments and don't prefix keys, so the same key under
        // two headings is one entry and the later line wins.
        if (t.empty() || t.front() == '#' || t.front() == ';' || t.front() == '[') continue;
        const size_t eq = t.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(t.substr(0, eq));
        if (key.empty()) {
            // The line itself is not logged: it may hold a secret.
            Log::Warning("[Settings] line " + std::to_string(number) + " of '" + path +
                         "' is not key = value; skipped");
            continue;
        }
        // Split at the first equals sign, so a=b=c stores b=c under a.
        std::string_view value = Trim(t.substr(eq + 1));
        // One enclosing pair of quotes is dropped after trimming, which lets a value keep leading
        // or trailing spaces.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        m_values[std::string(key)] = std::string(value);
    }
    return true;
}

void Settings::Set(std::string key, std::string value) {
    // Changes memory only: the next Load discards it, and an environment variable still takes
    // precedence.
    m_values[std::move(key)] = std::move(value);
}

void Settings::Clear() {
    // m_loaded and m_loadedFrom stay as they are, so Get won't read the same file back in.
    m_values.clear();
}

} // namespace engine
