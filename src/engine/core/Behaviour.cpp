/*
 * Drives a component's enable and disable hooks and ties its routines and delayed calls to its
 * lifetime. StartRoutine hands a routine to the engine's scheduler and remembers its state, so
 * that disabling or destroying the behaviour can stop it. Invoke and InvokeRepeating are routines
 * too, with a name kept beside the handle for lookup and cancelling. Starting any of them needs a
 * living, enabled behaviour on an active object.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Behaviour::~Behaviour() {
    // A routine left in the scheduler could resume into a destroyed behaviour.
    for (auto& s : m_routines)
        if (s && s->scheduler) s->scheduler->Stop(s);
}

bool Behaviour::isActiveAndEnabled() const {
    return IsAlive() && m_enabled && gameObject().activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (value == m_enabled) return;
    m_enabled = value;
    // While the object is inactive only the flag changes; no hook runs here.
    if (!IsAlive() || !gameObject().activeInHierarchy()) return;
    if (value) {
        if (!m_awoken) {
            m_awoken = true;
            Awake();
        }
        // Both flags are checked again because Awake may itself call SetEnabled: if it disabled
        // the behaviour, OnEnable must not run.
        if (!m_enableCalled && m_enabled) {
            m_enableCalled = true;
            OnEnable();
        }
    } else if (m_enableCalled) {
        // Cleared before the hook, so a nested disable can't run OnDisable twice.
        m_enableCalled = false;
        StopAllRoutines();
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("[Behaviour] a routine can't start on '" + (IsAlive() ? name() : std::string("?")) +
                     "': the object is inactive or the component disabled");
        return RoutineHandle();
    }
    // Drop finished entries so the list doesn't grow with every start.
    std::erase_if(m_routines, [](const std::shared_ptr<detail::RoutineState>& s) { return s->finished; });
    auto handle = Engine::Current().routines().Start(std::move(routine), this);
    // Starting runs the routine up to its first wait, so it may already be over and need no
    // tracking.
    if (handle.IsRunning()) m_routines.push_back(handle.State());
    return handle;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (handle.State() && handle.State()->scheduler) handle.State()->scheduler->Stop(handle.State());
}

void Behaviour::StopAllRoutines() {
    // Stopping may finish routines that start others; work on a snapshot.
    auto routines = std::move(m_routines);
    m_routines.clear();
    for (auto& s : routines)
        if (s->scheduler) s->scheduler->Stop(s);
    // The routines behind these entries were stopped above, since StartRoutine tracks them as
    // well.
    m_invokes.clear();
}

Routine Behaviour::InvokeRoutine(std::function<void()> fn, float delay, float repeat) {
    // Repeats keep to their own schedule: waiting `repeat` from each late resume would let
    // every frame's lateness add up.
    const Time& time = Time::Get();
    double due = time.time + delay;
    co_await WaitSeconds{delay};
    fn();
    // Invoke passes a repeat of 0 to get a single call.
    if (repeat <= 0.0f) co_return;
    for (;;) {
        due += repeat;
        // With a repeat of 0.5, a call due at 11.0 that resumes at 11.02 waits 0.48 and aims for
        // 11.5. If it is more than a period late the wait is 0, so missed calls are caught up and
        // not skipped.
        co_await WaitSeconds{std::max(0.0, due - time.time)};
        fn();
    }
}

void Behaviour::PruneInvokes() {
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.handle.IsFinished(); });
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, float delaySeconds) {
    // Entries are dropped only when the list is next used, so this keeps finished calls from
    // piling up.
    PruneInvokes();
    auto handle = StartRoutine(InvokeRoutine(std::move(fn), delaySeconds, 0.0f));
    if (handle.IsRunning()) m_invokes.push_back({std::move(name), handle});
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    // InvokeRoutine would take such a repeat as a single call, so it is refused here.
    if (repeatSeconds <= 0.0f) {
        Log::Warning("[Behaviour] InvokeRepeating needs a positive repeat rate; '" + name + "' not scheduled");
        return;
    }
    PruneInvokes();
    auto handle = StartRoutine(InvokeRoutine(std::move(fn), delaySeconds, repeatSeconds));
    if (handle.IsRunning()) m_invokes.push_back({std::move(name), handle});
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(),
                       [&](const InvokeEntry& e) { return e.name == name && e.handle.IsRunning(); });
}

bool Behaviour::IsInvoking() const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [](const InvokeEntry& e) { return e.handle.IsRunning(); });
}

void Behaviour::CancelInvoke(std::string_view name) {
    // Names needn't be unique; every call with this name is stopped.
    for (auto& e : m_invokes)
        if (e.name == name) StopRoutine(e.handle);
    PruneInvokes();
}

void Behaviour::CancelInvoke() {
    for (auto& e : m_invokes)
        StopRoutine(e.handle);
    m_invokes.clear();
}

} // namespace engine
