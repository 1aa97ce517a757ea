/*
 * Declares the hierarchy node that places an object relative to its parent. Local getters return
 * stored fields, while world getters may first rebuild the mutable cache, which is how they can
 * stay const. Each parent-child link is held at both ends as plain pointers that the destructor
 * neither frees nor unlinks, so links have to be changed through SetParent or by the friend
 * classes.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <string_view>
#include <vector>

namespace engine {

// Self means the transform's own rotated axes, World the fixed axes of the scene.
enum class Space { World, Self };

// Position, rotation and scale in a parent hierarchy. World values are cached and refreshed lazily.
class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local.
    const Vec3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q);
    const Vec3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void SetForward(const Vec3& f);

    // The reference points into the cache, which a read after a later change overwrites; copy the
    // matrix to keep it.
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    // With worldPositionStays false the local values are kept, so the object shifts with its new
    // parent. Null makes it a root; itself or a descendant is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    // Bumped on every change of this transform or an ancestor; lets renderers skip clean objects.
    uint64_t version() const;

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Refresh() const;
    void DetachFromParent();

    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    // Sibling order. Reparenting or reordering a child edits this list, so don't do either while
    // iterating over children().
    std::vector<Transform*> m_children;

    mutable Mat4 m_world{1.0f};
    mutable Quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Starts true so that the first world read fills the cache.
    mutable bool m_dirty = true;
    uint64_t m_version = 0;
};

} // namespace engine
