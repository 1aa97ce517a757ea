/*
 * Gives everything attached to a GameObject a way back to its owner and, through it, to the
 * owner's transform, name and tag. The accessors follow the back pointer unchecked, so they work
 * only once GameObject has set it.
 */
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Anything attached to a GameObject. Components without a lifecycle derive from this directly.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    // Not owning. It is still null while a constructor runs, so constructors can't use the
    // accessors above.
    GameObject* m_gameObject = nullptr;
};

} // namespace engine
