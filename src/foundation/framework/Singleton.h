#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/framework/SingletonLog.h"

namespace Plimber {

// The one instance of a scene component T (T derives from Singleton<T>), registered by its
// creation hook. A subclass may replace Awake with its own registration, e.g. InitSinglenton(true).
template <class T> class Singleton : public engine::Behaviour {
public:
    static constexpr PlimberClass plimberClass{Internal::GeneralClassType::Abstract};

    static bool hasInstance() { return static_cast<bool>(m_instance); }

    // The registered instance; else the first active T of the loaded scenes, registered as found
    // (not kept across loads); null when there is none.
    static T* instance() {
        if (m_instance) return m_instance.Get();
        engine::Engine* running = engine::Engine::CurrentOrNull();
        m_instance = running ? running->FindObjectOfType<T>() : nullptr;
        if (!m_instance)
            Lines::Warning(" An instance of " + Lines::TypeName() + " is needed in the scene, but there is none.");
        return m_instance.Get();
    }

    // Registers this component; a second instance destroys its whole object and the first keeps
    // the role. True only when this call registered.
    bool InitSinglenton(bool dontDestroy) {
        T* self = static_cast<T*>(this);
        if (m_instance) {
            if (m_instance.Get() == self) {
                // Read before this hook ran: the keep-alive it asks for still applies.
                if (dontDestroy) engine::DontDestroyOnLoad(&gameObject());
                return false;
            }
            Lines::Warning(" An instance of " + Lines::TypeName() + " already exist as " + m_instance->name() + ";");
            engine::Destroy(&gameObject());
            return false;
        }
        m_instance = self;
        if (dontDestroy) engine::DontDestroyOnLoad(&gameObject());
        return true;
    }

    void Awake() override { InitSinglenton(false); }
    void OnDestroy() override {
        if (!m_instance || m_instance.Get() == static_cast<T*>(this)) m_instance.Reset();
    }

protected:
    Singleton() = default;

private:
    using Lines = Internal::SingletonLog<Singleton<T>, T>;
    inline static engine::Ref<T> m_instance;
};

} // namespace Plimber
