/*
 * Predicts ball paths after a contact and does the ray, box and cylinder geometry around them. The
 * two casting methods sweep a sphere along the velocity, then pass the hit normal to
 * PredictContact or PredictWallContact, which are plain arithmetic. The volume tests turn a point
 * into the shape's own axes and compare it with the shape's scale. Nothing is stored between
 * calls.
 */
#include "table/VectorOperator.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <string>

using engine::Vec3;
namespace VM = engine::VectorMath;

// Zero can mean a miss or a full stop, so test hitCollider. On a miss hitBallVelocity keeps the
// caller's value.
Vec3 VectorOperator::getBallVelocity(float radius, const Vec3& v, const Vec3& p, uint32_t hitCheckMask,
                                     float maxDistance, Vec3& hitBallVelocity, engine::Collider*& hitCollider,
                                     float rotationDisplacementX) {
    hitCollider = nullptr;
    const Vec3 dir = VM::Normalized(v);
    if (dir == Vec3(0.0f)) return Vec3(0.0f);
    engine::RaycastHit hit;
    // The sweep starts one radius behind p but is no longer for it, so it reaches maxDistance
    // minus radius beyond p.
    if (!engine::Physics::SphereCast(p - dir * radius, radius, dir, hit, maxDistance, hitCheckMask) || !hit.collider)
        return Vec3(0.0f);
    hitCollider = hit.collider;
    const std::string& layer = engine::Layers::Get().LayerToName(hit.collider->layer());
    const BallContact contact{hit.normal, hit.rigidbody != nullptr, layer == "Wall" || layer == "Obstacle"};
    return PredictContact(v, contact, hitBallVelocity, rotationDisplacementX);
}

Vec3 VectorOperator::getBallWallVelocity(float radius, const Vec3& v, const Vec3& p, uint32_t hitCheckMask,
                                         float maxDistance, float angularVelocityY) {
    const Vec3 dir = VM::Normalized(v);
    if (dir == Vec3(0.0f)) return Vec3(0.0f);
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(p, radius, dir, hit, maxDistance, hitCheckMask)) return Vec3(0.0f);
    return PredictWallContact(v, hit.normal, angularVelocityY);
}

Vec3 VectorOperator::PredictContact(const Vec3& v, const BallContact& contact, Vec3& hitBallVelocity,
                                    float rotationDisplacementX) {
    const Vec3& n = contact.normal;
    Vec3 result(0.0f);
    if (contact.hitBody) {
        // The ball keeps the part of v across the normal, the hit ball gets the part along it.
        // With v (3, 0, 4) and n (0, 0, -1) that is (3, 0, 0) and (0, 0, 4).
        const Vec3 along = getPerpendicularToVector(n, v);
        result = VM::Project(v, along);
        const float m = VM::Magnitude(v - result);
        hitBallVelocity = getProjectXZ(-n * m, true);
    } else {
        const Vec3 reflected = v - 2.0f * VM::Project(v, -n);
        hitBallVelocity = Vec3(0.0f);
        Vec3 u(-n.z, 0.0f, n.x);
        const float d = VM::Dot(u, VM::Normalized(v));
        // Only u is turned to run with the ball; d keeps its sign for the choice of f.
        if (d < 0.0f) u = -u;
        const float s = rotationDisplacementX;
        float f;
        if (s >= 0.0f)
            f = d >= 0.0f ? SPIN_TOWARDS_CUSHION : -1.0f;
        else
            f = d >= 0.0f ? 1.0f : -SPIN_TOWARDS_CUSHION;
        // Positive k bends the rebound towards the cushion line, negative k away from it: s = 0.2
        // with d below zero gives -0.2. The speed is restored afterwards.
        const float k = f * s;
        const Vec3 r = VM::Normalized(reflected);
        result = VM::Normalized((VM::Normalized(u) - r) * k + r) * VM::Magnitude(reflected);
    }
    if (contact.flatten) result = getProjectXZ(result, true);
    return result;
}

// The sideways push grows with the speed into the cushion. With v (3, 0, 4), n (0, 0, -1) and
// positive w, the mirrored (3, 0, -4) gets 4 * WALL_SPIN_FACTOR * w along -x and is scaled back to
// length 5.
Vec3 VectorOperator::PredictWallContact(const Vec3& v, const Vec3& n, float w) {
    const Vec3 q = VM::Project(v, -n);
    const Vec3 reflected = getProjectXZ(v - 2.0f * q, true);
    if (w == 0.0f) return reflected;
    const Vec3 a(0.0f, w > 0.0f ? 1.0f : -1.0f, 0.0f);
    const Vec3 e = getProjectXZ(-n, false);
    const Vec3 side = -VM::Cross(a, e);
    return VM::Normalized(reflected + VM::Normalized(side) * (VM::Magnitude(q) * WALL_SPIN_FACTOR * std::fabs(w))) *
           VM::Magnitude(reflected);
}

Vec3 VectorOperator::getPerpendicularToVector(const Vec3& direction, const Vec3& origin) {
    return origin - VM::Project(origin, direction);
}

// With saveLength the lost height becomes flat length: (3, 4, 0) gives (5, 0, 0), otherwise (3, 0,
// 0).
Vec3 VectorOperator::getProjectXZ(const Vec3& v, bool saveLength) {
    const Vec3 flat(v.x, 0.0f, v.z);
    return saveLength ? VM::Normalized(flat) * VM::Magnitude(v) : flat;
}

Vec3 VectorOperator::getPerpendicularXZ(const Vec3& normal) {
    return Vec3(-normal.z, 0.0f, normal.x);
}

Vec3 VectorOperator::getBallVelocity(const Vec3& v, const Vec3& hitNormal) {
    return VM::Project(v, getPerpendicularToVector(hitNormal, v));
}

Vec3 VectorOperator::getRayNormal(const engine::Ray& ray, const Vec3& point) {
    const Vec3 d = point - ray.origin;
    return d - VM::Project(d, ray.direction);
}

// Measured to the endless line, so a point behind the ray's origin counts too.
float VectorOperator::getRayDistance(const engine::Ray& ray, const Vec3& point) {
    return VM::Magnitude(getRayNormal(ray, point));
}

Vec3 VectorOperator::getRayPoint(const engine::Ray& ray, const Vec3& point) {
    return ray.origin + VM::Project(point - ray.origin, ray.direction);
}

// Scale is left out, so the result is in world units; that is why the volume tests compare it with
// the scale.
Vec3 VectorOperator::getLocalPosition(const engine::Transform& parent, const Vec3& wordPosition) {
    const Vec3 d = wordPosition - parent.position();
    return Vec3(VM::Dot(d, parent.right()), VM::Dot(d, parent.up()), VM::Dot(d, parent.forward()));
}

Vec3 VectorOperator::getWordPosition(const engine::Transform& parent, const Vec3& l) {
    return parent.position() + parent.right() * l.x + parent.up() * l.y + parent.forward() * l.z;
}

// The whole sphere must fit: in a cube 2 wide, radius 0.35 allows a centre up to 0.65 off the
// middle.
bool VectorOperator::sphereInCube(const Vec3& point, float radius, const engine::Transform& cube) {
    const Vec3 l = getLocalPosition(cube, point);
    const Vec3 s = cube.lossyScale();
    return std::fabs(l.x) + radius <= s.x / 2.0f && std::fabs(l.y) + radius <= s.y / 2.0f &&
           std::fabs(l.z) + radius <= s.z / 2.0f;
}

namespace {

bool AnyCornerIn(const engine::Transform& corners, const engine::Transform& box) {
    const Vec3 h = corners.lossyScale() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        if (VectorOperator::sphereInCube(VectorOperator::getWordPosition(corners, local), 0.0f, box)) return true;
    }
    return false;
}

} // namespace

bool VectorOperator::cubeInCube(const engine::Transform& cube1, const engine::Transform& cube2) {
    const float reach = VM::Magnitude(cube1.lossyScale() * 0.5f) + VM::Magnitude(cube2.lossyScale() * 0.5f);
    if (VM::Distance(cube1.position(), cube2.position()) > reach) return false;
    // Both ways are needed: a small box inside a large one has its corners within it, but not the
    // reverse.
    return AnyCornerIn(cube1, cube2) || AnyCornerIn(cube2, cube1);
}

// Moves the sphere back by its overshoot along right and forward, never in height. Half width 1,
// radius 0.35 and l.x 0.9 give a move of 0.25.
void VectorOperator::KeepInCube(const engine::Transform& cube, float radius, engine::Transform& sphere) {
    if (sphereInCube(sphere.position(), radius, cube)) return;
    const Vec3 l = getLocalPosition(cube, sphere.position());
    const Vec3 half = cube.localScale() * 0.5f;
    Vec3 p = sphere.position();
    const float overX = std::fabs(l.x) + radius - half.x;
    if (overX > 0.0f) p -= cube.right() * (engine::Mathf::Sign(l.x) * overX);
    const float overZ = std::fabs(l.z) + radius - half.z;
    if (overZ > 0.0f) p -= cube.forward() * (engine::Mathf::Sign(l.z) * overZ);
    sphere.SetPosition(p);
}

void VectorOperator::MoveBallInQuad(const engine::Transform& cube, float radius, const Vec3& hitPoint, Vec3& position) {
    if (sphereInCube(hitPoint, radius, cube)) {
        position = hitPoint;
        return;
    }
    const Vec3 l = getLocalPosition(cube, hitPoint);
    const float hx = cube.localScale().x / 2.0f - radius;
    const float hz = cube.localScale().z / 2.0f - radius;
    if (std::fabs(l.x) > hx) {
        // Past a corner the position stays as the caller had it.
        if (std::fabs(l.z) > hz) return;
        const Vec3 e = getWordPosition(cube, Vec3(l.x > 0.0f ? hx : -hx, 0.0f, 0.0f));
        // Joining the edge's world x with the hit point's z relies on the cube's axes running
        // along the world's.
        position = Vec3(e.x, position.y, hitPoint.z);
    } else {
        const Vec3 e = getWordPosition(cube, Vec3(0.0f, 0.0f, l.z > 0.0f ? hz : -hz));
        position = Vec3(hitPoint.x, position.y, e.z);
    }
}

// The keeper serves as a hinge: it takes the old contact's pose, adopts the object, then moves to
// the wall and carries it along. Parenting must come between the two moves. Afterwards point and
// normal describe the new contact.
void VectorOperator::keepToFace(engine::Transform& objectTokeep, engine::Transform& keeper, Vec3& normal, Vec3& point,
                                const Vec3& wallNormal, const Vec3& wallPoint, const Vec3& wordUp) {
    keeper.SetPosition(point);
    keeper.LookAt(point + normal, wordUp);
    engine::Transform* oldParent = objectTokeep.parent();
    objectTokeep.SetParent(&keeper, true);
    keeper.SetPosition(wallPoint);
    keeper.LookAt(wallPoint - wallNormal, wordUp);
    objectTokeep.SetParent(oldParent, true);
    point = wallPoint;
    normal = -wallNormal;
}

// Degrees from forward, negative on the side away from up; a point straight along up gives 90.
float VectorOperator::localCylindricalAngle(const engine::Transform& parent, const Vec3& child) {
    const Vec3 d = VM::Normalized(child - parent.position());
    // Rounding can push the dot product past 1, where acos gives NaN.
    const float angle =
        std::acos(engine::Mathf::Clamp(VM::Dot(d, parent.forward()), -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    return VM::Dot(d, parent.up()) < 0.0f ? -angle : angle;
}

// Returns distance from the up axis, angle in degrees, and height along up, in that order.
Vec3 VectorOperator::localCylindricalPosition(const engine::Transform& parent, const Vec3& child) {
    const Vec3 d = child - parent.position();
    const float r = VM::Dot(d, parent.right());
    const float f = VM::Dot(d, parent.forward());
    return Vec3(std::sqrt(r * r + f * f), localCylindricalAngle(parent, child), VM::Dot(d, parent.up()));
}

// The bounds are inclusive and do not wrap at 180.
bool VectorOperator::pointInAngle(const Vec3& point, const engine::Transform& cylindr, float min_angle,
                                  float max_angle) {
    const float a = localCylindricalAngle(cylindr, point);
    return min_angle <= a && a <= max_angle;
}

// Here reaching in is enough, unlike sphereInCube: at scale x 2 and radius 0.35 a centre up to
// 1.35 from the axis passes. Scale y counts as half the height, and the angle range tests the
// centre alone.
bool VectorOperator::sphereInCylindr(const Vec3& point, float radius, const engine::Transform& cylindr, float min_angle,
                                     float max_angle) {
    const Vec3 c = localCylindricalPosition(cylindr, point);
    const Vec3 s = cylindr.lossyScale();
    return min_angle <= c.y && c.y <= max_angle && std::fabs(c.x) - radius <= s.x / 2.0f &&
           std::fabs(c.z) - radius <= s.y;
}
