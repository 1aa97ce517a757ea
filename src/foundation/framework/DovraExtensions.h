#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Plimber {

class IPauseable {
public:
    virtual ~IPauseable() = default;
    virtual void SetPaused(bool paused) = 0;
};

// Helpers on scene objects.
class DovraExtensions {
public:
    // The first component of the object, in component order, that is a T.
    template <class T> static T* GetInterface(engine::GameObject* object) {
        if (!object) return nullptr;
        for (const auto& c : object->components())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    static void SetLayerRecursively(engine::GameObject* object, int layer) {
        if (object) object->SetLayerRecursively(layer);
    }
    static void SetActiveObjects(const std::vector<engine::GameObject*>& objects, bool value) {
        for (auto* o : objects)
            if (o) o->SetActive(value);
    }
    // Every active object's first pauseable component gets the value.
    static void SetPauseableObjectsPaused(bool value) {
        for (const auto& o : engine::Engine::Current().objects()) {
            if (!o->IsAlive() || !o->activeInHierarchy()) continue;
            if (auto* p = GetInterface<IPauseable>(o.get())) p->SetPaused(value);
        }
    }
};

} // namespace Plimber
