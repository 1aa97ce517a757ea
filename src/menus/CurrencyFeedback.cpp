/*
 * Flies one icon from a start point to a target over a set time and fires events at both ends. The
 * Apply overloads fill in what the caller left out, first the target from defaultCurrencyEnd, then
 * the start from the screen centre, then the duration, and the last one hands over to Lerp. Lerp
 * runs ILerp as a routine, and its handle m_flight is what limits the effect to one flight. The
 * static calls do nothing while no instance exists.
 */
#include "menus/CurrencyFeedback.h"

#include "data/EconomyHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace Korvane::UI::CurrencyCore {

namespace {
void Log(const std::string& line) {
    engine::Log::Info("[CurrencyFeedback] " + line);
}
} // namespace

void CurrencyFeedback::Awake() {
    InitSinglenton(false);
    m_canvas = GetComponentInParent<engine::ui::Canvas>();
}

bool CurrencyFeedback::IsLerping() {
    return hasInstance() && instance()->m_flight.IsRunning();
}

// The depth is the near plane's distance plus the canvas's sort order, so 0.3 and 10 give 10.3.
// With no camera at all, the result stays in screen pixels.
engine::Vec3 CurrencyFeedback::ScreenCentre(engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    const auto& render = engine::Engine::Current().Service<engine::RenderSystem>();
    const float sortOrder =
        hasInstance() && instance()->m_canvas ? static_cast<float>(instance()->m_canvas->sortOrder) : 0.0f;
    const engine::Vec3 screen(static_cast<float>(render.screenWidth() / 2),
                              static_cast<float>(render.screenHeight() / 2),
                              (camera ? camera->nearClipPlane : 0.0f) + sortOrder);
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void CurrencyFeedback::Apply(float duration, engine::Camera* camera) {
    if (!hasInstance()) return;
    CurrencyFeedback* self = instance();
    if (!self->defaultCurrencyEnd) return;
    Log("Apply");
    Apply(self->defaultCurrencyEnd->transform().position(), duration, camera);
}

void CurrencyFeedback::Apply(engine::Vec3 target, float duration, engine::Camera* camera) {
    if (!hasInstance()) return;
    Apply(ScreenCentre(camera), target, duration);
}

// A negative duration asks for defaultDuration, which is how the hook's -1 works. Zero is kept as
// given: the icon waits one frame and then lands on the target.
void CurrencyFeedback::Apply(engine::Vec3 from, engine::Vec3 to, float duration) {
    if (!hasInstance()) return;
    CurrencyFeedback* self = instance();
    self->Lerp(from, to, duration < 0.0f ? self->defaultDuration : duration);
}

void CurrencyFeedback::BindHooks() {
    // The lambda captures nothing and finds the instance when called, so it can be bound before
    // the effect exists. A non-null target must point to at least three floats.
    EconomyHooks::Get().currencyFeedback = [](int, const float* target) {
        if (target)
            Apply(engine::Vec3(target[0], target[1], target[2]), -1.0f, nullptr);
        else
            Apply(-1.0f, nullptr);
    };
}

void CurrencyFeedback::Lerp(engine::Vec3 from, engine::Vec3 to, float duration) {
    // A second flight while one runs is dropped: one icon, one trip.
    if (m_flight.IsRunning() || !isActiveAndEnabled()) return;
    m_flight = StartRoutine(ILerp(from, to, duration));
}

engine::Routine CurrencyFeedback::ILerp(engine::Vec3 from, engine::Vec3 to, float duration) {
    Log("Duration: " + std::to_string(duration));
    float elapsed = 0.0f;
    if (lerpTarget) {
        lerpTarget->transform().SetPosition(from);
        if (autoDisableEnable) lerpTarget->SetActive(true);
    }
    OnStart.Fire();
    co_await engine::NextFrame{};
    while (elapsed < duration) {
        // Position is linear in time: 0.25 s into a 1 s flight is a quarter of the way. A duration
        // of 0 never enters the loop, so there is no division by zero.
        if (lerpTarget) lerpTarget->transform().SetPosition(from + (to - from) * (elapsed / duration));
        elapsed += engine::Time::Get().deltaTime;
        co_await engine::NextFrame{};
    }
    // The last step in the loop falls short of the target, since elapsed is still below duration
    // there; this puts the icon exactly on it.
    if (lerpTarget) lerpTarget->transform().SetPosition(to);
    if (autoDisableEnable) {
        co_await engine::WaitSeconds{autoDisableEnableDelay};
        if (lerpTarget) lerpTarget->SetActive(false);
    }
    // The routine is still running here and for one more frame, so a Lerp called directly from an
    // OnEnd handler is dropped.
    OnEnd.Fire();
    co_await engine::NextFrame{};
}

} // namespace Korvane::UI::CurrencyCore
