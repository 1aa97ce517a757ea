#pragma once

namespace Plimber {

// A part of a pooled object that hears when the object is taken from its pool and given back.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
};

} // namespace Plimber
