#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/framework/Singleton.h"

#include <array>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {
class AsyncOperation;
class Scene;
} // namespace engine
class SceneLoaderTransition;

// Every scene change goes through the loader scene: it is loaded next to the old scene, covers
// it, unloads it, loads the target, shows a smoothed progress, makes the target active, uncovers
// it and unloads itself. The old scene and the target are never loaded at the same time.
// Fades and waits run on real time, so a paused game still changes scenes.
class SceneLoader : public Plimber::Singleton<SceneLoader> {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::InstantiatedController};
    static constexpr const char* LOADERLEVEL = "SceneLoader";
    using TransitionType = const std::type_info*;

    // Each gives whether the change was taken: false for the loader scene itself, an empty or
    // unknown name, an index outside the build, or while another change runs (that one goes on).
    static bool LoadScene(const std::string& sceneName) { return LoadScene(sceneName, nullptr); }
    static bool LoadScene(const std::string& sceneName, TransitionType transitionType);
    static bool LoadScene(int sceneIndex) { return LoadScene(sceneIndex, nullptr); }
    static bool LoadScene(int sceneIndex, TransitionType transitionType);
    static bool LoadScene(int sceneIndex, const std::string& levelName, TransitionType transitionType);
    template <class T> static bool LoadScene(const std::string& sceneName) { return LoadScene(sceneName, &typeid(T)); }

    // Restate the target without starting anything (the loading screen does, from the loader scene).
    static void ForceSetTarget(int index) { ForceSetTarget(index, std::string(), nullptr); }
    static void ForceSetTarget(const std::string& name) { ForceSetTarget(-1, name, nullptr); }
    static void ForceSetTarget(int index, TransitionType type) { ForceSetTarget(index, std::string(), type); }
    static void ForceSetTarget(const std::string& name, TransitionType type) { ForceSetTarget(-1, name, type); }
    static void ForceSetTarget(int index, const std::string& name, TransitionType type);

    static bool loading() { return m_loading; }
    static const char* loaderSceneName() { return LOADERLEVEL; }
    static const std::string& targetSceneName() { return m_targetSceneName; }
    static int targetSceneIndex() { return m_targetSceneIndex; }

    bool smoothProgress() const { return m_smoothProgress; }
    void SetSmoothProgress(bool value) { m_smoothProgress = value; }
    float smoothFactor() const { return m_smoothFactor; }
    void SetSmoothFactor(float value) { m_smoothFactor = value; }
    // The mean of the two steps (freeing, then loading the target): at most 0.5 before the target loads.
    float rawProgress() const;
    float progress() const { return m_smoothProgress ? m_smoothedProgress : rawProgress(); }
    bool hasTransition() const { return m_transition != nullptr; }
    SceneLoaderTransition* transition() const { return m_transition; }

    // Progress 0..1, once a frame while loading.
    engine::Event<float> onUpdateLoader;
    // The new scene is uncovered; the loader scene goes next.
    engine::Event<> onFinishTransitionEnd;
    // The old scene is covered and about to go; the loader scene is already active.
    engine::Event<engine::Scene&> onWillUnloadLastScene;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One step of the change; nothing to free here reads as done at once.
    struct Operation {
        std::shared_ptr<engine::AsyncOperation> op;
        bool done = false;
        float progress() const;
        bool isDone() const;
    };

    engine::Routine LoaderSequence();
    engine::Routine UpdateLoader();
    void OnStart();
    void OnStartTransitionFinish();
    void OnLoadFinish();
    void OnTransisionFinish();
    static void ResetTargets();
    // Ends a change that can't go on, so the loader takes the next one.
    void Abort(const std::string& why);
    // How long a transition may take before the change goes on without it.
    float TransitionAllowance() const;
    engine::Routine UncoverWatchdog();

    inline static std::string m_lastSceneName;
    inline static std::string m_targetSceneName;
    inline static int m_targetSceneIndex = -1;
    inline static TransitionType m_transitionType = nullptr;
    inline static bool m_loading = false;
    // The loader scene's load while it is pending; it expires with the engine that runs it.
    inline static std::weak_ptr<engine::AsyncOperation> m_loaderLoad;

    bool m_smoothProgress = true;
    float m_smoothFactor = 4.2f;
    float m_smoothedProgress = 0.0f;
    static constexpr int m_operationsCount = 2;
    std::array<Operation, m_operationsCount> m_operations;
    engine::Scene* m_scene = nullptr;
    SceneLoaderTransition* m_transition = nullptr;
    bool m_startTransitionEnded = false;
    bool m_running = false; // this one runs the change
    bool m_finished = false;
    engine::RoutineHandle m_updateLoader;
};
