#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class System;

// The frame loop and the owner of every object. One engine runs at a time; it registers itself
// as the current one on construction, as the platform the game was written on has one.
class Engine {
public:
    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame: input, physics steps, updates, routines, late updates, drawing,
    // end-of-frame routines, deferred destruction.
    void Tick();

    Time& time() { return m_time; }
    SceneManager& scenes() { return *m_scenes; }
    Templates& templates() { return m_templates; }
    Layers& layers() { return m_layers; }
    RoutineScheduler& routines() { return m_routines; }
    Clock& clock() { return m_clock; }

    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // One platform service of each type per engine (physics world, renderer, input, audio),
    // made on first use and destroyed after every object. A service that is a System is
    // driven by the frame loop.
    template <class T> T& Service() {
        for (auto& s : m_services)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        m_services.push_back(std::move(owned));
        if constexpr (std::is_base_of_v<System, T>) AddSystem(&ref);
        return ref;
    }
    template <class T> T* FindService() const {
        for (auto& s : m_services)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // A routine that belongs to no component; stops only by its handle or with the engine.
    RoutineHandle StartRoutine(Routine routine) { return m_routines.Start(std::move(routine), nullptr); }

    // Every live object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
    GameObject* Find(std::string_view name) const; // first active object with that name
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    // Sends OnApplicationPause to every active behaviour.
    void SetApplicationPaused(bool paused);
    void RequestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Destroys everything now (engine shutdown, test teardown).
    void DestroyAll();

    // Object bookkeeping, used by GameObject.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void RegisterBehaviour(Behaviour* behaviour);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void FlushDestroyed();

private:
    void RunStarts();
    template <class F> void ForEachBehaviour(F f);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    // Disable and destroy hooks of one behaviour, then drop it from the phases.
    void TearDown(Behaviour& behaviour);

    Clock& m_clock;
    double m_lastClock = 0.0;
    double m_accumulator = 0.0;
    Time m_time;
    Layers m_layers;
    Templates m_templates;
    RoutineScheduler m_routines;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<System*> m_systems;
    std::vector<std::unique_ptr<EngineService>> m_services;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Behaviour*> m_behaviours; // creation order; null after destruction
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    bool m_behavioursDirty = false;
    bool m_quitRequested = false;
    Engine* m_previous = nullptr;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : m_objects) {
        if (!o->IsAlive() || o->IsBeingDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}
template <class T> void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& o : m_objects) {
        if (!o->IsAlive() || o->IsBeingDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        o->GetComponents(out);
    }
}
} // namespace engine
