#pragma once

#include "app/AppOptions.h"

#include <string>

namespace engine {
class Engine;
class RenderSystem;
} // namespace engine

namespace app {

// Sets up the platform (data folder, preference store, engine) and runs the frame loop.
class GameApp {
public:
    GameApp(AppOptions options, std::string sourceAssets, std::string buildAssets);
    int Run();

private:
    int RunLoop(engine::Engine& eng, engine::RenderSystem& renderer);
    AppOptions m_options;
    std::string m_sourceAssets;
    std::string m_buildAssets;
};

} // namespace app
