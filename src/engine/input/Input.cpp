/*
 * Turns SDL events or queued script actions into the frame's mouse, touch, key and text state.
 * BeginFrame first clears the one-frame flags and retires finished touches, then applies either
 * the script or the real devices, while held buttons and keys carry over. Both sources feed the
 * same pointer, finger and key helpers, so game code sees the same transitions from either. Until
 * a real finger is seen, mouse button 0 is mirrored as touch 0.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {
namespace {
// Keys that aren't listed become None, which SetKey ignores.
KeyCode FromSdl(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_F1:
        return KeyCode::F1;
    default:
        return KeyCode::None;
    }
}

// SDL counts y down from the top of the window; the game counts it up from the bottom.
Vec2 WindowPoint(Uint32 windowId, int x, int y) {
    // In a window 600 high, y = 100 becomes 500. If the window no longer exists, the height stays
    // 0 and y comes out as -100.
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    return Vec2(static_cast<float>(x), static_cast<float>(h - y));
}

// SDL gives finger positions as fractions of the window, so they are scaled by its size: (0.25,
// 0.25) in 800 x 600 becomes (200, 450).
Vec2 FingerPoint(const SDL_TouchFingerEvent& e) {
    SDL_Window* win = SDL_GetWindowFromID(e.windowID);
    if (!win) win = SDL_GetMouseFocus();
    int w = 0, h = 0;
    if (win) SDL_GetWindowSize(win, &w, &h);
    return Vec2(e.x * static_cast<float>(w), (1.0f - e.y) * static_cast<float>(h));
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2. Callers must
// test for -1 before using the result as an index.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

Input::Input() {
    m_touches.reserve(10);
    m_frameActions.reserve(8);
    m_inputString.reserve(64);
    DefineAxis("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow);
    DefineAxis("Vertical", KeyCode::DownArrow, KeyCode::UpArrow);
    DefineButton("Fire1", KeyCode::LeftControl, 0);
    DefineButton("Submit", KeyCode::Return);
    DefineButton("Cancel", KeyCode::Escape);
    DefineButton("Jump", KeyCode::Space);
}

Input::~Input() = default;

Input& Input::Get() {
    return Engine::Current().Service<Input>();
}

// Out-of-range buttons read false, which lets a named button use -1 for "no mouse button".
bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < kMouseButtons && m_held[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && m_down[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && m_up[static_cast<size_t>(b)];
}

// A known name is rebound in place, so a game can override the bindings made in the constructor.
void Input::DefineAxis(std::string name, KeyCode negative, KeyCode positive) {
    for (auto& a : m_axes)
        if (a.name == name) {
            a.negative = negative;
            a.positive = positive;
            return;
        }
    m_axes.push_back({std::move(name), negative, positive});
}

void Input::DefineButton(std::string name, KeyCode key, int mouseButton) {
    for (auto& b : m_buttons)
        if (b.name == name) {
            b.key = key;
            b.mouseButton = mouseButton;
            return;
        }
    m_buttons.push_back({std::move(name), key, mouseButton});
}

float Input::GetAxis(std::string_view name) const {
    // Measured from the start of the frame: 25 pixels to the right reads 2.5.
    if (name == "Mouse X") return (m_mouse.x - m_mouseFrameStart.x) * 0.1f;
    if (name == "Mouse Y") return (m_mouse.y - m_mouseFrameStart.y) * 0.1f;
    // Holding both keys cancels out to 0.
    for (const auto& a : m_axes)
        if (a.name == name) return (GetKey(a.positive) ? 1.0f : 0.0f) - (GetKey(a.negative) ? 1.0f : 0.0f);
    return 0.0f;
}

// The pointer leads into m_buttons, so it is good only until the next DefineButton, which may move
// the elements.
const Input::NamedButton* Input::FindButton(std::string_view name) const {
    for (const auto& b : m_buttons)
        if (b.name == name) return &b;
    return nullptr;
}

bool Input::GetButton(std::string_view name) const {
    const NamedButton* b = FindButton(name);
    return b && (GetKey(b->key) || GetMouseButton(b->mouseButton));
}
bool Input::GetButtonDown(std::string_view name) const {
    const NamedButton* b = FindButton(name);
    return b && (GetKeyDown(b->key) || GetMouseButtonDown(b->mouseButton));
}
bool Input::GetButtonUp(std::string_view name) const {
    const NamedButton* b = FindButton(name);
    return b && (GetKeyUp(b->key) || GetMouseButtonUp(b->mouseButton));
}

void Input::StartFrame() {
    m_down.fill(false);
    m_up.fill(false);
    m_keysDown.fill(false);
    m_keysUp.fill(false);
    // Saved before new events move the pointer, because the mouse axes measure from here.
    m_mouseFrameStart = m_mouse;
    m_inputString.clear(); // keeps its capacity: nothing is allocated while nothing is typed
    // Touches that ended stayed readable for the rest of that frame and are removed here, before
    // new events arrive.
    std::erase_if(m_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : m_touches) {
        // A finger still down counts as resting until a move in this frame says otherwise.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
}

void Input::BeginFrame() {
    StartFrame();
    if (m_script.TakeFrame(m_frameActions)) {
        ApplyScripted();
        // The real devices still get drained so their events don't pile up behind a test.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
        return;
    }
    PumpDevices();
}

void Input::ApplyScripted() {
    for (const auto& a : m_frameActions) {
        switch (a.kind) {
        case ScriptedInput::Kind::Press:
            // Finger 0 stands for the mouse. The pointer moves before the press, so
            // mousePosition() already matches it.
            if (a.finger == 0) {
                PointerMove(a.point);
                PointerDown(0, a.point);
            } else {
                FingerDown(a.finger, a.point);
            }
            break;
        case ScriptedInput::Kind::Move:
            if (a.finger == 0)
                PointerMove(a.point);
            else
                FingerMove(a.finger, a.point);
            break;
        case ScriptedInput::Kind::Release:
            if (a.finger == 0)
                PointerUp(0, m_mouse);
            else {
                // The finger lifts where it last was; one that has no touch is skipped.
                for (const auto& t : m_touches)
                    if (t.fingerId == a.finger) {
                        FingerUp(a.finger, t.position);
                        break;
                    }
            }
            break;
        case ScriptedInput::Kind::KeyDown:
            SetKey(a.key, true);
            break;
        case ScriptedInput::Kind::KeyUp:
            SetKey(a.key, false);
            break;
        case ScriptedInput::Kind::Text:
            m_inputString += a.text;
            // Committed text replaces what was being composed, so the composition ends here.
            m_composition.clear();
            break;
        case ScriptedInput::Kind::Compose:
            m_composition = a.text;
            break;
        }
    }
    m_frameActions.clear();
}

void Input::PumpDevices() {
    // Without SDL's video subsystem no devices are read, but scripted input still works.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The hook sees each event before it is handled here, including kinds the switch ignores.
        if (m_eventHook) m_eventHook(e);
        switch (e.type) {
        case SDL_QUIT:
            if (Engine* eng = Engine::CurrentOrNull()) eng->RequestQuit();
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is not a new press.
            if (!e.key.repeat) SetKey(FromSdl(e.key.keysym.sym), true);
            break;
        case SDL_KEYUP:
            SetKey(FromSdl(e.key.keysym.sym), false);
            break;
        case SDL_MOUSEMOTION: {
            const Vec2 p = WindowPoint(e.motion.windowID, e.motion.x, e.motion.y);
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                m_mouse = p; // the finger already moved its touch
            else
                PointerMove(p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = MouseButtonIndex(e.button.button);
            if (b < 0) break;
            const Vec2 p = WindowPoint(e.button.windowID, e.button.x, e.button.y);
            // A click may come without a motion event before it, so the pointer position is
            // updated here too.
            m_mouse = p;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                // Synthesised from the first finger: drives button 0 but adds no touch of its own.
                m_held[static_cast<size_t>(b)] = down;
                (down ? m_down : m_up)[static_cast<size_t>(b)] = true;
            } else if (down) {
                PointerDown(b, p);
            } else {
                PointerUp(b, p);
            }
            break;
        }
        case SDL_TEXTINPUT:
            m_inputString += e.text.text;
            m_composition.clear();
            break;
        case SDL_TEXTEDITING:
            m_composition = e.edit.text;
            break;
        case SDL_FINGERDOWN:
            // Set before the touch is added and not cleared again: from here on the mouse creates
            // no touches.
            m_sawRealTouch = true;
            FingerDown(static_cast<int>(e.tfinger.fingerId), FingerPoint(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            FingerMove(static_cast<int>(e.tfinger.fingerId), FingerPoint(e.tfinger));
            break;
        case SDL_FINGERUP:
            FingerUp(static_cast<int>(e.tfinger.fingerId), FingerPoint(e.tfinger));
            break;
        default:
            break;
        }
    }
}

void Input::StartTextInput() {
    // Set even without SDL video, so textInputActive() also answers correctly in a run without a
    // window.
    m_textInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    m_textInput = false;
    // Unfinished text belongs to the field being closed and must not show up in the next one.
    m_composition.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void Input::PointerDown(int button, Vec2 p) {
    // The button must be 0 to 2; the index isn't checked here.
    m_held[static_cast<size_t>(button)] = true;
    m_down[static_cast<size_t>(button)] = true;
    if (button == 0 && !m_sawRealTouch) FingerDown(0, p);
}

void Input::PointerUp(int button, Vec2 p) {
    // A release without a held button is dropped and sets no up flag.
    if (!m_held[static_cast<size_t>(button)]) return;
    m_held[static_cast<size_t>(button)] = false;
    m_up[static_cast<size_t>(button)] = true;
    if (button == 0 && !m_sawRealTouch) FingerUp(0, p);
}

void Input::PointerMove(Vec2 p) {
    m_mouse = p;
    // A drag with button 0 moves touch 0; plain hovering moves no touch.
    if (m_held[0] && !m_sawRealTouch) FingerMove(0, p);
}

void Input::FingerDown(int finger, Vec2 p) {
    // Reusing the entry keeps each finger id in the list once. If a finger lifts and lands again
    // within one frame, the new Began replaces the Ended.
    for (auto& t : m_touches)
        if (t.fingerId == finger) {
            t.position = p;
            t.phase = TouchPhase::Began;
            return;
        }
    m_touches.push_back(Touch{finger, p, Vec2(0.0f), TouchPhase::Began});
}

void Input::FingerMove(int finger, Vec2 p) {
    for (auto& t : m_touches)
        if (t.fingerId == finger) {
            // Several moves in a frame add up: x going from 10 to 13 to 18 gives a delta of 8.
            t.deltaPosition += p - t.position;
            t.position = p;
            // Began outlasts moves in the same frame, so game code doesn't miss the start of a
            // touch.
            if (t.phase != TouchPhase::Began && t.deltaPosition != Vec2(0.0f)) t.phase = TouchPhase::Moved;
            return;
        }
}

void Input::FingerUp(int finger, Vec2 p) {
    for (auto& t : m_touches)
        if (t.fingerId == finger) {
            t.deltaPosition += p - t.position;
            t.position = p;
            // Ended replaces Began, so a tap that starts and finishes within one frame shows up
            // only as Ended.
            t.phase = TouchPhase::Ended;
            return;
        }
}

void Input::SetKey(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    const size_t i = Index(key);
    // A repeat of the current state raises no flag. A press and release within one frame raise
    // both the down and the up flag, though the key then reads as not held.
    if (m_keys[i] == down) return;
    m_keys[i] = down;
    (down ? m_keysDown : m_keysUp)[i] = true;
}

} // namespace engine
