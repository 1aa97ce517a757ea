#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of `pool`.
struct AppOptions {
    bool help = false;
    bool headless = false;
    bool practice = false; // open straight onto the practice table
    bool debug = false;    // the developer tools and debug logging
    std::string dataDir;
    int frames = -1; // run this many frames, then exit; -1 runs until quit
    int width = 1280;
    int height = 720;
    std::string screenshot;

    // Nullopt (with a message in `error`) for an unknown flag or a bad value.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace app
