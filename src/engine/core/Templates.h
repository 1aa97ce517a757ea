#pragma once

#include "engine/math/Vector.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;

// Named object builders: the game's prefabs. A builder makes the object under the given parent.
class Templates {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    // Null (and a log line) for an unknown name.
    GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    static Templates& Get(); // the running engine's

private:
    std::unordered_map<std::string, Builder> m_builders;
};

} // namespace engine
