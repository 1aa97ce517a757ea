#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Plimber {

// Polls the engine's input each frame and raises press, release, tap, double-tap, hold and axis
// events for the two movement axes and six named buttons, and axis and button events for the mouse.
class CrossInputHandler : public engine::Behaviour {
public:
    // One axis or button.
    struct InputActions {
        float tapTime = 0.0f; // game time of the last press that was not a double tap
        bool pressed = false;
        float tapDuration = 0.0f; // frame times summed while down

        engine::Event<> onPress;
        engine::Event<> onDoubleTap;
        engine::Event<> onRelease;
        engine::Event<> OnTap;
        engine::Event<> OnHold;
        engine::Event<float> onAxis;

        void FireOnDown(float axisInput);
        void FireOnRelease();
    };

    // Button 0 is the left, 1 the right.
    struct MouseActions {
        bool rightMB = false;
        bool leftMB = false;

        engine::Event<float, float> onMouseAxis;
        engine::Event<int> onPress;
        engine::Event<int> onRelease;

        void FireOnDown(int button);
        void FireOnRelease(int button);
        void FireOnAxis(float x, float y) { onMouseAxis.Fire(x, y); }
    };

    inline static float m_doubleTapMinDelay = 0.2f;
    inline static float m_tapMinDelay = 0.05f;
    inline static float m_minAxisInput = 0.1f;

    // The engine's axes are unsmoothed either way; the choice is kept for scenes that set it.
    bool m_rawAxis = true;
    MouseActions m_mouse;
    InputActions m_axis_hor, m_axis_ver;
    InputActions m_fire1, m_fire2, m_fire3;
    InputActions m_jump, m_submit, m_cancel;

    // The registered handler, else the first one among the loaded objects; none when there is none.
    static CrossInputHandler* instance();

    void Awake() override;
    void Update() override;

private:
    void PollButton(const char* name, InputActions& actions);
    inline static engine::Ref<CrossInputHandler> m_instance;
};

} // namespace Plimber
