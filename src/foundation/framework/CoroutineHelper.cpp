/*
 * Keeps one entry per tag, holding a host component, a count of running routines and a serial.
 * Starting a routine makes or reuses the entry, then runs a wrapper on the helper itself. The
 * wrapper starts the caller's routine on the tag's host, waits for it, lowers the count and calls
 * the finish callback. Since the wrapper does not live on the host, stopping the host's routines
 * leaves it able to do that bookkeeping.
 */
#include "foundation/framework/CoroutineHelper.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/framework/DebugU.h"

namespace Plimber {

void CoroutineHelper::Tavrin::OnEnable() {
    if (CoroutineHelper::hasInstance())
        gameObject().transform().SetParent(&CoroutineHelper::instance()->gameObject().transform());
}

CoroutineHelper::Tavrin* CoroutineHelper::Host(const std::string& tag) const {
    auto it = m_coroutinesTags.find(tag);
    return it == m_coroutinesTags.end() ? nullptr : it->second.host.Get();
}

void CoroutineHelper::StartCoroutine(engine::Routine routine, const std::string& tag, bool clearOnFinish) {
    // The callback looks the helper and the entry up afresh, because either may be gone by the
    // time the routine ends.
    StartCoroutine(std::move(routine), tag, [tag, clearOnFinish] {
        if (!clearOnFinish || !hasInstance()) return;
        auto* self = instance();
        auto it = self->m_coroutinesTags.find(tag);
        // A second routine of the tag may still run on the host: it goes with the last one.
        if (it != self->m_coroutinesTags.end() && it->second.running == 0) self->DisposeMono(tag);
    });
}

// An empty tag is ignored: the routine never starts and finish is not called.
void CoroutineHelper::StartCoroutine(engine::Routine routine, const std::string& tag, std::function<void()> finish) {
    if (tag.empty()) return;
    CoroutineHelper* self = instance();
    Entry& entry = self->m_coroutinesTags[tag];
    // A new map entry starts with serial 0, so 0 means "not numbered yet" and real serials begin
    // at 1.
    if (entry.serial == 0) entry.serial = ++self->m_nextSerial;
    // An entry can outlive its host; only the host is then made anew, while serial and count carry
    // on.
    if (!entry.host) {
        engine::GameObject* object = engine::GameObject::Create(tag, &self->gameObject().transform());
        entry.host = object->AddComponent<Tavrin>();
    }
    ++entry.running;
    self->engine::Behaviour::StartRoutine(self->Routine(std::move(routine), tag, std::move(finish)));
}

// The tag and callback are taken by value because they must live in the coroutine's frame across
// the wait.
engine::Routine CoroutineHelper::Routine(engine::Routine routine, std::string tag, std::function<void()> finish) {
    Tavrin* host = Host(tag);
    const auto started = m_coroutinesTags.find(tag);
    const uint64_t serial = started != m_coroutinesTags.end() ? started->second.serial : 0;
    engine::RoutineHandle handle = host ? host->StartRoutine(std::move(routine)) : engine::RoutineHandle();
    // A named awaitable: temporaries with owning captures inside co_await are not safe on every compiler.
    engine::WaitForRoutine wait{handle};
    co_await wait;
    // A tag disposed and started again while this one waited counts only its own routines.
    if (auto it = m_coroutinesTags.find(tag); it != m_coroutinesTags.end() && it->second.serial == serial)
        --it->second.running;
    // Runs after the count is lowered, since the clearOnFinish callback disposes the host only
    // when it reads 0.
    if (finish) finish();
}

void CoroutineHelper::StopCoroutine(const std::string& tag) {
    Tavrin* host = hasInstance() ? instance()->Host(tag) : nullptr;
    if (!host) {
        if (DebugU::enabled()) engine::Log::Warning("[CoroutineHelper] helper[" + tag + "] wasn't found.");
        return;
    }
    host->StopAllRoutines();
}

// Erasing the entry retires its serial: if serial 1 is disposed and the tag restarts as 2, a
// wrapper holding 1 leaves the new count alone.
void CoroutineHelper::DisposeMono(const std::string& tag) {
    auto it = m_coroutinesTags.find(tag);
    if (it == m_coroutinesTags.end()) return;
    if (Tavrin* host = it->second.host.Get()) {
        host->StopAllRoutines();
        engine::Destroy(&host->gameObject());
    }
    m_coroutinesTags.erase(it);
}

// The deadline is fixed here, at construction, not when the wait begins.
WaitForUnscaledSeconds::WaitForUnscaledSeconds(float seconds)
    : m_waitTime(engine::Time::Get().realtimeSinceStartup + seconds) {}

bool WaitForUnscaledSeconds::keepWaiting() const {
    return engine::Time::Get().realtimeSinceStartup < m_waitTime;
}

} // namespace Plimber
