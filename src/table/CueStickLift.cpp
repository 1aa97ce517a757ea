/*
 * Tilts the stick each LateUpdate by casting a ray from the tip level along the cue's back
 * direction and handing the wall's distance to ElevationFor. Without a wall in the stick's length,
 * or with the pivot pointing straight up or down, it uses restElevation.
 */
#include "table/CueStickLift.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "table/CueController.h"
#include "table/CueStick.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

float CueStickLift::ElevationFor(float tipHeight, float toNose) const {
    constexpr float kClearance = 0.04f;
    constexpr float kDegrees = 57.2957795f;
    // With the tip at 0.35 and the nose 1.0 behind, the nose asks for atan(0.34 / 1.0), about 18.8
    // degrees, and the rail 16.1. At 4.0 behind, the rail leads with 5.9 against 4.9.
    const float nose = std::atan2(noseTop + stickRadius + kClearance - tipHeight, std::max(toNose, 0.01f));
    const float rail =
        std::atan2(railTop + stickRadius + kClearance - tipHeight, std::max(toNose + railSetBack, 0.01f));
    return std::clamp(std::max(nose, rail) * kDegrees, restElevation, maxElevation);
}

void CueStickLift::LateUpdate() {
    const CueController* c = cue.Get();
    if (!c || !c->cuePivot) return;
    const Vec3 tip = transform().position();
    Vec3 back = -c->cuePivot->forward();
    back.y = 0.0f;
    float elevation = restElevation;
    if (engine::VectorMath::Magnitude(back) > 1e-4f) {
        back = engine::VectorMath::Normalized(back);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(tip, back, hit, CueStick::LENGTH, c->WallMask))
            elevation = ElevationFor(tip.y, hit.distance);
    }
    transform().SetLocalRotation(engine::Rotation::Euler(elevation, 0.0f, 0.0f));
}
