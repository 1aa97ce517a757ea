#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Animator;

// Code attached to an animator state: runs when the state is entered, on each of its updates and
// when it is left.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}
};

// A small state machine for UI motion: named states with a length, an optional follow-up state
// when the length has run, transitions fired by triggers from any state, bool parameters, and a
// pose callback that gets the normalised time of the running state.
class Animator final : public Behaviour {
public:
    struct State {
        std::string name;
        float duration = 0.0f;
        // Entered when the duration has run; empty stays in the state.
        std::string next;
        std::function<void(float normalizedTime)> pose;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    };

    // UI motion usually runs while the game is paused.
    bool unscaledTime = true;

    State& AddState(std::string name, float duration = 0.0f, std::string next = {});
    // A trigger moves any state (but the target itself) to the target.
    void AddTransition(std::string trigger, std::string target);
    State* FindState(std::string_view name);
    // The first state added is the entry state unless this names another.
    void SetEntry(std::string_view name);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // An int never set reads 0.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // The running state as its callbacks see it; inside an exit callback, the state being left.
    struct StateInfo {
        std::string_view name;
        float normalizedTime = 0.0f;
        float length = 0.0f;
    };
    StateInfo GetCurrentStateInfo() const;

    const std::string& currentState() const;
    float normalizedTime() const;

    void Update() override;

private:
    void Enter(int index);
    int IndexOf(std::string_view name) const;

    struct Transition {
        std::string trigger;
        std::string target;
    };
    std::vector<State> m_states;
    std::vector<Transition> m_transitions;
    std::vector<std::string> m_triggers;
    std::vector<std::pair<std::string, bool>> m_bools;
    std::vector<std::pair<std::string, int>> m_ints;
    int m_current = -1;
    int m_entry = 0;
    float m_time = 0.0f;
};

} // namespace engine::ui
