#pragma once

#include "engine/core/System.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

// Pointer, touch and key state of the frame, read by game code. Screen points are pixels with the
// origin at the bottom left. The mouse is touch 0 unless the device reports real touches; the
// first real touch also drives mouse button 0. Runs first in every frame.
class Input final : public System {
public:
    static constexpr int kMouseButtons = 3;

    Input();
    ~Input() override;
    int Order() const override { return 0; }
    void BeginFrame() override;

    // The running engine's input.
    static Input& Get();

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec3 mousePosition() const { return Vec3(m_mouse, 0.0f); }

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(static_cast<size_t>(index)); }
    bool touchSupported() const { return m_sawRealTouch; }

    bool GetKey(KeyCode key) const { return m_keys[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return m_keysDown[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return m_keysUp[Index(key)]; }
    // The phone's back key; Escape on the desktop.
    bool BackPressed() const { return GetKeyDown(KeyCode::Escape); }

    // Named axes: "Horizontal", "Vertical" (arrow keys, -1..1), "Mouse X", "Mouse Y" (pointer
    // movement this frame, in units of 10 pixels). Unknown names read 0.
    float GetAxis(std::string_view name) const;
    // Named buttons: "Fire1" (mouse 0), "Submit" (Return), "Cancel" (Escape), "Jump" (Space).
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    void DefineAxis(std::string name, KeyCode negative, KeyCode positive);
    void DefineButton(std::string name, KeyCode key, int mouseButton = -1);

    // Text typed this frame (UTF-8), and the text an input method is still composing.
    const std::string& inputString() const { return m_inputString; }
    const std::string& compositionString() const { return m_composition; }
    // Opens and closes the platform's text input (the on-screen keyboard on a phone) while a field edits.
    void StartTextInput();
    void StopTextInput();
    bool textInputActive() const { return m_textInput; }

    DeviceOrientation deviceOrientation() const { return m_orientation; }
    void SetDeviceOrientation(DeviceOrientation o) { m_orientation = o; }

    // Tests queue pointer actions here; a frame with queued actions ignores the real devices.
    ScriptedInput& script() { return m_script; }

    // Other services that need raw window events (the UI backend) listen here.
    using EventHook = std::function<void(const SDL_Event&)>;
    void SetEventHook(EventHook hook) { m_eventHook = std::move(hook); }

private:
    struct NamedAxis {
        std::string name;
        KeyCode negative;
        KeyCode positive;
    };
    struct NamedButton {
        std::string name;
        KeyCode key;
        int mouseButton;
    };
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    const NamedButton* FindButton(std::string_view name) const;
    void StartFrame();
    void PumpDevices();
    void ApplyScripted();
    void PointerDown(int button, Vec2 p);
    void PointerUp(int button, Vec2 p);
    void PointerMove(Vec2 p);
    void FingerDown(int finger, Vec2 p);
    void FingerMove(int finger, Vec2 p);
    void FingerUp(int finger, Vec2 p);
    void SetKey(KeyCode key, bool down);

    std::array<bool, kMouseButtons> m_held{};
    std::array<bool, kMouseButtons> m_down{};
    std::array<bool, kMouseButtons> m_up{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> m_keys{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> m_keysDown{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> m_keysUp{};
    Vec2 m_mouse{0.0f};
    Vec2 m_mouseFrameStart{0.0f};
    std::vector<Touch> m_touches;
    bool m_sawRealTouch = false;
    std::vector<NamedAxis> m_axes;
    std::vector<NamedButton> m_buttons;
    DeviceOrientation m_orientation = DeviceOrientation::LandscapeLeft;
    ScriptedInput m_script;
    std::vector<ScriptedInput::Action> m_frameActions;
    EventHook m_eventHook;
    std::string m_inputString;
    std::string m_composition;
    bool m_textInput = false;
};

} // namespace engine
