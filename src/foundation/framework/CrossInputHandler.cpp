/*
 * Turns polled input into events once per frame. Axes and named buttons share one small state
 * machine, in which the pressed flag lets onPress fire once per press while OnHold repeats every
 * frame. An axis counts as down once its size reaches a threshold. Mouse buttons bypass that
 * machine and pass on the engine's down and up edges directly.
 */
#include "foundation/framework/CrossInputHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/framework/DebugU.h"

#include <cmath>
#include <utility>

namespace Plimber {

void CrossInputHandler::InputActions::FireOnDown(float axisInput) {
    const engine::Time& time = engine::Time::Get();
    const auto now = static_cast<float>(time.time);
    if (!pressed) {
        onPress.Fire();
        // With a 0.2 s window, a press at 10.0 followed by one at 10.15 is a double tap. Zeroing
        // tapTime then makes a third press at 10.3 start a new pair.
        if (now <= tapTime + m_doubleTapMinDelay) {
            onDoubleTap.Fire();
            tapTime = 0.0f;
        } else {
            tapTime = now;
        }
        pressed = true;
    }
    OnHold.Fire();
    if (axisInput != 0.0f) onAxis.Fire(axisInput);
    // The frame of the press counts too: three frames of 0.016 s sum to 0.048 and still make a tap
    // at the 0.05 limit, four do not.
    tapDuration += time.deltaTime;
}

void CrossInputHandler::InputActions::FireOnRelease() {
    // Update calls this on every frame an axis is idle; the guard keeps those calls silent.
    if (!pressed) return;
    if (tapDuration <= m_tapMinDelay) OnTap.Fire();
    onRelease.Fire();
    tapDuration = 0.0f;
    pressed = false;
}

void CrossInputHandler::MouseActions::FireOnDown(int button) {
    if (button == 1) rightMB = true;
    if (button == 0) leftMB = true;
    onPress.Fire(button);
}

void CrossInputHandler::MouseActions::FireOnRelease(int button) {
    if (button == 1) rightMB = false;
    if (button == 0) leftMB = false;
    onRelease.Fire(button);
}

// Searches again whenever the held reference is empty, and can still return null.
CrossInputHandler* CrossInputHandler::instance() {
    if (CrossInputHandler* held = m_instance.Get()) return held;
    m_instance = engine::Engine::Current().FindObjectOfType<CrossInputHandler>();
    if (!m_instance && DebugU::enabled()) engine::Log::Warning("No CrossInputHandler instanse was found");
    return m_instance.Get();
}

void CrossInputHandler::Awake() {
    m_instance = this;
}

void CrossInputHandler::PollButton(const char* name, InputActions& actions) {
    const engine::Input& input = engine::Input::Get();
    // Buttons pass 0 as axis input, so onAxis does not fire for them.
    if (input.GetButton(name))
        actions.FireOnDown(0.0f);
    else if (input.GetButtonUp(name))
        actions.FireOnRelease();
}

void CrossInputHandler::Update() {
    const engine::Input& input = engine::Input::Get();
    for (auto [name, actions] : {std::pair{"Horizontal", &m_axis_hor}, std::pair{"Vertical", &m_axis_ver}}) {
        const float value = input.GetAxis(name);
        // The size is tested but the signed value is passed on, so a jump from -1 to 1 between two
        // frames stays one press.
        if (std::abs(value) >= m_minAxisInput)
            actions->FireOnDown(value);
        else
            actions->FireOnRelease();
    }
    m_mouse.FireOnAxis(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"));
    if (input.GetMouseButtonDown(0)) m_mouse.FireOnDown(0);
    if (input.GetMouseButtonDown(1)) m_mouse.FireOnDown(1);
    if (input.GetMouseButtonUp(0)) m_mouse.FireOnRelease(0);
    if (input.GetMouseButtonUp(1)) m_mouse.FireOnRelease(1);
    PollButton("Fire1", m_fire1);
    PollButton("Fire2", m_fire2);
    PollButton("Fire3", m_fire3);
    PollButton("Jump", m_jump);
    PollButton("Submit", m_submit);
    PollButton("Cancel", m_cancel);
}

} // namespace Plimber
