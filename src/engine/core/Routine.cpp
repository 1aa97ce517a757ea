/*
 * Runs coroutines cooperatively: a routine runs until it suspends, and a wait files its shared
 * state in the queue for that kind of wait. The frame loop's resume calls sweep those queues and
 * continue what is due. A routine awaiting another sits in no queue; Resume goes on with it once
 * the child completes. Scheduled routines end in Finish, whether completed or stopped, and a queue
 * entry left behind is dropped by its finished flag at a later sweep.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // An exception never crosses the frame: log it and end the routine.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // Takes over the old state so that its destructor ends a routine that was never started.
        Routine discard(std::move(*this));
        m_state = std::move(other.m_state);
    }
    return *this;
}

Routine::~Routine() {
    // Once a scheduler is set, the scheduler owns the coroutine frame, so only an unstarted
    // routine is destroyed here.
    if (m_state && m_state->handle && !m_state->scheduler) {
        auto h = m_state->handle;
        m_state->handle = nullptr;
        m_state->finished = true;
        h.destroy();
    }
}

// Returning false lets the parent continue at once, which happens when it has no scheduler or the
// child finishes without suspending.
bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto parentState = parent.promise().state;
    if (!parentState->scheduler) return false;
    return parentState->scheduler->StartChild(parentState, Release());
}

namespace detail {
void Enqueue(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double amount,
             std::function<bool()> condition) {
    auto state = h.promise().state;
    if (state->scheduler) state->scheduler->Enqueue(state, kind, amount, std::move(condition));
}
} // namespace detail

RoutineScheduler::RoutineScheduler() {
    Reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

void RoutineScheduler::StopAll() {
    for (Queue* q : {&m_nextFrame, &m_seconds, &m_realSeconds, &m_fixedStep, &m_endOfFrame, &m_condition}) {
        // Ending a routine may start or stop others: work on what is queued now.
        Queue queued = std::move(*q);
        q->clear();
        for (auto& s : queued) {
            // A queued child's parents wait on no queue: end the whole chain from the top.
            std::shared_ptr<detail::RoutineState> top = s;
            // Finish works downwards from parent to child, so ending only the queued child would
            // leave its parents suspended for good.
            while (auto parent = top->parent.lock())
                top = std::move(parent);
            Finish(*top);
        }
    }
}

void RoutineScheduler::Reserve(size_t n) {
    for (Queue* q : {&m_nextFrame, &m_seconds, &m_realSeconds, &m_fixedStep, &m_endOfFrame, &m_condition, &m_scratch})
        if (q->capacity() < n) q->reserve(n);
}

size_t RoutineScheduler::WaitingCount() const {
    return m_nextFrame.size() + m_seconds.size() + m_realSeconds.size() + m_fixedStep.size() + m_endOfFrame.size() +
           m_condition.size();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    auto state = routine.Release();
    if (!state || !state->handle) return RoutineHandle();
    state->scheduler = this;
    state->owner = owner;
    RoutineHandle handle(state);
    // Runs the routine up to its first suspension before Start returns, so the handle may already
    // belong to a finished routine.
    Resume(state);
    return handle;
}

bool RoutineScheduler::StartChild(const std::shared_ptr<detail::RoutineState>& parent,
                                  std::shared_ptr<detail::RoutineState> child) {
    if (!child || !child->handle) return false;
    child->scheduler = this;
    child->owner = parent->owner;
    child->parent = parent;
    parent->child = child;
    parent->kind = detail::WaitKind::Child;
    Resume(child);
    if (child->finished) {
        parent->child.reset();
        parent->kind = detail::WaitKind::None;
        return false; // the child completed at once: the parent goes on without waiting
    }
    // Set only after the child has really suspended. If the child completes inside the Resume
    // above, the parent is still running, and Resume must not continue it a second time; this
    // flag, still false, prevents that.
    parent->waitingChild = true;
    return true;
}

void RoutineScheduler::Enqueue(std::shared_ptr<detail::RoutineState> state, detail::WaitKind kind, double amount,
                               std::function<bool()> condition) {
    state->kind = kind;
    switch (kind) {
    case detail::WaitKind::NextFrame:
        // Stamped so that ResumeFrame can tell a wait made in this frame from an older one.
        state->frame = m_frame;
        m_nextFrame.push_back(std::move(state));
        break;
    case detail::WaitKind::Seconds:
        // The deadline is absolute: waiting 0.5 at scaled time 2.0 gives 2.5, and the first sweep
        // at or after that resumes it.
        state->until = m_scaledTime + amount;
        m_seconds.push_back(std::move(state));
        break;
    case detail::WaitKind::RealSeconds:
        state->until = m_realTime + amount;
        m_realSeconds.push_back(std::move(state));
        break;
    case detail::WaitKind::FixedStep:
        m_fixedStep.push_back(std::move(state));
        break;
    case detail::WaitKind::EndOfFrame:
        m_endOfFrame.push_back(std::move(state));
        break;
    case detail::WaitKind::Condition:
        state->condition = std::move(condition);
        m_condition.push_back(std::move(state));
        break;
    default:
        break;
    }
}

void RoutineScheduler::Finish(detail::RoutineState& state) {
    if (state.finished) return;
    // Set before anything is torn down, because destroying the frame runs the destructors of its
    // locals, and a call from there back into Stop or Finish must return early.
    state.finished = true;
    state.kind = detail::WaitKind::None;
    state.condition = nullptr;
    if (state.child) {
        auto child = std::move(state.child);
        Stop(child);
    }
    if (state.handle) {
        auto h = state.handle;
        // Cleared before destroy so that nothing reached from those destructors can use the dying
        // handle.
        state.handle = nullptr;
        h.destroy();
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<detail::RoutineState>& state) {
    if (!state || state->finished) return;
    if (state->running) {
        // Stopping itself from inside: end it when it next suspends.
        state->stopRequested = true;
        return;
    }
    Finish(*state);
}

// Takes the state by value to keep it alive while its frame is destroyed. The loop climbs from a
// completed child to its waiting parent instead of recursing.
void RoutineScheduler::Resume(std::shared_ptr<detail::RoutineState> state) {
    while (state && !state->finished) {
        state->kind = detail::WaitKind::None;
        state->running = true;
        state->handle.resume();
        state->running = false;
        const bool done = state->handle.done();
        // Still suspended and not asked to stop: the wait it has just made will bring it back.
        if (!done && !state->stopRequested) return;
        auto parent = state->parent.lock();
        Finish(*state);
        if (!done || !parent || parent->finished || !parent->waitingChild) return;
        parent->waitingChild = false;
        parent->child.reset();
        state = std::move(parent);
    }
}

template <class Due> void RoutineScheduler::Sweep(Queue& queue, Due due) {
    // Compacts in place: swapping with a scratch vector would hand a long queue a short
    // buffer now and then, and the frame would allocate to grow it back.
    const size_t count = queue.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // Moved out first, since a resumed routine may enqueue itself here and make the vector
        // reallocate.
        std::shared_ptr<detail::RoutineState> s = std::move(queue[i]);
        if (s->finished) continue;
        if (due(*s)) {
            // Re-enqueues land past `count`, so a routine resumes at most once per sweep.
            Resume(std::move(s));
        } else {
            queue[kept++] = std::move(s);
        }
    }
    // Removes only the gap between kept and new entries. With a, b, c queued and b due and waiting
    // again, a and c move to slots 0 and 1, b lands in slot 3, slot 2 is erased, and a, c, b
    // remain.
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(kept), queue.begin() + static_cast<std::ptrdiff_t>(count));
}

void RoutineScheduler::ResumeFixedStep() {
    Sweep(m_fixedStep, [](const detail::RoutineState&) { return true; });
}

void RoutineScheduler::ResumeFrame() {
    const long frame = m_frame;
    // A wait made in frame 7 fails 7 < 7 and becomes due in frame 8.
    Sweep(m_nextFrame, [frame](const detail::RoutineState& s) { return s.frame < frame; });
    const double t = m_scaledTime;
    // The queues are swept in turn, so a routine resumed above that now waits zero seconds is
    // resumed again in this same call.
    Sweep(m_seconds, [t](const detail::RoutineState& s) { return t >= s.until; });
    const double rt = m_realTime;
    Sweep(m_realSeconds, [rt](const detail::RoutineState& s) { return rt >= s.until; });
    // An empty condition counts as met, so such a wait ends at the next sweep.
    Sweep(m_condition, [](const detail::RoutineState& s) { return !s.condition || s.condition(); });
}

void RoutineScheduler::ResumeEndOfFrame() {
    Sweep(m_endOfFrame, [](const detail::RoutineState&) { return true; });
}

} // namespace engine
