/*
 * Runs a UI state machine whose states, transitions, triggers and parameters sit in plain vectors
 * searched by name. Setting a trigger only records it; the next Update enters the entry state if
 * none is running, follows at most one triggered transition, advances the clock, then runs the
 * pose and the update behaviours. Last, it moves on to the follow-up state if the duration has
 * run. Each change of state goes through Enter, which resets the clock that normalizedTime reads.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine::ui {

// The reference points into m_states, so a later AddState may invalidate it. Names aren't checked
// for duplicates: lookups by name find the first one added.
Animator::State& Animator::AddState(std::string name, float duration, std::string next) {
    State s;
    s.name = std::move(name);
    s.duration = duration;
    s.next = std::move(next);
    m_states.push_back(std::move(s));
    return m_states.back();
}

void Animator::AddTransition(std::string trigger, std::string target) {
    m_transitions.push_back({std::move(trigger), std::move(target)});
}

int Animator::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

Animator::State* Animator::FindState(std::string_view name) {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_states[static_cast<size_t>(i)];
}

void Animator::SetEntry(std::string_view name) {
    if (const int i = IndexOf(name); i >= 0) m_entry = i;
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) m_triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(m_triggers, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(m_triggers.begin(), m_triggers.end(), name) != m_triggers.end();
}

namespace {

template <class V> void Store(std::vector<std::pair<std::string, V>>& parameters, std::string_view name, V value) {
    for (auto& [key, v] : parameters)
        if (key == name) {
            v = value;
            return;
        }
    parameters.emplace_back(std::string(name), value);
}

// A parameter never set reads as zero.
template <class V> V Read(const std::vector<std::pair<std::string, V>>& parameters, std::string_view name) {
    for (const auto& [key, v] : parameters)
        if (key == name) return v;
    return V{};
}

} // namespace

void Animator::SetBool(std::string_view name, bool value) {
    Store(m_bools, name, value);
}

bool Animator::GetBool(std::string_view name) const {
    return Read(m_bools, name);
}

void Animator::SetInteger(std::string_view name, int value) {
    Store(m_ints, name, value);
}

int Animator::GetInteger(std::string_view name) const {
    return Read(m_ints, name);
}

Animator::StateInfo Animator::GetCurrentStateInfo() const {
    if (m_current < 0) return {};
    const State& s = m_states[static_cast<size_t>(m_current)];
    return {s.name, normalizedTime(), s.duration};
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return m_current < 0 ? none : m_states[static_cast<size_t>(m_current)].name;
}

float Animator::normalizedTime() const {
    if (m_current < 0) return 0.0f;
    const float d = m_states[static_cast<size_t>(m_current)].duration;
    // A state without a length counts as finished, so its pose gets 1 on each update. The result
    // isn't capped here and can pass 1 while a state stays past its duration.
    return d > 0.0f ? m_time / d : 1.0f;
}

// Exit behaviours run before m_current changes, so they still see the old state and its time;
// enter behaviours see the new state at time 0, already posed.
void Animator::Enter(int index) {
    if (m_current >= 0) {
        // Copied: a behaviour may add states or behaviours while it runs.
        auto leaving = m_states[static_cast<size_t>(m_current)].behaviours;
        for (auto& b : leaving)
            b->OnStateExit(*this);
    }
    m_current = index;
    m_time = 0.0f;
    State& s = m_states[static_cast<size_t>(index)];
    if (s.pose) s.pose(0.0f);
    auto entering = s.behaviours;
    for (auto& b : entering)
        b->OnStateEnter(*this);
}

void Animator::Update() {
    if (m_states.empty()) return;
    if (m_current < 0) Enter(std::clamp(m_entry, 0, static_cast<int>(m_states.size()) - 1));
    for (const auto& t : m_transitions) {
        if (!IsTriggerSet(t.trigger)) continue;
        // The trigger is used up even when its target is unknown or already running. The break
        // leaves other set triggers for later updates and keeps the loop off m_transitions after
        // Enter has run callbacks that may have added to it.
        ResetTrigger(t.trigger);
        const int target = IndexOf(t.target);
        if (target >= 0 && target != m_current) Enter(target);
        break;
    }
    const Time& time = Time::Get();
    m_time += unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    const int current = m_current;
    if (m_states[static_cast<size_t>(current)].pose)
        m_states[static_cast<size_t>(current)].pose(std::min(1.0f, normalizedTime()));
    // By index, not a copy: this runs every frame and must not allocate.
    for (size_t i = 0; i < m_states[static_cast<size_t>(current)].behaviours.size(); ++i) {
        // The state is looked up afresh on each pass because a behaviour may add states and move
        // the vector; the shared pointer keeps the behaviour alive during its own call.
        const std::shared_ptr<StateMachineBehaviour> b = m_states[static_cast<size_t>(current)].behaviours[i];
        b->OnStateUpdate(*this);
    }
    State& now = m_states[static_cast<size_t>(m_current)];
    // Time beyond the duration is dropped: with a duration of 0.2 and a clock at 0.25, the next
    // state starts at 0, not 0.05. A state that names itself here is entered again and so loops.
    if (!now.next.empty() && m_time >= now.duration)
        if (const int next = IndexOf(now.next); next >= 0) Enter(next);
}

} // namespace engine::ui
