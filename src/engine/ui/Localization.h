#pragma once

#include "engine/core/Event.h"
#include "engine/core/System.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::ui {

// The game's texts: `assets/lang/strings.csv` with the columns key, en, fr, pt, es. A look-up
// gives the current language's text, else the English one, else the key itself (logged once).
class Localization final : public EngineService {
public:
    static constexpr const char* FILE = "lang/strings.csv";
    static constexpr std::string_view LANGUAGES[] = {"en", "fr", "pt", "es"};

    // The running engine's table, loaded from the assets folder on first use.
    static Localization& Current();

    // Replaces the table; false (and log lines) when the file is missing. Malformed rows are
    // skipped with a log line naming the line.
    bool Load(const std::string& path);
    void LoadFromText(std::string_view csv, std::string_view source = "text");
    bool loaded() const { return m_loaded; }

    // "en", "fr", "pt" or "es"; anything else keeps the current language and logs.
    bool SetLanguage(std::string_view language);
    const std::string& language() const { return m_language; }
    // "fr", "pt" or "es" from a system language like "fr_FR", else "en".
    static std::string PickLanguage(std::string_view systemLanguage);

    bool Has(std::string_view key) const;
    const std::string& Get(std::string_view key);
    // Get, then "{0}", "{1}", ... replaced by the arguments.
    std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
    // Every "{KEY}" whose KEY the table has replaced by its text; other braces stay.
    std::string ReplaceKeys(std::string_view text);
    static std::string FillPlaceholders(std::string_view format, std::initializer_list<std::string_view> args);

    Event<const std::string&> onLanguageChanged;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Row = std::vector<std::string>;
    void EnsureLoaded();
    int ColumnOf(std::string_view language) const;

    std::vector<std::string> m_columns; // header after "key"
    std::unordered_map<std::string, Row, Hash, std::equal_to<>> m_rows;
    std::unordered_set<std::string, Hash, std::equal_to<>> m_missing;
    std::string m_language = "en";
    bool m_loaded = false;
    bool m_triedLoad = false;
};

} // namespace engine::ui
