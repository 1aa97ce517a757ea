/*
 * Hands out clones of templates, with one pool per template name held by the static instance under
 * a shared container object. The first spawn of a name instantiates the template directly and
 * makes a pool only if the clone proves poolable. Later spawns ask that pool for its next clone,
 * where an inactive game object means idle. Spawning positions a clone first and then calls its
 * Spawn; despawned clones stay in the pool for reuse.
 */
#include "foundation/framework/DovraPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/InternalObjectExtensions.h"

#include <algorithm>

namespace {
std::string Prefix() {
    return Plimber::Internal::ObjectExtensions::GetClassLogPrefix<DovraPool>(Plimber::EnclosingType::Brackets);
}
} // namespace

// Keeps m_len equal to the vector's size and the turn within it. With three clones and the turn at
// 2, losing one leaves two, so the turn restarts at 0.
void DovraPool::SimpleObjectPool::DropDestroyed() {
    const auto before = m_pool.size();
    std::erase_if(m_pool, [](const engine::Ref<AbsPoolableDovra>& c) { return !c; });
    if (m_pool.size() == before) return;
    m_len = static_cast<int>(m_pool.size());
    if (m_index >= m_len) m_index = 0;
}

AbsPoolableDovra* DovraPool::SimpleObjectPool::NextObject(const engine::Vec3& position, const engine::Quat& rotation) {
    // Must come first: the candidate below is dereferenced without a null test.
    DropDestroyed();
    AbsPoolableDovra* chosen = nullptr;
    if (m_len > 0) {
        AbsPoolableDovra* candidate = m_pool[static_cast<size_t>(m_index)].Get();
        if (!candidate->gameObject().activeSelf()) {
            chosen = candidate;
            chosen->transform().SetPositionAndRotation(position, rotation);
        }
    }
    // The turn moves on whether or not the candidate was idle, and before the pool grows. With two
    // busy clones and the turn at 1 it wraps to 0, and the new clone joins at position 2. In an
    // empty pool it stays at 0.
    m_index = m_index + 1 > m_len - 1 ? 0 : m_index + 1;
    if (!chosen) chosen = CreateInstance(position, rotation);
    if (chosen) chosen->Spawn();
    return chosen;
}

AbsPoolableDovra* DovraPool::SimpleObjectPool::CreateInstance(const engine::Vec3& position,
                                                              const engine::Quat& rotation) {
    engine::GameObject* object = engine::Templates::Get().Instantiate(m_prefab, position, rotation);
    if (!object) return nullptr;
    auto* clone = object->GetComponent<AbsPoolableDovra>();
    if (!clone) {
        // The clone already exists in the scene at this point, so it has to be destroyed rather
        // than just ignored.
        engine::Log::Error(Prefix() + " template[" + m_prefab + "] has no poolable root; the clone is dropped;");
        engine::Destroy(object);
        return nullptr;
    }
    Adopt(clone);
    return clone;
}

// Raises m_len along with the vector, as the turn is computed from m_len.
void DovraPool::SimpleObjectPool::Adopt(AbsPoolableDovra* clone) {
    clone->transform().SetParent(&transform(), true);
    m_pool.emplace_back(clone);
    ++m_len;
}

void DovraPool::SimpleObjectPool::DestroyAll() {
    // Clones already switched off are skipped, so Despawn is not called on them again.
    for (auto& ref : m_pool)
        if (AbsPoolableDovra* clone = ref.Get(); clone && clone->gameObject().activeSelf()) clone->Despawn();
}

engine::GameObject* DovraPool::Spawn(const std::string& prefab, const engine::Vec3& position,
                                     const engine::Quat& rotation) {
    // Asks HasPool first because GetPool would create a pool even for a template that is not
    // poolable.
    if (HasPool(prefab)) {
        AbsPoolableDovra* clone = GetPool(prefab)->NextObject(position, rotation);
        return clone ? &clone->gameObject() : nullptr;
    }
    // Whether the template is poolable shows only on a clone: the first one decides.
    engine::GameObject* object = engine::Templates::Get().Instantiate(prefab, position, rotation);
    if (!object) return nullptr;
    auto* clone = object->GetComponent<AbsPoolableDovra>();
    if (!clone) {
        if (Plimber::DebugU::enabled())
            engine::Log::Warning(Prefix() +
                                 " is trying to instantiate a non Poolable game object;\n"
                                 "Use engine::Templates::Instantiate instead if a plain instance was meant.");
        // The plain object is still handed out, but no pool is made, so the next spawn of this
        // name takes the same path and warns again.
        return object;
    }
    SimpleObjectPool* pool = GetPool(prefab);
    pool->Adopt(clone);
    pool->m_index = 0; // the turn as if this clone had been made by the pool's first NextObject
    clone->Spawn();
    return object;
}

DovraPool::SimpleObjectPool* DovraPool::GetPool(const std::string& prefab) {
    DovraPool& self = instance();
    if (!self.m_poolsContainer) {
        // Never made, or gone with its scene: the pools of the old container are forgotten.
        self.m_poolsContainer = engine::GameObject::Create(CONTAINER_NAME);
        self.m_pools.clear();
    }
    // An entry whose pool object has been destroyed fails the second test, and a new pool replaces
    // it under the same name.
    if (auto it = self.m_pools.find(prefab); it != self.m_pools.end() && it->second) return it->second.Get();
    engine::GameObject* object = engine::GameObject::Create(prefab, &self.m_poolsContainer->transform());
    auto* pool = object->AddComponent<SimpleObjectPool>();
    pool->Init(prefab);
    self.m_pools[prefab] = pool;
    return pool;
}

// Creates nothing. A missing container means no pool, even if the map still holds entries from the
// old one.
bool DovraPool::HasPool(const std::string& prefab) {
    DovraPool& self = instance();
    if (!self.m_poolsContainer) return false;
    auto it = self.m_pools.find(prefab);
    return it != self.m_pools.end() && it->second;
}

// The check keeps an unknown name from getting an empty pool just to be cleared.
void DovraPool::DespawnAll(const std::string& prefab) {
    if (HasPool(prefab)) GetPool(prefab)->DestroyAll();
}

void DovraPool::DestroyPools() {
    DovraPool& self = instance();
    for (auto& [name, pool] : self.m_pools)
        if (pool) engine::Destroy(pool.Get());
    self.m_pools.clear();
    if (self.m_poolsContainer) engine::Destroy(self.m_poolsContainer.Get());
    // Emptied at once so that the next GetPool builds a new container instead of using the one
    // being destroyed.
    self.m_poolsContainer = nullptr;
}
