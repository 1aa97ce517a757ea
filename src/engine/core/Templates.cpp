/*
 * Keeps builder functions under string names and runs them on request; the overload that takes a
 * pose builds through the plain one, then places the result in world space.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Registering a name again replaces its earlier builder.
void Templates::Register(std::string name, Builder builder) { m_builders[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) const { return m_builders.find(std::string(name)) != m_builders.end(); }

GameObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    auto it = m_builders.find(std::string(name));
    // Calling an empty std::function would throw, so it counts as an unknown name.
    if (it == m_builders.end() || !it->second) {
        Log::Error("[Templates] no template named '" + std::string(name) + "'");
        return nullptr;
    }
    return it->second(parent);
}

GameObject* Templates::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                   Transform* parent) {
    GameObject* go = Instantiate(name, parent);
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

Templates& Templates::Get() { return Engine::Current().templates(); }

} // namespace engine
