#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <utility>

namespace Plimber {

// Null-safe raising of events: nothing happens when nobody listens.
class ActionExtensions {
public:
    template <class... Args, class... Passed> static void Fire(engine::Event<Args...>& event, Passed&&... args) {
        event.Fire(std::forward<Passed>(args)...);
    }
    template <class... Args, class... Passed> static void Fire(engine::Event<Args...>* event, Passed&&... args) {
        if (event) event->Fire(std::forward<Passed>(args)...);
    }
    template <class... Args, class... Passed>
    static void Fire(const std::function<void(Args...)>& action, Passed&&... args) {
        if (action) action(std::forward<Passed>(args)...);
    }

    // True when any bit of `flag` is set in `flags`, the sign bit included.
    static constexpr bool BitwiseComparisson(int flags, int flag) { return (flags & flag) != 0; }
};

} // namespace Plimber
