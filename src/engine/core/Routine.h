#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Condition, Child };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    std::weak_ptr<RoutineState> parent;
    std::shared_ptr<RoutineState> child;
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    long frame = 0;
    std::function<bool()> condition; // resume when it returns true
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool waitingChild = false;
};

} // namespace detail

// A handle to a started routine; reads as finished once it completes or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : m_state(std::move(state)) {}
    bool IsRunning() const { return m_state && !m_state->finished; }
    bool IsFinished() const { return !IsRunning(); }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<detail::RoutineState>& State() const { return m_state; }

private:
    std::shared_ptr<detail::RoutineState> m_state;
};

// The coroutine type of every routine: `Routine Foo() { co_await WaitSeconds{1}; }`.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_state(std::move(other.m_state)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine(); // destroys a routine that was never started

    // Awaiting a routine inside another runs it as a child and resumes when it completes.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

    std::shared_ptr<detail::RoutineState> Release() { return std::move(m_state); }
    bool Valid() const { return m_state != nullptr; }

private:
    explicit Routine(std::shared_ptr<detail::RoutineState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> m_state;
};

namespace detail {
inline RoutineState& StateOf(std::coroutine_handle<Routine::promise_type> h) {
    return *h.promise().state;
}
void Enqueue(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double amount,
             std::function<bool()> condition = {});
} // namespace detail

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Enqueue(h, detail::WaitKind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// Scaled game time: frozen while the time scale is 0.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Enqueue(h, detail::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Unscaled real time: runs on through a paused game.
struct WaitSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Enqueue(h, detail::WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes after the next physics step, once that step's contacts were reported.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Enqueue(h, detail::WaitKind::FixedStep, 0.0);
    }
    void await_resume() const noexcept {}
};

// Resumes after the frame was drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Enqueue(h, detail::WaitKind::EndOfFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// GCC 12 mishandles temporaries with a destructor inside a co_await expression: it destroys
// them twice. The awaitables that carry state keep it outside themselves and are trivially
// destructible, so `co_await WaitForRoutine{handle}` and `co_await WaitUntil{[this] {...}}` are
// safe. A lambda that owns what it captures (a shared_ptr, a Ref, a string by value) is itself
// such a temporary: name it first, `auto done = [p] { return p->ready; }; co_await WaitUntil{done};`.
// (An awaitable built but never awaited leaks its condition.)

// Checked once per frame after the frame's updates.
class WaitUntil {
public:
    template <class F>
    requires std::constructible_from<std::function<bool()>, F &&> WaitUntil(F&& condition)
        : m_condition(new std::function<bool()>(std::forward<F>(condition))) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;

    bool await_ready() {
        if (!*m_condition || !(*m_condition)()) return false;
        delete m_condition;
        m_condition = nullptr;
        return true;
    }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        std::function<bool()> c = std::move(*m_condition);
        delete m_condition;
        m_condition = nullptr;
        detail::Enqueue(h, detail::WaitKind::Condition, 0.0, std::move(c));
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()>* m_condition;
};

class WaitWhile {
public:
    template <class F>
    requires std::constructible_from<std::function<bool()>, F &&> WaitWhile(F&& condition)
        : m_condition(new std::function<bool()>(std::forward<F>(condition))) {}
    WaitWhile(const WaitWhile&) = delete;
    WaitWhile& operator=(const WaitWhile&) = delete;

    bool await_ready() {
        if (*m_condition && (*m_condition)()) return false;
        delete m_condition;
        m_condition = nullptr;
        return true;
    }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        std::function<bool()> c = std::move(*m_condition);
        delete m_condition;
        m_condition = nullptr;
        detail::Enqueue(h, detail::WaitKind::Condition, 0.0, [c = std::move(c)] { return !c(); });
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()>* m_condition;
};

// Waits for a routine that was started elsewhere.
class WaitForRoutine {
public:
    WaitForRoutine(const RoutineHandle& handle) : m_state(handle.State().get()) {}

    bool await_ready() const noexcept { return !m_state || m_state->finished; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        // The caller's handle keeps the state alive up to here; the wait holds it from now on.
        std::shared_ptr<detail::RoutineState> state = m_state->shared_from_this();
        detail::Enqueue(h, detail::WaitKind::Condition, 0.0, [state = std::move(state)] { return state->finished; });
    }
    void await_resume() const noexcept {}

private:
    detail::RoutineState* m_state;
};

static_assert(std::is_trivially_destructible_v<WaitUntil> && std::is_trivially_destructible_v<WaitWhile> &&
              std::is_trivially_destructible_v<WaitForRoutine>);

// Owns every waiting routine and resumes them in the frame phases.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Behaviour* owner);
    void Stop(const std::shared_ptr<detail::RoutineState>& state);
    // Ends every waiting routine (engine shutdown).
    void StopAll();

    void SetClock(double scaledTime, double realTime, long frame) {
        m_scaledTime = scaledTime;
        m_realTime = realTime;
        m_frame = frame;
    }
    void ResumeFixedStep();
    void ResumeFrame(); // next-frame, seconds, real seconds and condition waits
    void ResumeEndOfFrame();

    size_t WaitingCount() const;
    void Reserve(size_t n);

    // Used by the awaitables.
    void Enqueue(std::shared_ptr<detail::RoutineState> state, detail::WaitKind kind, double amount,
                 std::function<bool()> condition);
    bool StartChild(const std::shared_ptr<detail::RoutineState>& parent, std::shared_ptr<detail::RoutineState> child);

private:
    using Queue = std::vector<std::shared_ptr<detail::RoutineState>>;
    void Resume(std::shared_ptr<detail::RoutineState> state);
    void Finish(detail::RoutineState& state);
    template <class Due> void Sweep(Queue& queue, Due due);

    Queue m_nextFrame, m_seconds, m_realSeconds, m_fixedStep, m_endOfFrame, m_condition;
    Queue m_scratch;
    double m_scaledTime = 0.0;
    double m_realTime = 0.0;
    long m_frame = 0;
};

} // namespace engine
