#pragma once

#include "engine/math/Vector.h"
#include "foundation/framework/Singleton.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Makes effects from templates at a place: index 0 is the reward effect, 1 the pre-match effect.
// Lives across scene loads once registered.
class FxController : public Plimber::Singleton<FxController> {
public:
    // Template names (engine::Templates) of effects whose root carries an AbsFxInstance.
    std::vector<std::string> m_fxs;

    void Awake() override { InitSinglenton(true); }

    // Null when the index is outside the list or no controller is registered.
    static engine::GameObject* Create(int index, engine::Transform* parent, const engine::Vec3& position,
                                      const engine::Vec3& angle);
    static engine::GameObject* Create(const std::string& fxTemplate, engine::Transform* parent,
                                      const engine::Vec3& position, const engine::Vec3& angle);
};
