#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pointer and key actions queued by tests. Actions added together apply in the same frame;
// NextFrame() starts the next frame's group. Each frame's input step takes one group.
class ScriptedInput {
public:
    enum class Kind { Press, Move, Release, KeyDown, KeyUp, Text, Compose };
    struct Action {
        Kind kind;
        Vec2 point{0.0f};
        int finger = 0;
        KeyCode key = KeyCode::None;
        std::string text;
    };

    ScriptedInput& Press(Vec2 screenPoint, int finger = 0);
    ScriptedInput& MoveTo(Vec2 screenPoint, int finger = 0);
    ScriptedInput& Release(int finger = 0);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    // Text typed this frame, as the keyboard's text input would deliver it.
    ScriptedInput& Type(std::string_view text);
    // Text still being composed (an input method's pending characters); empty ends the composition.
    ScriptedInput& Compose(std::string_view text);
    ScriptedInput& NextFrame();
    // A press at `from`, `steps` frames of movement to `to`, then a release in the frame after.
    ScriptedInput& Drag(Vec2 from, Vec2 to, int steps, int finger = 0);

    bool empty() const { return m_frames.empty(); }
    size_t pendingFrames() const { return m_frames.size(); }
    // Takes the next frame's actions; false when nothing is queued.
    bool TakeFrame(std::vector<Action>& out);

private:
    std::vector<Action>& Current();
    std::deque<std::vector<Action>> m_frames;
    bool m_openNew = true;
};

} // namespace engine
