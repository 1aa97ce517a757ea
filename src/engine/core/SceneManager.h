#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload; progress reaches exactly 1 when done.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    float m_progress = 0.0f;
    bool m_done = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Frames a load takes; the builder runs on the last one.
    static constexpr int kLoadFrames = 3;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Registration order gives the build index.
    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    int BuildIndexOf(std::string_view name) const; // -1 when unknown
    const std::string& NameOfBuildIndex(int index) const;
    int registeredCount() const { return static_cast<int>(m_registered.size()); }

    // Null (and a log line) for an unknown name or index.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Builds a scene at once (boot and tests).
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool UnloadScene(std::string_view name);

    Scene* GetActiveScene() const { return m_active; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    int sceneCount() const { return static_cast<int>(m_loaded.size()); }
    Scene* GetSceneAt(int index) const;
    // The scene new objects go to: the one being built, else the active one.
    Scene* CreationScene() const { return m_building ? m_building : m_active; }
    Scene* PersistentScene() const { return m_persistent.get(); }

    void MoveGameObjectToScene(GameObject* object, Scene* scene);
    void DontDestroyOnLoad(GameObject* object);

    // Called by the engine once a frame.
    void Advance();

    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

private:
    struct Registered {
        std::string name;
        Builder builder;
    };
    struct Pending {
        bool unload;
        int index;
        std::string name;
        LoadSceneMode mode;
        int framesLeft;
        std::shared_ptr<AsyncOperation> op;
    };
    Scene* Build(int index, LoadSceneMode mode);
    void DestroySceneObjects(Scene& scene);
    void RemoveScene(Scene* scene);

    Engine& m_engine;
    std::vector<Registered> m_registered;
    std::vector<std::unique_ptr<Scene>> m_loaded;
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    Scene* m_building = nullptr;
    std::vector<Pending> m_pending;
};

} // namespace engine
