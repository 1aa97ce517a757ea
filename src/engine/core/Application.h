#pragma once

#include <string>

namespace engine {

// What the game knows about itself and the device it runs on.
struct ApplicationInfo {
    std::string version = "0.1.0";
    std::string productName = "Pool";
    std::string identifier = "game.pool";
    std::string dataPath;   // where saves live: --data-dir, else $XDG_DATA_HOME/pool
    std::string assetsPath; // shipped assets (read-only)
    std::string buildAssetsPath; // assets generated at build time (tables, sounds)
    std::string systemLanguage = "en"; // two-letter code from the environment
    bool isEditor = false;
    bool isMobile = false;
    bool headless = false;
    int targetFrameRate = 60;

    // Language from LC_ALL, LC_MESSAGES or LANG ("fr_FR.UTF-8" -> "fr"); "en" when unset or "C".
    static std::string LanguageFromEnvironment();
    // --data-dir wins; else $XDG_DATA_HOME/pool; else $HOME/.local/share/pool.
    static std::string DefaultDataPath();

    static ApplicationInfo& Get();
};

} // namespace engine
