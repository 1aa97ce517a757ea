/*
 * Steps an index along a path's points, turning at the ends or wrapping round by the path's type.
 * The first MoveNext reads the point count and yields the start index itself; later calls move on
 * from there.
 */
#include "foundation/framework/PWayPointDefiner.h"

#include "engine/core/Transform.h"

#include <stdexcept>

namespace Plimber {

PWayPointDefiner::PathEnumerator::PathEnumerator(const PWayPointDefiner* path, int index)
    : m_path(path), m_index(index) {}

bool PWayPointDefiner::PathEnumerator::MoveNext() {
    const PWayPointDefiner* path = m_path.Get();
    // Points added after this first read are not visited, because m_count stays fixed.
    if (m_count < 0) {
        m_count = path ? static_cast<int>(path->m_wayPoints.size()) : 0;
        if (m_count < 2) return false;
        m_direction = 1;
    } else if (m_count < 2) {
        return false;
    } else if (path && path->m_type == Type::ClosedWay) {
        // With three points the indices run 0, 1, 2, 0.
        m_index = m_index < m_count - 1 ? m_index + m_direction : 0;
    } else if (m_index <= 0) {
        m_direction = 1;
        m_index += 1;
    } else if (m_index < m_count - 1) {
        m_index += m_direction;
    } else {
        m_direction = -1;
        m_index -= 1;
    }
    // A list shortened under a walk, or a start index past its end, leaves the point missing.
    const bool inList = path && m_index >= 0 && m_index < static_cast<int>(path->m_wayPoints.size());
    m_current = inList ? path->m_wayPoints[static_cast<size_t>(m_index)] : engine::Ref<engine::Transform>();
    return path != nullptr;
}

void PWayPointDefiner::PathEnumerator::Reset() {
    throw std::logic_error("A way-point walk can't be reset");
}

} // namespace Plimber
