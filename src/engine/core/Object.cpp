/*
 * Gives each object a fresh life token and the next instance number, counting from 1.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : m_life(std::make_shared<detail::LifeToken>()), m_instanceId(g_nextInstanceId++) {}

Object::~Object() = default;

} // namespace engine
