/*
 * Stores local position, rotation and scale, and derives world values from them on demand. Setters
 * write a local value, converting from world space through the parent where needed, then mark this
 * transform and its whole subtree dirty. The next world read rebuilds the cache and pulls fresh
 * values from the ancestors on the way. Reparenting edits the child's parent pointer and the
 * parents' child lists together, and these must stay in agreement.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

Transform::~Transform() = default;

void Transform::MarkDirty() {
    ++m_version;
    m_dirty = true;
    // Descends even where a child is already dirty, because version() has to grow with each
    // change, not just the first one since a refresh.
    for (Transform* c : m_children) c->MarkDirty();
}

uint64_t Transform::version() const { return m_version; }

void Transform::Refresh() const {
    if (!m_dirty) return;
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position
    // (1,0,0), the local point (1,0,0) lands at (3,0,0).
    const Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                       glm::scale(Mat4(1.0f), m_localScale);
    if (m_parent) {
        // Asking the parent refreshes it first, so a chain of dirty ancestors is rebuilt from the
        // top down.
        m_world = m_parent->localToWorldMatrix() * local;
        // Rotations are combined on their own rather than extracted from the matrix, where scale
        // is mixed in.
        m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    m_dirty = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    m_localRotation = Rotation::Normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    MarkDirty();
}
Vec3 Transform::localEulerAngles() const { return Rotation::ToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(Rotation::Euler(d)); }

const Mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return m_world;
}
// A zero scale on this transform or an ancestor makes the matrix singular, and the inverse is then
// unusable.
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quat Transform::rotation() const {
    Refresh();
    return m_worldRotation;
}

void Transform::SetRotation(const Quat& q) {
    const Quat n = Rotation::Normalize(q);
    // World is parent * local, so local is inverse(parent) * world.
    m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * n) : n;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::eulerAngles() const { return Rotation::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(Rotation::Euler(d)); }

// Multiplies local scales up the chain and ignores the rotations between them. Under a parent
// scaled (2,1,1), an unscaled child turned 90 degrees still reads (2,1,1).
Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent) s *= p->m_localScale;
    return s;
}

Vec3 Transform::forward() const { return rotation() * Vectors::Forward; }
Vec3 Transform::right() const { return rotation() * Vectors::Right; }
Vec3 Transform::up() const { return rotation() * Vectors::Up; }
void Transform::SetForward(const Vec3& f) { SetRotation(Rotation::LookRotation(f)); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
// w = 0 leaves out the translation but keeps the scale, unlike TransformDirection, which only
// rotates.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f)); }

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = Rotation::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(m_localRotation * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = Rotation::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: (1,0,0) about the origin by 180 degrees around Y ends at
    // (-1,0,0).
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (VectorMath::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Rotation::LookRotation(d, worldUp));
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return; // no cycles
    // These must be read before the parent changes, since afterwards they would describe the new
    // place.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = gameObject().activeInHierarchy();
    DetachFromParent();
    m_parent = newParent;
    if (newParent) newParent->m_children.push_back(this);
    if (worldPositionStays) {
        m_localPosition = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        m_localRotation = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * worldRot) : worldRot;
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1.0f);
        // Division undoes the new parent's scale: world 6 under scale 2 gives local 3. A parent
        // axis of 0 gives 0 rather than a division by zero.
        m_localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    MarkDirty();
    // Called once links and dirty marks are settled, with the active state from before the move.
    gameObject().OnParentChanged(wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Looks at direct children and takes the first match without backing up: for "A/B", if the
        // first A has no B, the result is null even when a second A has one.
        for (Transform* c : current->m_children) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this transform, which counts as not found.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped against the list without this entry: among 3 siblings, index 9 becomes 2, the last
    // place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

} // namespace engine
