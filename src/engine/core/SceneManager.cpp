/*
 * Keeps the list of loaded scenes and carries out loads and unloads, either at once or queued and
 * worked off by per-frame calls to Advance. Both routes end in Build, which runs the registered
 * builder, or in RemoveScene, which queues the scene's roots for destruction and frees the record.
 * While a builder runs, m_building points at its scene, so CreationScene names that one instead of
 * the active one. Objects kept across loads move to a persistent scene outside the loaded list.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

SceneManager::SceneManager(Engine& engine) : m_engine(engine) {
    // Objects made before any scene loads live in an untitled scene, as in an empty project.
    m_loaded.push_back(std::make_unique<Scene>("Untitled", -1));
    m_loaded.back()->m_loaded = true;
    m_active = m_loaded.back().get();
    // Held outside m_loaded, so a Single load doesn't remove it and GetSceneByName doesn't find
    // it.
    m_persistent = std::make_unique<Scene>(kPersistentSceneName, -1);
    m_persistent->m_loaded = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& r : m_registered) {
        if (r.name == name) {
            // A known name keeps its build index and only its builder changes, so indices already
            // handed out stay valid.
            r.builder = std::move(builder);
            return;
        }
    }
    m_registered.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_registered.size(); ++i)
        if (m_registered[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::NameOfBuildIndex(int index) const {
    static const std::string empty;
    if (index < 0 || index >= registeredCount()) return empty;
    return m_registered[static_cast<size_t>(index)].name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("[SceneManager] scene '" + std::string(name) + "' is not registered; nothing loaded");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= registeredCount()) {
        Log::Error("[SceneManager] scene index " + std::to_string(buildIndex) + " is not registered; nothing loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Nothing is built yet: the request waits its turn in Advance and needs kLoadFrames calls once
    // it reaches the front.
    m_pending.push_back({false, buildIndex, NameOfBuildIndex(buildIndex), mode, kLoadFrames, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("[SceneManager] scene '" + std::string(name) + "' is not loaded; nothing unloaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // With a count of 1, the unload finishes on the first Advance that finds it at the front.
    m_pending.push_back({true, scene->buildIndex(), scene->name(), LoadSceneMode::Additive, 1, op});
    return op;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("[SceneManager] scene '" + std::string(name) + "' is not registered; nothing loaded");
        return nullptr;
    }
    return Build(index, mode);
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) return false;
    RemoveScene(scene);
    return true;
}

Scene* SceneManager::Build(int index, LoadSceneMode mode) {
    // The loaded scenes go one by one, front first. With A active and B behind it, loading C as
    // Single fires activeSceneChanged for A to B, B to null and then null to C.
    if (mode == LoadSceneMode::Single) {
        while (!m_loaded.empty()) RemoveScene(m_loaded.front().get());
    }
    auto& reg = m_registered[static_cast<size_t>(index)];
    m_loaded.push_back(std::make_unique<Scene>(reg.name, index));
    Scene* scene = m_loaded.back().get();
    // Saved so that a builder which itself loads a scene additively gets its own scene back as the
    // creation target afterwards.
    Scene* previousBuilding = m_building;
    m_building = scene;
    if (reg.builder) reg.builder(*scene);
    m_building = previousBuilding;
    // Must precede SetActiveScene, which refuses a scene not marked as loaded.
    scene->m_loaded = true;
    if (!m_active || mode == LoadSceneMode::Single) SetActiveScene(scene);
    sceneLoaded.Fire(*scene);
    return scene;
}

void SceneManager::DestroySceneObjects(Scene& scene) {
    for (const auto& o : m_engine.objects())
        if (o->IsAlive() && o->scene() == &scene && !o->transform().parent()) m_engine.QueueDestroy(o.get());
}

void SceneManager::RemoveScene(Scene* scene) {
    // Has to run before the detach below, since it picks objects by their scene pointer.
    DestroySceneObjects(*scene);
    // Objects are destroyed at the end of the frame; detach them from the scene record now.
    for (const auto& o : m_engine.objects())
        if (o->scene() == scene) o->m_scene = nullptr;
    scene->m_loaded = false;
    sceneUnloaded.Fire(*scene);
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [scene](auto& s) { return s.get() == scene; });
    // Keeps the record alive until return, so activeSceneChanged handlers can still read the
    // previous scene after it has left the list.
    std::unique_ptr<Scene> keep;
    if (it != m_loaded.end()) {
        keep = std::move(*it);
        m_loaded.erase(it);
    }
    if (m_active == scene) {
        Scene* previous = m_active;
        m_active = m_loaded.empty() ? nullptr : m_loaded.front().get();
        activeSceneChanged.Fire(previous, m_active);
    }
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == m_persistent.get()) return false;
    if (scene == m_active) return true;
    Scene* previous = m_active;
    m_active = scene;
    activeSceneChanged.Fire(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return m_loaded[static_cast<size_t>(index)].get();
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || object->transform().parent()) return;
    // The whole subtree is relabelled, so no child stays tied to a scene its root has left.
    std::vector<Transform*> stack{&object->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().m_scene = scene;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only a root can be kept; keeping a child keeps its whole root.
    Transform& root = object->transform().root();
    MoveGameObjectToScene(&root.gameObject(), m_persistent.get());
}

void SceneManager::Advance() {
    // One pending operation advances per frame, in request order.
    if (m_pending.empty()) return;
    Pending& p = m_pending.front();
    --p.framesLeft;
    auto op = p.op;
    // A load starts at 3, so its first two calls report 1/3 and 2/3 and the third goes on to
    // build.
    if (p.framesLeft > 0) {
        op->m_progress = static_cast<float>(kLoadFrames - p.framesLeft) / static_cast<float>(kLoadFrames);
        return;
    }
    // Copied and erased before any builder or handler runs: these may queue further requests, and
    // growing m_pending would invalidate p.
    const Pending done = p;
    m_pending.erase(m_pending.begin());
    if (done.unload) {
        // Looked up again because the scene may have been removed since the request; the operation
        // still completes in that case.
        if (Scene* s = GetSceneByName(done.name)) RemoveScene(s);
    } else {
        Build(done.index, done.mode);
    }
    op->m_progress = 1.0f;
    op->m_done = true;
    op->completed.Fire(*op);
}

} // namespace engine
