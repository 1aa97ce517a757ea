/*
 * Builds a queue of per-frame action groups at the back while TakeFrame() hands them out from the
 * front. The chained calls append to the newest group, and a shared flag decides whether the next
 * action joins that group or opens another. Marking a new frame only sets the flag, so a group
 * normally appears when its first action arrives.
 */
#include "engine/input/ScriptedInput.h"

namespace engine {

std::vector<ScriptedInput::Action>& ScriptedInput::Current() {
    if (m_openNew || m_frames.empty()) {
        m_frames.emplace_back();
        m_openNew = false;
    }
    return m_frames.back();
}

ScriptedInput& ScriptedInput::Press(Vec2 p, int finger) {
    Current().push_back({Kind::Press, p, finger});
    return *this;
}
ScriptedInput& ScriptedInput::MoveTo(Vec2 p, int finger) {
    Current().push_back({Kind::Move, p, finger});
    return *this;
}
ScriptedInput& ScriptedInput::Release(int finger) {
    Current().push_back({Kind::Release, Vec2(0.0f), finger});
    return *this;
}
ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    Current().push_back({Kind::KeyDown, Vec2(0.0f), 0, key});
    return *this;
}
ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    Current().push_back({Kind::KeyUp, Vec2(0.0f), 0, key});
    return *this;
}
ScriptedInput& ScriptedInput::Type(std::string_view text) {
    Current().push_back({Kind::Text, Vec2(0.0f), 0, KeyCode::None, std::string(text)});
    return *this;
}
ScriptedInput& ScriptedInput::Compose(std::string_view text) {
    Current().push_back({Kind::Compose, Vec2(0.0f), 0, KeyCode::None, std::string(text)});
    return *this;
}
ScriptedInput& ScriptedInput::NextFrame() {
    if (m_openNew) m_frames.emplace_back(); // an empty frame on purpose: nothing happens in it
    m_openNew = true;
    return *this;
}

ScriptedInput& ScriptedInput::Drag(Vec2 from, Vec2 to, int steps, int finger) {
    // Sets the flag directly because NextFrame() would add an idle frame if a group were already
    // due. With 4 steps the drag fills six groups: the press, moves at 1/4, 2/4, 3/4 and 4/4 of
    // the way, then the release.
    m_openNew = true;
    Press(from, finger);
    for (int i = 1; i <= steps; ++i) {
        NextFrame();
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), finger);
    }
    NextFrame();
    Release(finger);
    NextFrame();
    return *this;
}

bool ScriptedInput::TakeFrame(std::vector<Action>& out) {
    if (m_frames.empty()) return false;
    out.swap(m_frames.front());
    m_frames.pop_front();
    // A drained queue acts like a new one: NextFrame() on it adds an idle frame.
    if (m_frames.empty()) m_openNew = true;
    return true;
}

} // namespace engine
