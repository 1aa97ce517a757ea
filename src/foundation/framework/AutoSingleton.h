#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/framework/SingletonLog.h"

namespace Plimber {

// The one instance of a scene component T, made on first use on a holder object "_T" that is
// kept across scene loads.
template <class T> class AutoSingleton : public engine::Behaviour {
public:
    static constexpr PlimberClass plimberClass{Internal::GeneralClassType::Abstract};

    static bool hasInstance() { return static_cast<bool>(m_instance); }

    static T* instance() {
        if (m_instance) return m_instance.Get();
        engine::Engine& running = engine::Engine::Current();
        m_instance = running.FindObjectOfType<T>();
        if (m_instance) return m_instance.Get();
        const std::string holderName = "_" + Internal::ShortTypeName(typeid(T));
        engine::GameObject* holder = engine::GameObject::Create(holderName);
        T* made = holder->AddComponent<T>();
        m_instance = made;
        engine::DontDestroyOnLoad(holder);
        Lines::Info(" An instance of " + Lines::TypeName() + " has been instantiated as " + holderName + ";");
        return made;
    }

    // Destroys the instance (not its holder) at the end of the frame.
    static void Dispose() {
        if (!m_instance) return;
        engine::Destroy(m_instance.Get());
        Lines::Warning(" An instance of " + Lines::TypeName() + " has been disposed;");
    }

    void OnDestroy() override {
        if (!m_instance || m_instance.Get() == static_cast<T*>(this)) m_instance.Reset();
    }

protected:
    AutoSingleton() = default;

private:
    using Lines = Internal::SingletonLog<AutoSingleton<T>, T>;
    inline static engine::Ref<T> m_instance;
};

} // namespace Plimber
