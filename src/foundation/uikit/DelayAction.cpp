/*
 * Runs each countdown as a routine that rewrites the label every frame, then raises the event and
 * lastly calls the callback. The label's text at Start serves as the template.
 */
#include "foundation/uikit/DelayAction.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace Korvane::Core {

void DelayAction::Start() {
    if (delayText) m_format = delayText->text;
    StartCount(-1.0f);
}

void DelayAction::StartCount(float overrideDelay) {
    StartCount(nullptr, overrideDelay);
}

void DelayAction::StartCount(std::function<void()> callback, float overrideDelay) {
    m_routine = StartRoutine(Wait(overrideDelay < 0.0f ? delay : overrideDelay, std::move(callback)));
}

engine::Routine DelayAction::Wait(float seconds, std::function<void()> callback) {
    float t = 0.0f;
    while (t < seconds) {
        if (delayText && delayText->IsAlive()) {
            std::string shown = m_format;
            // Counts elapsed seconds and wraps each minute: 75.4 shows 15.
            const std::string count = std::to_string(static_cast<int>(std::floor(std::fmod(t, 60.0f))));
            // The search resumes behind the inserted number; 7 is the length of "{DELAY}".
            for (size_t p = shown.find("{DELAY}"); p != std::string::npos; p = shown.find("{DELAY}", p + count.size()))
                shown.replace(p, 7, count);
            delayText->SetText(shown);
        }
        t += engine::Time::Get().deltaTime;
        co_await engine::EndOfFrame{};
    }
    // A wait of 0 seconds comes straight here and leaves the label alone.
    onDelayReachEnd.Invoke();
    if (callback) callback();
}

} // namespace Korvane::Core
