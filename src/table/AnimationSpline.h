#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "table/SplineKeyframe.h"

#include <vector>

namespace engine {
class Transform;
}

// A 3D path through a row of points, parameterised by the distance travelled along it: one
// curve per world axis, keyed by cumulative distance. Pockets slide potted balls along one.
class AnimationSpline {
public:
    explicit AnimationSpline(engine::WrapMode wrapMode = engine::WrapMode::Clamp);
    AnimationSpline(engine::WrapMode wrapMode, const std::vector<SplineKeyframe>& keys);

    const engine::AnimationCurve& curveX() const { return m_curveX; }
    const engine::AnimationCurve& curveY() const { return m_curveY; }
    const engine::AnimationCurve& curveZ() const { return m_curveZ; }
    float splineLength() const { return m_splineLength; }
    float parabolaDistance() const { return m_parabolaDistance; }
    const std::vector<SplineKeyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }

    // Fresh empty curves.
    void CreateSpline(engine::WrapMode wrapMode);
    void SetWrapMode(engine::WrapMode wrapMode);
    // Stores the list and rebuilds the three curves from it.
    void SetKeys(const std::vector<SplineKeyframe>& keys);
    // These change the curves only, never keys() or length().
    void AddKey(const SplineKeyframe& key);
    void AddKey(float time, float valueX, float valueY, float valueZ);
    void AddKey(float time, const engine::Vec3& value);
    void RemoveKey(int index);
    void SmoothTangents(int index, float weight);
    void Smooth();

    engine::Vec3 Evaluate(float time) const;
    float EvaluateX(float time) const { return m_curveX.Evaluate(time); }
    float EvaluateY(float time) const { return m_curveY.Evaluate(time); }
    float EvaluateZ(float time) const { return m_curveZ.Evaluate(time); }

    // The path through the nodes' positions. Consecutive nodes at the same place count once;
    // with fewer than two distinct places the path is left empty (length 0), logged, and false
    // is returned. drawLine is a development aid with no picture in this build.
    bool CreateSpline(const std::vector<engine::Transform*>& nodes, bool smooth, bool close, bool drawLine,
                      float drawDistance);

    // Moves the slider one step along the path; step and velocity carry over between calls.
    // Uses the running engine's delta time (the physics step inside a physics step).
    void AnimationSlider(engine::Transform& slider, float speed, float& step, engine::Vec3& velocity,
                         float sliderOrient, bool orientToCurve) const;
    // Same with an explicit step length; a non-positive dt places the slider and leaves velocity.
    void AnimationSlider(engine::Transform& slider, float speed, float& step, engine::Vec3& velocity,
                         float sliderOrient, bool orientToCurve, float dt) const;

    engine::Vec3 GetTangentsVector(float time, float k) const;
    engine::Vec3 GetTangentsVector(float time, const engine::Vec3& position, float k) const;
    engine::Vec3 GetNormalVector(float time, float k) const;
    engine::Vec3 GetNormalVector(float time, const engine::Vec3& position, float k) const;
    engine::Vec3 GetNormalAcceleration(float time, const engine::Vec3& position, float k) const;

private:
    void ApplyKeysToCurves();

    engine::AnimationCurve m_curveX;
    engine::AnimationCurve m_curveY;
    engine::AnimationCurve m_curveZ;
    float m_splineLength = 0.0f;
    float m_parabolaDistance = 0.0f;
    std::vector<SplineKeyframe> m_keys;
};
