#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace engine {

// A seeded, platform-independent random source (xoshiro128**), so seeded runs repeat exactly.
class Random {
public:
    explicit Random(uint32_t seed = 12345) { InitState(seed); }
    void InitState(uint32_t seed);

    uint32_t NextUInt();
    // [0, 1], both ends included.
    float Value();
    // [min, max), the top excluded; min when max <= min.
    int Range(int min, int max);
    // [min, max], both ends included.
    float Range(float min, float max);
    Vec3 OnUnitSphere();
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();

    // The process-wide source that game code uses when it is not handed one.
    static Random& Shared();

private:
    uint32_t m_s[4];
};

} // namespace engine
