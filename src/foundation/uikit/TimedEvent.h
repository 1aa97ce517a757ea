/*
 * Bundles the timing numbers of a move with two optional events. Nothing here waits or moves:
 * Start and End just invoke the matching event if it exists, and the code that uses the numbers
 * decides when to call them.
 */
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>

namespace Korvane::Core {

// A timed move: delays, a speed, and events at its start and end.
class TimedEvent {
public:
    using Listener = std::function<void()>;
    TimedEvent() = default;
    TimedEvent(float startDelay, float speed, float endDelay)
        : startDelay(startDelay), speed(speed), endDelay(endDelay) {}
    // Shares ownership of the given events, so objects built with the same event also share its
    // listeners. Null is accepted and leaves the event to be made on demand.
    TimedEvent(float startDelay, float speed, float endDelay, std::shared_ptr<engine::PersistentEvent<>> onStart,
               std::shared_ptr<engine::PersistentEvent<>> onEnd)
        : startDelay(startDelay), speed(speed), endDelay(endDelay), onStart(std::move(onStart)),
          onEnd(std::move(onEnd)) {}
    virtual ~TimedEvent() = default;

    float startDelay = 0.0f;
    float speed = 1.0f;
    float endDelay = 0.0f;
    // Missing after the plain constructor; adding a listener creates it.
    std::shared_ptr<engine::PersistentEvent<>> onStart, onEnd;

    float StartDelay() const { return startDelay; }
    float Speed() const { return speed; }
    float EndDelay() const { return endDelay; }

    // An override has to call this version or invoke onStart itself, or the start listeners hear
    // nothing.
    virtual void Start() {
        if (onStart) onStart->Invoke();
    }
    virtual void End() {
        if (onEnd) onEnd->Invoke();
    }
    engine::Event<>::Handle AddOnStart(Listener l) { return Ensure(onStart).AddListener(std::move(l)); }
    engine::Event<>::Handle AddOnEnd(Listener l) { return Ensure(onEnd).AddListener(std::move(l)); }
    void RemoveOnStart(engine::Event<>::Handle h) {
        if (onStart) onStart->Remove(h);
    }
    void RemoveOnEnd(engine::Event<>::Handle h) {
        if (onEnd) onEnd->Remove(h);
    }

private:
    // Takes the pointer by reference so that a new event is kept in the member and not in a copy.
    static engine::PersistentEvent<>& Ensure(std::shared_ptr<engine::PersistentEvent<>>& e) {
        if (!e) e = std::make_shared<engine::PersistentEvent<>>();
        return *e;
    }
};

} // namespace Korvane::Core
