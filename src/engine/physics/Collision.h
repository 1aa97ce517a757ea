#pragma once

#include "engine/math/Vector.h"

#include <array>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other collider towards the receiver.
    Vec3 normal{0.0f};
    float separation = 0.0f;
};

// What a contact report hands to each of the two objects; "other" fields describe the other object.
struct Collision {
    static constexpr int MAX_CONTACTS = 4;

    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    // Other's velocity minus the receiver's, from before the substep in which the contact began.
    Vec3 relativeVelocity{0.0f};
    Vec3 normal{0.0f};
    int contactCount = 0;
    std::array<ContactPoint, MAX_CONTACTS> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    // The hit surface's outward normal, facing the caster.
    Vec3 normal{0.0f};
    // How far the ray origin, or the cast sphere's centre, travelled.
    float distance = 0.0f;
    Rigidbody* rigidbody = nullptr;
};

} // namespace engine
