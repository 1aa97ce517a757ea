#include "app/GameApp.h"

#include "boot/Consts.h"
#include "data/DataEnvironment.h"
#include "data/ProfileData.h"
#include "devtools/DeveloperSwitch.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveFile.h"
#include "foundation/framework/DebugU.h"
#include "scenes/SceneRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace app {

GameApp::GameApp(AppOptions options, std::string sourceAssets, std::string buildAssets)
    : m_options(std::move(options)), m_sourceAssets(std::move(sourceAssets)), m_buildAssets(std::move(buildAssets)) {}

int GameApp::RunLoop(engine::Engine& eng, engine::RenderSystem& renderer) {
    scenes::RegisterAll();
    Korvane::Debuggers::DeveloperSwitch::requested = m_options.debug;
    Korvane::Debuggers::DeveloperSwitch::Apply();
    // A start without the switch never inherits it from an earlier run in the same process.
    if (!m_options.debug && Plimber::DebugU::enabled() && !engine::ApplicationInfo::Get().isEditor)
        Plimber::DebugU::SetEnabled(false);
    // The game starts at its boot scene; --practice is the developer's way straight onto the table.
    eng.scenes().LoadScene(m_options.practice ? Consts::inGameSceneName : Consts::initSceneName);
    const bool windowed = !m_options.headless;
    const double frame = 1.0 / engine::ApplicationInfo::Get().targetFrameRate;
    const bool capture = windowed && !m_options.screenshot.empty();
    // A screenshot without a frame count is taken of the first frame.
    const int frames = capture && m_options.frames < 0 ? 1 : m_options.frames;
    for (int n = 0; !eng.quitRequested() && (frames < 0 || n < frames); ++n) {
        if (capture && n + 1 == frames) renderer.CaptureScreenshot(m_options.screenshot);
        eng.Tick();
        if (!windowed && frames < 0) break; // nothing to show: one frame and out
        std::this_thread::sleep_for(std::chrono::duration<double>(frame * 0.25));
    }
    if (capture && !std::filesystem::exists(m_options.screenshot)) {
        engine::Log::Error("[GameApp] the screenshot '" + m_options.screenshot + "' was not saved");
        return 1;
    }
    return 0;
}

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

    // One running game per data folder: a second start on it exits and leaves every file as it is.
    engine::DataFolderLock folderLock;
    if (!folderLock.Acquire(info.dataPath)) return 1; // the lock said why
    // The player's single save: the preferences and the player tables in one file (an older build's
    // two files are moved into it once).
    engine::SaveFile save;
    save.SetLegacyFiles({info.dataPath + "/prefs.db", info.dataPath + "/playerdata.db"});
    save.Open(info.dataPath + "/save.db");
    engine::SaveFile::Bind(&save);
    engine::PreferenceStore::Bind(&save.Preferences());
    // The catalogue read at start-up keeps its player tables in this save (whoever binds them).
    save.Tables().SetFileName("playerdata.db");
    const auto unbindSave = [] {
        Korvane::Core::DataEnvironment::Get().PlayerData = nullptr;
        engine::PreferenceStore::Bind(nullptr);
        engine::SaveFile::Bind(nullptr);
    };

    // The profile key before anything reads the saved profile: a kept key that can't be read stops the
    // start (its own log line says why), so the profile it opens is never replaced by a fresh one.
    const auto backUpRecord = [] { Pocketry::Old::ProfileData::BackUp(); };
    if (!Consts::PDK(backUpRecord)) {
        unbindSave();
        return 1;
    }
    Pocketry::Old::ProfileData::keySource = [backUpRecord] { return Consts::PDK(backUpRecord); };

    engine::SteadyClock clock;
    int exitCode = 0;
    {
        engine::Engine eng(clock);
        eng.Service<engine::Input>();
        auto& renderer = eng.Service<engine::RenderSystem>();
        renderer.SetScreenSize(m_options.width, m_options.height);
        const bool windowed = !m_options.headless;
        // The window first: without a display the program stops before the sound device is opened.
        if (windowed && !renderer.OpenWindow(info.productName, m_options.width, m_options.height)) {
            exitCode = 1; // the renderer said why
        } else {
            eng.Service<engine::AudioSystem>();
            exitCode = RunLoop(eng, renderer);
        }
        eng.DestroyAll();
    }
    Pocketry::Old::ProfileData::keySource = nullptr;
    unbindSave();
    return exitCode;
}

} // namespace app
