/*
 * Finds the poolable components of the object once, then switches the object on or off and passes
 * the change to them. Spawn and Despawn both collect on demand, so either may come first.
 */
#include "foundation/framework/AbsPoolableDovra.h"

#include "engine/core/GameObject.h"

void AbsPoolableDovra::CollectParts() {
    m_components.clear();
    std::vector<engine::Component*> components;
    gameObject().GetComponents(components);
    for (engine::Component* c : components)
        if (auto* part = dynamic_cast<Plimber::IPoolable*>(c)) m_components.push_back(part);
    // A component added after this point gets no spawn or despawn calls, because m_collected stops
    // a second search.
    m_componentsLen = static_cast<int>(m_components.size());
    m_collected = true;
}

bool AbsPoolableDovra::activeSelf() const {
    return gameObject().activeSelf();
}

void AbsPoolableDovra::Spawn() {
    if (!m_collected) CollectParts();
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    for (int i = 0; i < m_componentsLen; ++i)
        m_components[static_cast<size_t>(i)]->OnSpawn();
}

void AbsPoolableDovra::Despawn() {
    if (!m_collected) CollectParts();
    if (gameObject().activeSelf()) gameObject().SetActive(false);
    for (int i = 0; i < m_componentsLen; ++i)
        m_components[static_cast<size_t>(i)]->OnDespawn();
}
