/*
 * Fills the application settings from environment variables on the first call to Get(), with
 * fallbacks where they are unset. Every caller shares that one mutable object, so fields can be
 * overridden afterwards, but later changes to the environment are not picked up.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string ApplicationInfo::LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset, and the next one is tried.
        if (!v || !*v) continue;
        std::string value(v);
        if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return "en";
        std::string code;
        // Stops at the first non-letter: "pt_BR.UTF-8" gives "pt".
        for (char c : value) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
        // A code shorter than two letters is ignored and the search goes on.
        if (code.size() >= 2) return code.substr(0, 2);
    }
    return "en";
}

std::string ApplicationInfo::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pool";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pool";
    return "./pool-data";
}

ApplicationInfo& ApplicationInfo::Get() {
    static ApplicationInfo info = [] {
        ApplicationInfo i;
        i.systemLanguage = LanguageFromEnvironment();
        i.dataPath = DefaultDataPath();
        if (const char* a = std::getenv("POOL_ASSETS"); a && *a) i.assetsPath = a;
        if (const char* b = std::getenv("POOL_BUILD_ASSETS"); b && *b) i.buildAssetsPath = b;
        return i;
    }();
    return info;
}

} // namespace engine
