/*
 * Owns the objects, services and clock of a running game and moves them forward one frame per
 * Tick. A frame goes through pending starts, fixed steps, updates, routines, rendering and
 * end-of-frame work, and finally destruction. m_behaviours is a flat list in creation order that
 * the phases walk by index; a torn-down behaviour leaves a null there until FlushDestroyed
 * compacts the list. Destruction is queued, so objects stay in memory until the flush.
 */
#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Clock& clock) : m_clock(clock), m_previous(g_current) {
    // Set before the scene manager is built, so code it runs can already use Current(). The
    // previous engine is restored on destruction, so nested engines must end in reverse order.
    g_current = this;
    m_lastClock = m_clock.Now();
    m_scenes = std::make_unique<SceneManager>(*this);
    m_objects.reserve(256);
    m_behaviours.reserve(1024);
    m_destroyObjects.reserve(64);
    m_destroyComponents.reserve(64);
}

Engine::~Engine() {
    // Runs while services and g_current are still there, because destruction hooks and destructors
    // may call them.
    DestroyAll();
    m_scenes.reset();
    // Engine-owned routines may still hold on to services.
    m_routines.StopAll();
    // Services go last and in reverse, so no object outlives the world it lives in.
    m_systems.clear();
    // Popped one by one because a vector's own clear() promises no order of destruction.
    while (!m_services.empty())
        m_services.pop_back();
    g_current = m_previous;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

Time& Time::Get() {
    return Engine::Current().time();
}

void Engine::AddSystem(System* system) {
    if (!system || std::find(m_systems.begin(), m_systems.end(), system) != m_systems.end()) return;
    m_systems.push_back(system);
    // A stable sort keeps systems of equal Order in the order they were added.
    std::stable_sort(m_systems.begin(), m_systems.end(), [](System* a, System* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(System* system) {
    std::erase(m_systems, system);
}

template <class F> void Engine::ForEachBehaviour(F f) {
    // Behaviours created during the phase wait for the next one.
    const size_t count = m_behaviours.size();
    // Walks by index because a callback may add behaviours and reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->m_started && b->m_enableCalled) f(*b);
    }
}

void Engine::RunStarts() {
    // The size is read again each time, so behaviours created inside a Start are started in the
    // same pass.
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && !b->m_started && b->m_enableCalled) {
            // Set before the call, so a nested RunStarts can't start it twice.
            b->m_started = true;
            b->Start();
        }
    }
}

void Engine::Tick() {
    const double now = m_clock.Now();
    // A clock that steps back counts as no time passed.
    double real = std::max(0.0, now - m_lastClock);
    m_lastClock = now;
    m_time.realtimeSinceStartup += real;
    // Capped only after realtimeSinceStartup took the full amount: real time stays true, while a
    // long stall moves the game by at most maximumDeltaTime.
    real = std::min(real, static_cast<double>(m_time.maximumDeltaTime));

    ++m_time.frameCount;
    m_time.unscaledDeltaTime = static_cast<float>(real);
    m_time.unscaledTime += real;
    const float scale = std::max(0.0f, m_time.timeScale);
    const float scaledDelta = static_cast<float>(real) * scale;
    // Game time hasn't advanced yet, so routines resumed in the fixed steps see the previous
    // frame's time; the clock is set again after them.
    m_routines.SetClock(m_time.time, m_time.realtimeSinceStartup, m_time.frameCount);

    for (System* s : m_systems)
        s->BeginFrame();
    m_scenes->Advance();
    RunStarts();

    // Physics steps paced by scaled time; at time scale 0 none run.
    m_accumulator += scaledDelta;
    const double step = m_time.fixedDeltaTime;
    int steps = 0;
    // With a step of 0.02, an accumulator of 0.05 runs two steps and carries 0.01 over. The 1e-9
    // keeps a rounding error from delaying a step that is due.
    while (step > 0.0 && m_accumulator + 1e-9 >= step && steps < m_time.maximumFixedStepsPerFrame) {
        m_time.inFixedTimeStep = true;
        // Code that reads deltaTime during a fixed step gets the fixed length; the frame's own
        // value is put back after the loop.
        m_time.deltaTime = m_time.fixedDeltaTime;
        ForEachBehaviour([](Behaviour& b) { b.FixedUpdate(); });
        for (System* s : m_systems)
            s->FixedStep(m_time.fixedDeltaTime);
        // A separate loop, so event handlers run only after every system has finished its step.
        for (System* s : m_systems)
            s->DispatchFixedStepEvents();
        m_time.fixedTime += step;
        ++m_time.fixedStepCount;
        m_routines.ResumeFixedStep();
        m_time.inFixedTimeStep = false;
        m_accumulator -= step;
        ++steps;
        // Behaviours created during this step get their Start before the next FixedUpdate.
        RunStarts();
    }
    // At the step limit, a backlog of more than one step is dropped; carried over, it could keep
    // later frames at the limit too.
    if (steps == m_time.maximumFixedStepsPerFrame && m_accumulator > step) m_accumulator = 0.0;

    m_time.deltaTime = scaledDelta;
    m_time.time += scaledDelta;
    m_routines.SetClock(m_time.time, m_time.realtimeSinceStartup, m_time.frameCount);

    ForEachBehaviour([](Behaviour& b) { b.Update(); });
    // Frame routines resume after all Update calls and before any LateUpdate.
    m_routines.ResumeFrame();
    ForEachBehaviour([](Behaviour& b) { b.LateUpdate(); });
    for (System* s : m_systems)
        s->Render();
    m_routines.ResumeEndOfFrame();
    for (System* s : m_systems)
        s->EndFrame();
    FlushDestroyed();
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    // The vector holds pointers, so the raw pointer stays valid when it grows.
    m_objects.push_back(std::move(object));
    return raw;
}

void Engine::RegisterBehaviour(Behaviour* behaviour) {
    m_behaviours.push_back(behaviour);
}

void Engine::QueueDestroy(GameObject* object) {
    if (!object || object->m_destroyRequested) return;
    object->m_destroyRequested = true;
    m_destroyObjects.push_back(object);
}

void Engine::QueueDestroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Warning("[Engine] a Transform can't be destroyed on its own; destroy its GameObject");
        return;
    }
    // Components have no request flag like GameObject's, so the queue itself is searched for
    // duplicates.
    if (std::find(m_destroyComponents.begin(), m_destroyComponents.end(), component) == m_destroyComponents.end())
        m_destroyComponents.push_back(component);
}

void Engine::DestroyComponentNow(Component& component) {
    if (!component.IsAlive()) return;
    // Killed before its hooks, so they see it as destroyed and a nested call returns at the check
    // above.
    component.Kill();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) TearDown(*b);
}

void Engine::TearDown(Behaviour& b) {
    if (b.m_enableCalled) {
        b.m_enableCalled = false;
        b.StopAllRoutines();
        b.OnDisable();
    }
    b.StopAllRoutines();
    // OnDestroy pairs with Awake; a behaviour that never awoke gets neither.
    if (b.m_awoken) b.OnDestroy();
    // Nulled, not erased: erasing would shift the indices under a phase that is still walking the
    // list.
    std::replace(m_behaviours.begin(), m_behaviours.end(), &b, static_cast<Behaviour*>(nullptr));
    m_behavioursDirty = true;
}

void Engine::DestroyNow(GameObject& object) {
    // The whole subtree reads as destroyed before any destruction hook runs.
    std::vector<GameObject*> subtree;
    subtree.push_back(&object);
    // The list grows while it is walked, which gathers all descendants with parents ahead of their
    // children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children())
            subtree.push_back(&c->gameObject());
    for (GameObject* o : subtree) {
        o->m_destroyRequested = true;
        o->Kill();
        for (auto& c : o->m_components)
            c->Kill();
    }
    for (GameObject* o : subtree) {
        // Index loop: a destruction hook may still add components.
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(o->m_components[i].get())) TearDown(*b);
        }
    }
    m_behavioursDirty = true;
    // Only the top object is detached, so a surviving parent doesn't keep a pointer to a deleted
    // child.
    object.transform().DetachFromParent();
}

void Engine::FlushDestroyed() {
    // Destruction hooks may destroy more; loop until the queues are empty.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        if (!m_destroyComponents.empty()) {
            // Moved out first, so hooks can queue more without disturbing the loop over this
            // batch.
            auto components = std::move(m_destroyComponents);
            m_destroyComponents.clear();
            for (Component* c : components) {
                if (!c->IsAlive()) continue;
                GameObject& owner = c->gameObject();
                DestroyComponentNow(*c);
                // Frees the component; TearDown has already nulled its entry in m_behaviours.
                std::erase_if(owner.m_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
            m_destroyComponents.reserve(64);
        }
        if (!m_destroyObjects.empty()) {
            auto objects = std::move(m_destroyObjects);
            m_destroyObjects.clear();
            // A child queued along with its parent is already dead when its turn comes, so its
            // hooks don't run again.
            for (GameObject* o : objects)
                if (o->IsAlive()) DestroyNow(*o);
            m_destroyObjects.reserve(64);
        }
    }
    // Deletion waits until both queues are empty, so objects in a batch can still be asked whether
    // they are alive.
    if (m_behavioursDirty) {
        std::erase(m_behaviours, static_cast<Behaviour*>(nullptr));
        // Delete dead objects children first, so no transform outlives its parent's list.
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
            if (!(*it)->IsAlive()) it->reset();
        std::erase(m_objects, nullptr);
        m_behavioursDirty = false;
    }
}

void Engine::DestroyAll() {
    // Only roots are queued, since DestroyNow takes their children along.
    for (auto& o : m_objects)
        if (o && o->IsAlive() && !o->transform().parent()) QueueDestroy(o.get());
    FlushDestroyed();
    m_objects.clear();
    m_behaviours.clear();
}

GameObject* Engine::Find(std::string_view name) const {
    // When names repeat, the object created first wins; inactive and destroyed ones are passed
    // over.
    for (const auto& o : m_objects)
        if (o->IsAlive() && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

void Engine::SetApplicationPaused(bool paused) {
    // Reaches only behaviours that have started and are enabled.
    ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

} // namespace engine
