#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "foundation/framework/AbsPoolableDovra.h"
#include "foundation/framework/StaticInstance.h"

#include <map>
#include <string>
#include <vector>

// Pools of clones of templates (engine::Templates names) whose root is an AbsPoolableDovra:
// switched-off clones are reused in turn instead of being made and destroyed each time. The
// pools sit under "_DovraPools" in the scene active at first use and go with it.
class DovraPool : public Plimber::StaticInstance<DovraPool> {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::StaticController};
    static constexpr const char* CONTAINER_NAME = "_DovraPools";

    // The clones of one template, on an object named like it.
    class SimpleObjectPool : public engine::Behaviour {
    public:
        void Init(const std::string& prefab) { m_prefab = prefab; }
        const std::string& prefab() const { return m_prefab; }
        // Looks at the next clone in turn only: an idle one is reused, else the pool grows by one.
        AbsPoolableDovra* NextObject(const engine::Vec3& position, const engine::Quat& rotation);
        // Null when the template can't be made or its root is not poolable (then nothing is kept).
        AbsPoolableDovra* CreateInstance(const engine::Vec3& position, const engine::Quat& rotation);
        // Despawns every clone in use; nothing is destroyed.
        void DestroyAll();
        int count() const { return m_len; }
        const std::vector<engine::Ref<AbsPoolableDovra>>& clones() const { return m_pool; }

    private:
        friend class DovraPool;
        void Adopt(AbsPoolableDovra* clone);
        // Clones other code destroyed would be met again by the turn: they leave the pool.
        void DropDestroyed();

        std::string m_prefab;
        std::vector<engine::Ref<AbsPoolableDovra>> m_pool;
        int m_len = 0;
        int m_index = 0;
    };

    static engine::GameObject* Spawn(const std::string& prefab) {
        return Spawn(prefab, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    static engine::GameObject* Spawn(const std::string& prefab, const engine::Vec3& position,
                                     const engine::Quat& rotation);
    // The spawned clone as T; null when it is not a T.
    template <class T>
    static T* Spawn(const std::string& prefab, const engine::Vec3& position, const engine::Quat& rotation) {
        engine::GameObject* object = Spawn(prefab, position, rotation);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T> static T* Spawn(const std::string& prefab) {
        return Spawn<T>(prefab, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    static void Despawn(AbsPoolableDovra* clone) {
        if (clone) clone->Despawn();
    }
    static void DespawnAll(const std::string& prefab);
    static void DestroyPools();
    static bool HasPool(const std::string& prefab);
    // Made on demand.
    static SimpleObjectPool* GetPool(const std::string& prefab);

    engine::GameObject* container() const { return m_poolsContainer.Get(); }

private:
    std::map<std::string, engine::Ref<SimpleObjectPool>> m_pools;
    engine::Ref<engine::GameObject> m_poolsContainer;
};
