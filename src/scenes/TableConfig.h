#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "table/Stroke.h"

#include <string>

namespace scenes {

// Every tuned size and physical value of the table and its balls (assets/physics/table.json).
// Lengths in table units (ball radius 0.35), cloth top at y = 0, long axis along X.
struct TableConfig {
    engine::Vec3 gravity{0.0f, -120.2f, 0.0f};
    float ballRadius = 0.35f;

    float bedLength = 31.1f;
    float bedWidth = 15.6f;

    float clothThickness = 1.5f;
    float clothFriction = 0.34f;
    float clothBounciness = 0.0f;

    // The cushion meets a ball along its nose line, above the ball's centre; topHeight is the rail top.
    float cushionNoseHeight = 0.445f;
    float cushionTopHeight = 0.95f;
    float cushionDepth = 0.7f;
    float cushionBaseSetback = 0.1f;
    float cushionFriction = 0.2f;
    float cushionBounciness = 0.72f;

    float railWidth = 1.6f;

    float cornerMouth = 1.45f;
    float sideMouth = 1.6f;
    float jawLength = 1.1f;
    float pocketBackDepth = 1.9f;
    // The trigger starts this far behind the mouth line: a ball is potted before its centre leaves the bed.
    float triggerInset = 0.2f;
    float triggerHeight = 0.9f;

    float gutterHeight = -1.1f;
    float gutterLength = 7.0f;

    float lidHeight = 1.6f;
    float wallThickness = 1.0f;
    float touchPlaneHeight = 0.0f;

    float headSpotX = -7.775f;
    float footSpotX = 7.775f;

    float ballMass = 1.0f;
    float ballDrag = 0.08f;
    float ballAngularDrag = 0.6f;
    float ballFriction = 0.06f;
    float ballBounciness = 0.94f;

    // The stroke's spin by its force: the share of the full spin a stroke of that force gets.
    engine::AnimationCurve spinCurve = DefaultSpinCurve();

    float floorHeight() const { return -clothThickness; }

    // The shipped file under the assets folder; defaults (and a log line) when it is missing or broken.
    static TableConfig Shipped();
    static TableConfig LoadFile(const std::string& path);
    // Unknown keys are ignored; a value of the wrong kind or out of range keeps its default, logged.
    static TableConfig Parse(const std::string& jsonText);
};

} // namespace scenes
