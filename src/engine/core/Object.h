#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Engine;

namespace detail {
struct LifeToken {};
} // namespace detail

// Base of everything that can be destroyed while something else still points at it.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return m_instanceId; }
    // False once the object has been destroyed (before its destruction hook runs).
    bool IsAlive() const { return m_life != nullptr; }
    std::weak_ptr<detail::LifeToken> LifeToken() const { return m_life; }

private:
    friend class Engine;
    // Marks the object dead: every Ref to it reads empty from now on.
    void Kill() { m_life.reset(); }

    std::shared_ptr<detail::LifeToken> m_life;
    uint64_t m_instanceId;
};

} // namespace engine
