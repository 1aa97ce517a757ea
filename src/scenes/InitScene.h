#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <string>

class MenuControllerGenerator;
namespace engine {
class DataTableStore;
class Scene;
} // namespace engine

// The boot scene "Init": makes the persistent controller, checks the version, loads the catalogue,
// the tables, the remote values, the ads, the counters and the profile, then goes to the menu or,
// on the very first start, into the tutorial match. Every wait has a time-out, so no service or
// store that never answers can hold the start.
class InitScene : public engine::Behaviour {
public:
    enum class ActiveJoinFailType { None = 0, DontExist = 1, FullServer = 2 };

    static constexpr double kTableLoadTimeoutSeconds = 30.0;
    static constexpr double kCloudTimeoutSeconds = 10.0;

    MenuControllerGenerator* menuControllerGenerator = nullptr;
    ActiveJoinFailType ActiveMatchFailCode = ActiveJoinFailType::None;
    // The remote-configuration stage; unset, InitCloud. A stand-in lets a test play a service that
    // never answers.
    std::function<engine::Routine(engine::DataTableStore* gameData)> cloudStage;

    // The builder of the "Init" scene.
    static void Build(engine::Scene& scene);
    // Binds what the lower layers ask of the game (the stores' flags, the controller's panel and
    // match readers, the services' last-game reader). The profile key is bound by the program.
    static void BindStartUp();

    // Forgets what a run of the boot left in the process (catalogue, table wrappers, counters, service
    // flags, bindings), as a fresh app start finds it: for tests and benchmarks that boot many times.
    static void ForgetRunForTests();

    void Awake() override;
    void Start() override;

    void GoToMenu();
    engine::Routine GoToMenuRoutine();
    void OnMatchRejoinTimeOut();
    void OnGameDontExist();
    void OnServerFullFail();
    void PlayOffline();

    void InitTutorial();
    void InitAchievements();
    void SelectLanguage();
    void InitGameServices();
    static engine::Routine InitCloud(engine::DataTableStore* gamedata, std::function<void()> callback);
    static int UpdateFromRemoteConfig(engine::DataTableStore* gameData);

    // The tutorial was already started when the profile loaded (its step is above 0).
    bool tutorialStarted() const { return m_tutorialStarted; }
    bool finished() const { return m_finished; }

private:
    engine::Routine StartUp();
    // Runs `stage` on this component and waits until it has ended and `done` (when given) holds, for at
    // most `seconds` of real time; a stage still running then is stopped and `inTime` reads false.
    engine::Routine RunStage(engine::Routine stage, std::function<bool()> done, double seconds, bool& inTime);

    bool m_loaded = false;
    bool m_tutorialStarted = false;
    bool m_finished = false;
};
