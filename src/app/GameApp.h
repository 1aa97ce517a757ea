#pragma once

#include "app/AppOptions.h"

#include <string>

namespace app {

// Sets up the platform (data folder, preference store, engine) and runs the frame loop.
class GameApp {
public:
    GameApp(AppOptions options, std::string sourceAssets, std::string buildAssets);
    int Run();

private:
    AppOptions m_options;
    std::string m_sourceAssets;
    std::string m_buildAssets;
};

} // namespace app
