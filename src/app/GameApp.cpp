#include "app/GameApp.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "scenes/SceneRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace app {

GameApp::GameApp(AppOptions options, std::string sourceAssets, std::string buildAssets)
    : m_options(std::move(options)), m_sourceAssets(std::move(sourceAssets)), m_buildAssets(std::move(buildAssets)) {}

int GameApp::Run() {
    auto& info = engine::ApplicationInfo::Get();
    info.headless = m_options.headless;
    if (!m_options.dataDir.empty()) info.dataPath = m_options.dataDir;
    // An installed copy may point elsewhere; the environment wins over the build tree.
    if (info.assetsPath.empty()) info.assetsPath = m_sourceAssets;
    if (info.buildAssetsPath.empty()) info.buildAssetsPath = m_buildAssets;

    std::error_code ec;
    std::filesystem::create_directories(info.dataPath, ec);
    if (ec) {
        engine::Log::Error("[GameApp] can't create the data folder '" + info.dataPath + "': " + ec.message());
        return 1;
    }

    engine::PreferenceStore prefs;
    prefs.Open(info.dataPath + "/prefs.db");
    engine::PreferenceStore::Bind(&prefs);

    engine::SteadyClock clock;
    int exitCode = 0;
    {
        engine::Engine eng(clock);
        scenes::RegisterAll();
        eng.scenes().LoadScene("Init");
        const double frame = 1.0 / info.targetFrameRate;
        for (int n = 0; !eng.quitRequested() && (m_options.frames < 0 || n < m_options.frames); ++n) {
            eng.Tick();
            if (m_options.headless && m_options.frames < 0) break; // nothing to show: one frame and out
            std::this_thread::sleep_for(std::chrono::duration<double>(frame * 0.25));
        }
        eng.DestroyAll();
    }
    engine::PreferenceStore::Bind(nullptr);
    return exitCode;
}

} // namespace app
