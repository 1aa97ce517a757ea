#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <array>
#include <string>

struct ImDrawList;
class AimGuide;

namespace engine {
class Camera;
}

namespace Korvane::Debuggers::AI {

// Markers of the aim's predicted path, drawn over the table for the developer. Kept in fixed pools so
// drawing them every frame allocates nothing.
class TrajectoryDebug {
public:
    struct LifeTime {
        float m_time = 0.0f;
        bool running = false;
        // Counts down in real time; true once the marker is due back in its pool.
        bool Tick(float unscaledDelta);
    };
    // What both kinds of marker share: colour, countdown, key and whether the pool lent it out.
    struct Marker {
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        LifeTime m_timer;
        int key = -1;
        bool inUse = false;
        // Starts the countdown; 0 or less keeps the marker until it is cleared.
        void lifeTime(float seconds) {
            m_timer.m_time = seconds;
            m_timer.running = seconds > 0.0f;
        }
        void SetColor(const engine::Color& c) { color = c; }
    };
    // A sphere marker.
    struct AICollisionChecker : Marker {
        engine::Vec3 position{0.0f};
        float scale = 1.0f;
        void SetScale(float s) { scale = s; }
        void ReturnToPool() { *this = AICollisionChecker{}; }
    };
    // A line marker.
    struct AITrajectoryChecker : Marker {
        engine::Vec3 start{0.0f}, end{0.0f};
        float m_baseWidth = 2.0f;
        float width = 2.0f;
        void SetLine(const engine::Vec3& a, const engine::Vec3& b) {
            start = a;
            end = b;
        }
        // 0 or less gives back the width it was made with.
        void SetWidth(float multiplier) { width = multiplier <= 0.0f ? m_baseWidth : m_baseWidth * multiplier; }
        void ReturnToPool();
    };

    static constexpr int POOL_SIZE = 32;
    static constexpr int AIM_KEY = 1;

    // None when the pool is used up.
    AICollisionChecker* DebugSphere(const engine::Vec3& pos, float scale, const engine::Color& color, float time);
    AITrajectoryChecker* DebugLine(const engine::Vec3& a, const engine::Vec3& b, const engine::Color& color,
                                   float width, float time);
    // Puts a marker under a key, so the whole drawing can be cleared at once.
    void Add(int key, AICollisionChecker* marker) {
        if (marker) marker->key = key;
    }
    void Add(int key, AITrajectoryChecker* marker) {
        if (marker) marker->key = key;
    }
    void Clear(int key);
    void Tick(float unscaledDelta);

    // Marks the ends of the aim guide's lines (replacing the last frame's marks).
    void Follow(const AimGuide& guide);
    void Draw(ImDrawList& list, const engine::Camera& camera, float screenHeight) const;

    int ActiveSpheres() const;
    int ActiveLines() const;
    const std::array<AICollisionChecker, POOL_SIZE>& spheres() const { return m_spheres; }
    const std::array<AITrajectoryChecker, POOL_SIZE>& lines() const { return m_lines; }

private:
    std::array<AICollisionChecker, POOL_SIZE> m_spheres{};
    std::array<AITrajectoryChecker, POOL_SIZE> m_lines{};
};

} // namespace Korvane::Debuggers::AI
