/*
 * Declares the static switchboard for the display and the component that does the drawing. The
 * outer class holds a Ref to the component, whose public fields carry the timing state between
 * frames.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/framework/StaticInstance.h"

#include <string>

namespace engine::ui {
class Text;
}

// A frames-per-second readout in a band along the top of the screen.
class FPSDisplay : public Plimber::StaticInstance<FPSDisplay> {
public:
    class FPSDisplayObject : public engine::Behaviour {
    public:
        float m_interval = 0.21f;
        // Seconds left until the text is rewritten; starting at 0 makes the first Update write it.
        float m_delay = 0.0f;
        // Running average of the frame time in seconds, not the last frame's own value.
        float m_deltaTime = 0.0f;
        std::string m_fps;

        void Show(bool value);
        void Show(bool value, float interval);
        void UpdateDisplay();
        // Height of the band and of its text, in pixels.
        int bandHeight() const { return m_band; }

        void Awake() override;
        void Update() override;

    private:
        // Null until Awake has made the label.
        engine::ui::Text* m_text = nullptr;
        int m_band = 0;
    };

    static bool enabled();
    static void SetEnabled(bool value);
    static float updateInterval();
    static void SetUpdateInterval(float interval);
    static void SetEnable(bool value, float interval);
    static bool active();
    static FPSDisplayObject* current();

private:
    friend class Plimber::StaticInstance<FPSDisplay>;
    FPSDisplay() = default;
    engine::Ref<FPSDisplayObject> m_current;
};
