/*
 * Supplies random integers and easing curves over a progress p meant to run from 0 to 1.
 * LerpDamper and Damper both pick their curve through the shared Factor switch; the first rises
 * with p and the second is its mirror, falling from 1 to 0.
 */
#include "foundation/framework/MathU.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

#include <cmath>
#include <numbers>

namespace Plimber {

int MathU::Random(int min, int max) {
    const float v = engine::Random::Shared().Range(static_cast<float>(min), static_cast<float>(max));
    return engine::Mathf::RoundToInt(v);
}

// With a max of 0 or more, a range of 0 never succeeds and a range above max always does.
bool MathU::GotRandom(int range, int max) {
    return Random(0, max) < range;
}

// Clamps first, so the result stays in 0..1: 0.25 gives 0.75 and 3 gives 0.
float MathU::CalcMultiplyFactor(float value) {
    return 1.0f - engine::Mathf::Clamp01(value);
}

// Starts slowly: p = 0.5 gives about 0.29, where EasyOutFactor gives about 0.71.
float MathU::EasyInFactor(float p) {
    return 1.0f - std::cos(p * std::numbers::pi_v<float> / 2.0f);
}
float MathU::EasyOutFactor(float p) {
    return std::sin(p * std::numbers::pi_v<float> / 2.0f);
}
float MathU::EasyInOutFactor(float p) {
    return p * p * (3.0f - 2.0f * p);
}
float MathU::SmootherInOutFactor(float p) {
    return p * p * p * (p * (6.0f * p - 15.0f) + 10.0f);
}
// Stays at 0 for the first half, then rises linearly: p = 0.75 gives 0.5.
float MathU::HalfOutFactor(float p) {
    return engine::Mathf::Clamp(2.0f * p - 1.0f, 0.0f, 1.0f);
}

namespace {
// Returns false and leaves out alone for a value outside the enum, so each caller chooses its own
// fallback.
bool Factor(DamperType type, float p, float& out) {
    switch (type) {
    case DamperType::Linear:
        out = p;
        return true;
    case DamperType::EasyIn:
        out = MathU::EasyInFactor(p);
        return true;
    case DamperType::EasyOut:
        out = MathU::EasyOutFactor(p);
        return true;
    case DamperType::EasyInOut:
        out = MathU::EasyInOutFactor(p);
        return true;
    case DamperType::SmootherInOut:
        out = MathU::SmootherInOutFactor(p);
        return true;
    case DamperType::HalfOut:
        out = MathU::HalfOutFactor(p);
        return true;
    }
    return false;
}
} // namespace

float MathU::LerpDamper(DamperType type, float p) {
    float f = p;
    if (!Factor(type, p, f)) {
        engine::Log::Warning("LerpDamper: unhandled case");
        return p;
    }
    return f;
}

// At p = 0.5 EasyIn gives about 0.71. An unhandled type falls back to the linear 1 - p.
float MathU::Damper(DamperType type, float p) {
    float f = p;
    if (!Factor(type, p, f)) {
        engine::Log::Warning("Damper: unhandled case");
        return 1.0f - p;
    }
    return 1.0f - f;
}

} // namespace Plimber
