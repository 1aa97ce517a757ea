#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/framework/IPoolable.h"
#include "foundation/framework/PlimberClass.h"

#include <vector>

// The root of a pooled template: switches its object on and off for its pool and tells every
// poolable part of the object, itself included, in component order.
class AbsPoolableDovra : public engine::Behaviour, public Plimber::IPoolable {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::Abstract};

    void Spawn();
    void Despawn();
    bool activeSelf() const;

protected:
    // The parts are read once the template's builder has added them all, at the first spawn.
    void CollectParts();

private:
    std::vector<Plimber::IPoolable*> m_components;
    int m_componentsLen = 0;
    bool m_collected = false;
};
