#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
struct Collision;

// A component with a lifecycle. Phases run for all behaviours in creation order.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Routines: start runs the routine at once until its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed and repeating calls, by name so they can be tested and cancelled.
    void Invoke(std::string name, std::function<void()> fn, float delaySeconds);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delaySeconds, float repeatSeconds);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    void CancelInvoke(std::string_view name);
    void CancelInvoke();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics reports, after the physics step.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // By-name message dispatch (GameObject::SendMessage); return true when handled.
    virtual bool OnMessage(std::string_view /*message*/) { return false; }

    bool HasStarted() const { return m_started; }
    bool HasAwoken() const { return m_awoken; }

protected:
    Behaviour() = default;

private:
    friend class GameObject;
    friend class Engine;

    struct InvokeEntry {
        std::string name;
        RoutineHandle handle;
    };
    static Routine InvokeRoutine(std::function<void()> fn, float delay, float repeat);
    void PruneInvokes();

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false; // OnEnable ran and OnDisable has not yet
    std::vector<InvokeEntry> m_invokes;
    std::vector<std::shared_ptr<detail::RoutineState>> m_routines;
};

} // namespace engine
