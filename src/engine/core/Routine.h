#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
class Routine;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Condition, Child };

struct RoutineState {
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

// Checked once per frame after the frame's updates.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        detail::Enqueue(h, detail::WaitKind::Condition, 0.0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || !condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto c = std::move(condition);
        detail::Enqueue(h, detail::WaitKind::Condition, 0.0, [c = std::move(c)] { return !c(); });
    }
    void await_resume() const noexcept {}
};

// Waits for a routine that was started elsewhere.
struct WaitForRoutine {
    RoutineHandle handle;
    bool await_ready() const noexcept { return handle.IsFinished(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        auto state = handle.State();
        detail::Enqueue(h, detail::WaitKind::Condition, 0.0, [state] { return state->finished; });
    }
    void await_resume() const noexcept {}
};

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
