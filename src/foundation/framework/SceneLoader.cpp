/*
 * Changes scenes through a loader scene that is loaded on top of the old one. The static LoadScene
 * calls check the request and keep it in static fields, which the SceneLoader inside the loader
 * scene picks up in Start. Its routine covers the screen, unloads the old scene, loads and
 * activates the target, uncovers, and unloads the loader scene last. The static m_loading stays
 * set for the whole change and makes further requests fail.
 */
#include "foundation/framework/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/InternalObjectExtensions.h"
#include "foundation/framework/SceneLoaderTransition.h"

#include <algorithm>
#include <vector>

using Plimber::DebugU;

namespace {

std::string Prefix() {
    return Plimber::Internal::ObjectExtensions::GetClassLogPrefix<SceneLoader>(Plimber::EnclosingType::Brackets);
}

engine::SceneManager& Scenes() {
    return engine::Engine::Current().scenes();
}

} // namespace

// Without an engine operation the slot is all or nothing, by its done flag.
float SceneLoader::Operation::progress() const {
    return op ? op->progress() : (done ? 1.0f : 0.0f);
}

bool SceneLoader::Operation::isDone() const {
    return op ? op->isDone() : done;
}

// True means the change was accepted, not that it has finished. The -1 passed on stands for no
// index, as the name decides.
bool SceneLoader::LoadScene(const std::string& sceneName, TransitionType transitionType) {
    if (sceneName == LOADERLEVEL) {
        if (DebugU::enabled()) engine::Log::Error(Prefix() + " Invalid operation, you can't load the Loader scene;");
        return false;
    }
    if (sceneName.empty()) {
        engine::Log::Error(Prefix() + " Scene name to be loaded is null;");
        return false;
    }
    if (!Scenes().IsRegistered(sceneName)) {
        // Taking it would unload the old scene and then wait for ever.
        engine::Log::Error(Prefix() + " Scene [" + sceneName + "] is not in the build; nothing is loaded;");
        return false;
    }
    return LoadScene(-1, sceneName, transitionType);
}

// Valid indices run from 0 to registeredCount() - 1, without the loader scene's own. The empty
// name passed on makes the later steps go by index.
bool SceneLoader::LoadScene(int sceneIndex, TransitionType transitionType) {
    auto& scenes = Scenes();
    if (sceneIndex < 0 || sceneIndex >= scenes.registeredCount() || sceneIndex == scenes.BuildIndexOf(LOADERLEVEL)) {
        if (DebugU::enabled()) engine::Log::Error(Prefix() + " Scene index to be loaded is out of range;");
        return false;
    }
    return LoadScene(sceneIndex, std::string(), transitionType);
}

bool SceneLoader::LoadScene(int sceneIndex, const std::string& levelName, TransitionType transitionType) {
    // A loader load still under way keeps m_loaderLoad from expiring, so a change that has yet to
    // get its loader is not mistaken for a dead one.
    if (m_loading && !hasInstance() && m_loaderLoad.expired()) {
        // The change went with an engine that shut down before its loader started.
        engine::Log::Warning(Prefix() + " the last change was cut off; taking the new one;");
        m_loading = false;
    }
    if (m_loading) {
        if (DebugU::enabled()) engine::Log::Warning(Prefix() + " There is another Loader operation running;");
        return false;
    }
    auto& scenes = Scenes();
    auto op = scenes.LoadSceneAsync(LOADERLEVEL, engine::LoadSceneMode::Additive);
    if (!op) {
        engine::Log::Error(Prefix() + " the loader scene is not in the build; nothing is loaded;");
        return false;
    }
    // Recorded only once the loader scene is on its way, so a refused request leaves the static
    // targets untouched.
    ForceSetTarget(sceneIndex, levelName, transitionType);
    const engine::Scene* active = scenes.GetActiveScene();
    // Kept by name for OnStartTransitionFinish, which unloads that scene; with no active scene
    // nothing is unloaded.
    m_lastSceneName = active ? active->name() : std::string();
    m_loading = true;
    m_loaderLoad = op;
    op->completed.Add([](engine::AsyncOperation&) {
        // A loader scene without its loader would never end the change.
        if (hasInstance()) return;
        engine::Log::Error(Prefix() + " the loader scene holds no SceneLoader; the change is dropped;");
        Scenes().UnloadScene(LOADERLEVEL);
        m_loading = false;
        ResetTargets();
    });
    return true;
}

// Writes only the name or the index. A name wins wherever the target is read, so one left from an
// earlier change would override a new index; ResetTargets prevents that.
void SceneLoader::ForceSetTarget(int index, const std::string& name, TransitionType type) {
    if (!name.empty())
        m_targetSceneName = name;
    else
        m_targetSceneIndex = index;
    m_transitionType = type;
}

void SceneLoader::ResetTargets() {
    m_targetSceneIndex = -1;
    m_targetSceneName.clear();
}

void SceneLoader::Awake() {
    InitSinglenton(false);
    m_operations = {};
    m_scene = Scenes().GetSceneByName(LOADERLEVEL);
}

void SceneLoader::Start() {
    // A duplicate loader, or a loader scene opened without a request, does nothing.
    if (!hasInstance() || instance() != this || !m_loading) return;
    // Marks this instance as the one carrying the change, so that OnDestroy of another loader does
    // not clear it.
    m_running = true;
    // Only the loader scene's own transitions: one left in the old scene would go with it.
    if (m_transitionType) {
        std::vector<SceneLoaderTransition*> transitions;
        engine::Engine::Current().FindObjectsOfType(transitions, true);
        for (SceneLoaderTransition* t : transitions) {
            // Compares exact types: an object of a class derived from the requested transition is
            // not taken.
            if (t->gameObject().scene() == m_scene && typeid(*t) == *m_transitionType) {
                m_transition = t;
                break;
            }
        }
    }
    StartRoutine(LoaderSequence());
}

void SceneLoader::OnDestroy() {
    // Gone in the middle of a change (the engine shut down): the next change must not be refused.
    if (m_running && m_loading) {
        m_loading = false;
        ResetTargets();
    }
    Singleton<SceneLoader>::OnDestroy();
}

// The mean over the slots: with two of them, the first done and the second half loaded, it gives
// 0.75.
float SceneLoader::rawProgress() const {
    float sum = 0.0f;
    for (const Operation& o : m_operations)
        sum += o.progress();
    return sum / static_cast<float>(m_operationsCount);
}

// The whole change in order. Without a transition OnStart finishes the cover at once and the first
// loop is skipped.
engine::Routine SceneLoader::LoaderSequence() {
    OnStart();
    // Real time, so the deadline also passes while the game is paused. A transition of 1.5 seconds
    // gets 6.5.
    const double coverBy = engine::Time::Get().realtimeSinceStartup + TransitionAllowance();
    while (!m_startTransitionEnded) {
        if (engine::Time::Get().realtimeSinceStartup > coverBy) {
            // A transition that never ends (its object went) must not hold the game on this screen.
            engine::Log::Warning(Prefix() + " the covering transition did not end; changing without it;");
            if (m_transition) m_transition->StopAllRoutines(); // a late finish would re-activate this scene
            // Also makes OnLoadFinish go without an uncovering transition.
            m_transition = nullptr;
            OnStartTransitionFinish();
            break;
        }
        co_await engine::NextFrame{};
    }
    // Slot 0 frees unused assets: scenes own what they load, so nothing is left to free.
    m_operations[0].done = true;
    co_await engine::EndOfFrame{};
    auto& scenes = Scenes();
    auto op = m_targetSceneName.empty() ? scenes.LoadSceneAsync(m_targetSceneIndex, engine::LoadSceneMode::Additive)
                                        : scenes.LoadSceneAsync(m_targetSceneName, engine::LoadSceneMode::Additive);
    if (!op) {
        Abort("the target can't be loaded");
        co_return;
    }
    m_operations[1].op = op;
    // Frames, not physics steps: a paused game takes no physics steps.
    auto loaded = [op] { return op->isDone(); };
    co_await engine::WaitUntil{loaded};
    if (m_smoothProgress) {
        // Waits for the shown progress, which lags behind the real one, so that a progress display
        // can fill up.
        co_await engine::WaitUntil{[this] { return progress() >= 1.0f; }};
    } else {
        co_await engine::EndOfFrame{};
    }
    OnLoadFinish();
}

// Reports progress every frame until OnLoadFinish or Abort stops it through m_updateLoader.
engine::Routine SceneLoader::UpdateLoader() {
    while (true) {
        const float raw = rawProgress();
        if (m_smoothProgress && m_smoothedProgress < raw && m_smoothedProgress < 1.0f) {
            // Closes a share of the gap each frame: from 0.4 towards 0.9, with a factor of 5 and a
            // 0.02 second frame, it adds 0.05.
            m_smoothedProgress += (raw - m_smoothedProgress) * engine::Time::Get().unscaledDeltaTime * m_smoothFactor;
            // A long frame can make that share larger than the whole gap.
            if (m_smoothedProgress > raw) m_smoothedProgress = raw;
            // The steps shrink with the gap, so without this jump the wait for 1.0 in
            // LoaderSequence could drag on.
            if (m_smoothedProgress > 0.99f) m_smoothedProgress = 1.0f;
        }
        onUpdateLoader.Fire(progress());
        co_await engine::NextFrame{};
    }
}

void SceneLoader::OnStart() {
    if (m_transition)
        m_transition->PlayForward([this] { OnStartTransitionFinish(); });
    else
        OnStartTransitionFinish();
    m_updateLoader = StartRoutine(UpdateLoader());
}

// Runs when the screen is covered. The loader scene becomes active before the old one is unloaded,
// and listeners get the old scene while it is still loaded.
void SceneLoader::OnStartTransitionFinish() {
    auto& scenes = Scenes();
    engine::Scene* old = m_lastSceneName.empty() ? nullptr : scenes.GetSceneByName(m_lastSceneName);
    scenes.SetActiveScene(m_scene);
    if (old) {
        onWillUnloadLastScene.Fire(*old);
        scenes.UnloadScene(m_lastSceneName);
    }
    // Set last, as it lets LoaderSequence go on to load the target.
    m_startTransitionEnded = true;
}

void SceneLoader::OnLoadFinish() {
    auto& scenes = Scenes();
    engine::Scene* target = nullptr;
    if (!m_targetSceneName.empty()) {
        target = scenes.GetSceneByName(m_targetSceneName);
    } else {
        for (int i = 0; i < scenes.sceneCount() && !target; ++i)
            if (scenes.GetSceneAt(i)->buildIndex() == m_targetSceneIndex) target = scenes.GetSceneAt(i);
    }
    scenes.SetActiveScene(target);
    // Progress reports end before the uncovering starts.
    StopRoutine(m_updateLoader);
    if (m_transition) {
        m_transition->PlayBackward([this] { OnTransisionFinish(); });
        // Ends the change if the transition never calls back.
        StartRoutine(UncoverWatchdog());
    } else {
        OnTransisionFinish();
    }
    // Cleared only now, since the lookup above still needs the targets.
    ResetTargets();
}

// Five seconds of grace on top of the duration; a negative duration counts as zero.
float SceneLoader::TransitionAllowance() const {
    return (m_transition ? std::max(0.0f, m_transition->duration()) : 0.0f) + 5.0f;
}

engine::Routine SceneLoader::UncoverWatchdog() {
    co_await engine::WaitSecondsRealtime{TransitionAllowance()};
    if (m_finished) co_return;
    engine::Log::Warning(Prefix() + " the uncovering transition did not end; finishing without it;");
    if (m_transition) m_transition->StopAllRoutines();
    OnTransisionFinish();
}

// Both the transition's callback and the watchdog can arrive here; m_finished lets only the first
// through.
void SceneLoader::OnTransisionFinish() {
    if (m_finished) return;
    m_finished = true;
    onFinishTransitionEnd.Fire();
    Scenes().UnloadScene(LOADERLEVEL);
    // Dropped after the event, so a LoadScene called from one of its handlers is still refused.
    m_loading = false;
}

// Ends a change whose target did not load: it stops the reports, clears the targets and then
// leaves through the same uncovering and finish as a normal change.
void SceneLoader::Abort(const std::string& why) {
    engine::Log::Error(Prefix() + " " + why + "; the change ends here;");
    StopRoutine(m_updateLoader);
    ResetTargets();
    if (m_transition)
        m_transition->PlayBackward([this] { OnTransisionFinish(); });
    else
        OnTransisionFinish();
}
