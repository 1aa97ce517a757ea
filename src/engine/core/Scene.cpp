/*
 * Finds a scene's live, parentless objects by scanning the engine's whole object list on every
 * call, as the scene itself stores no list of them.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& o : Engine::Current().objects())
        if (o->IsAlive() && o->scene() == this && !o->transform().parent()) out.push_back(o.get());
}

int Scene::rootCount() const {
    int n = 0;
    for (const auto& o : Engine::Current().objects())
        if (o->IsAlive() && o->scene() == this && !o->transform().parent()) ++n;
    return n;
}

} // namespace engine
