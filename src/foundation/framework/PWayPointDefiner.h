#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Transform;
}

namespace Plimber {

// An ordered list of scene points that a follower walks endlessly, back and forth or round a loop.
class PWayPointDefiner : public engine::Behaviour {
public:
    enum class Type { PingPong = 0, ClosedWay = 1 };

    // An endless walk over the path's points. The number of points is read once, at the first
    // advance; a point destroyed since reads as missing.
    class PathEnumerator {
    public:
        PathEnumerator(const PWayPointDefiner* path, int index);

        // False only when the path has fewer than two points (or is gone); the walk never ends.
        bool MoveNext();
        engine::Transform* Current() const { return m_current.Get(); }
        int index() const { return m_index; }
        int direction() const { return m_direction; }
        // A walk can't be rewound: throws std::logic_error.
        [[noreturn]] void Reset();
        void Dispose() {}

    private:
        engine::Ref<const PWayPointDefiner> m_path;
        int m_index = 0;
        int m_direction = 1;
        int m_count = -1; // not read yet
        engine::Ref<engine::Transform> m_current;
    };

    Type m_type = Type::PingPong;
    std::vector<engine::Ref<engine::Transform>> m_wayPoints;

    Type type() const { return m_type; }
    const std::vector<engine::Ref<engine::Transform>>& wayPoints() const { return m_wayPoints; }

    PathEnumerator GetPathEnumerator(int index) const { return PathEnumerator(this, index); }
};

} // namespace Plimber
