#pragma once

#include "foundation/framework/Singleton.h"

#include <map>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// One effect object per cue, made on first use from the cue's effect template and shown on the
// cue model while that cue is loaded.
class CueFXPool : public Plimber::Singleton<CueFXPool> {
public:
    engine::Transform* m_cueObject = nullptr;
    std::map<std::string, engine::GameObject*> Pool;
    engine::GameObject* LastFX = nullptr;

    void ActivateFX(const std::string& id);

private:
    void HideLast();
};
