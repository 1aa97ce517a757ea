#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace engine::ui {
class Text;
}

namespace Korvane::Core {

// Waits a number of seconds while its label counts them through "{DELAY}", then raises its event.
class DelayAction final : public engine::Behaviour {
public:
    float delay = 1.0f;
    engine::ui::Text* delayText = nullptr;
    engine::PersistentEvent<> onDelayReachEnd;

    const std::string& DelayTextFormat() const { return m_format; }
    const engine::RoutineHandle& ActionCoroutine() const { return m_routine; }

    // A negative override waits `delay`. A new start runs beside one already running.
    void StartCount(float overrideDelay = -1.0f);
    void StartCount(std::function<void()> callback, float overrideDelay = -1.0f);

    void Start() override;

private:
    engine::Routine Wait(float seconds, std::function<void()> callback);
    std::string m_format;
    engine::RoutineHandle m_routine;
};

} // namespace Korvane::Core
