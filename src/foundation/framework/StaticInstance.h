#pragma once

#include "foundation/framework/SingletonLog.h"

namespace Plimber {

// The one instance of a plain class T (T derives from StaticInstance<T> and has a public
// parameterless constructor), made on first access and kept for the rest of the process.
template <class T> class StaticInstance {
public:
    static constexpr PlimberClass plimberClass{Internal::GeneralClassType::Abstract};

    virtual ~StaticInstance() = default;
    StaticInstance(const StaticInstance&) = delete;
    StaticInstance& operator=(const StaticInstance&) = delete;

    static bool hasInstance() { return m_instance != nullptr; }
    static T& instance() {
        if (!m_instance) {
            m_instance = new T();
            m_instance->OnInstantiated();
        }
        return *m_instance;
    }

    // Runs once, right after the instance was made.
    virtual void OnInstantiated() {}

protected:
    StaticInstance() { Internal::SingletonLog<StaticInstance<T>, T>::Info(" Instantiated"); }

private:
    // Never released: the instance lives as long as the process.
    inline static T* m_instance = nullptr;
};

} // namespace Plimber
