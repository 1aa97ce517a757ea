/*
 * Parses the command line and starts the game, returning 2 for bad arguments, 0 after --help, and
 * otherwise the exit code of the game's run.
 */
#include "app/AppOptions.h"
#include "app/GameApp.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "pool: %s\n%s\n", error.c_str(), app::AppOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s\n", app::AppOptions::Usage());
        return 0;
    }
    return app::GameApp(*options, POOL_SOURCE_ASSETS, POOL_BUILD_ASSETS).Run();
}
