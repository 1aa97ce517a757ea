#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace engine {

class Collider;
class Rigidbody;

// A contact as it begins, inside the game step: the rest of the step already runs on what the listener changes.
struct SubstepContact {
    Collider* other = nullptr;
    Vec3 relativeVelocity{0.0f}; // the other's velocity minus this body's, before the substep
    uint64_t substep = 0;        // counts every substep the world ever ran
};

// For corrections that must act where a contact begins rather than after the whole step. Contact reports still
// come after the step as usual.
class SubstepContactListener {
public:
    virtual void OnSubstepContact(Rigidbody& self, const SubstepContact& contact) = 0;

protected:
    ~SubstepContactListener() = default;
};

} // namespace engine
