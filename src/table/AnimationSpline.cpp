/*
 * Keeps a path as three curves, one per axis, whose keys share the same times. When built from
 * markers, a key's time is the distance travelled along straight segments up to it, so
 * AnimationSlider's step is a distance too. SetKeys stores the list in m_keys and rebuilds the
 * curves from it. AddKey, RemoveKey and smoothing touch only the curves, so a later
 * ApplyKeysToCurves discards their changes.
 */
#include "table/AnimationSpline.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

#include <string>

using engine::Vec3;
namespace VM = engine::VectorMath;

namespace {

// Markers closer than this are one place: a zero-length segment would give two keys one time.
constexpr float kSamePlace = 1e-5f;

// One tangent pair and mode serve all three axes; only the value differs.
engine::Keyframe AxisKey(const SplineKeyframe& k, float value) {
    engine::Keyframe key(k.time, value, k.inTangent, k.outTangent);
    key.tangentMode = k.tangentMode;
    return key;
}

} // namespace

AnimationSpline::AnimationSpline(engine::WrapMode wrapMode) {
    SetWrapMode(wrapMode);
}

AnimationSpline::AnimationSpline(engine::WrapMode wrapMode, const std::vector<SplineKeyframe>& keys)
    : AnimationSpline(wrapMode) {
    SetKeys(keys);
}

void AnimationSpline::CreateSpline(engine::WrapMode wrapMode) {
    m_curveX = engine::AnimationCurve();
    m_curveY = engine::AnimationCurve();
    m_curveZ = engine::AnimationCurve();
    // Fresh curves have lost the earlier wrap mode, so it is set again. The stored keys and the
    // length stay as they were.
    SetWrapMode(wrapMode);
}

void AnimationSpline::SetWrapMode(engine::WrapMode wrapMode) {
    m_curveX.SetWrapMode(wrapMode);
    m_curveY.SetWrapMode(wrapMode);
    m_curveZ.SetWrapMode(wrapMode);
}

void AnimationSpline::SetKeys(const std::vector<SplineKeyframe>& keys) {
    // CreateSpline passes m_keys itself, and assigning a vector from its own range is undefined.
    if (&keys != &m_keys) m_keys.assign(keys.begin(), keys.end());
    ApplyKeysToCurves();
}

void AnimationSpline::ApplyKeysToCurves() {
    std::vector<engine::Keyframe> x, y, z;
    x.reserve(m_keys.size());
    y.reserve(m_keys.size());
    z.reserve(m_keys.size());
    for (const SplineKeyframe& k : m_keys) {
        x.push_back(AxisKey(k, k.valueX));
        y.push_back(AxisKey(k, k.valueY));
        z.push_back(AxisKey(k, k.valueZ));
    }
    m_curveX.SetKeys(std::move(x));
    m_curveY.SetKeys(std::move(y));
    m_curveZ.SetKeys(std::move(z));
}

void AnimationSpline::AddKey(const SplineKeyframe& key) {
    m_curveX.AddKey(AxisKey(key, key.valueX));
    m_curveY.AddKey(AxisKey(key, key.valueY));
    m_curveZ.AddKey(AxisKey(key, key.valueZ));
}

void AnimationSpline::AddKey(float time, float valueX, float valueY, float valueZ) {
    m_curveX.AddKey(time, valueX);
    m_curveY.AddKey(time, valueY);
    m_curveZ.AddKey(time, valueZ);
}

void AnimationSpline::AddKey(float time, const Vec3& value) {
    AddKey(time, value.x, value.y, value.z);
}

// One index fits all three curves because keys are added to and removed from them together.
void AnimationSpline::RemoveKey(int index) {
    m_curveX.RemoveKey(index);
    m_curveY.RemoveKey(index);
    m_curveZ.RemoveKey(index);
}

void AnimationSpline::SmoothTangents(int index, float weight) {
    m_curveX.SmoothTangents(index, weight);
    m_curveY.SmoothTangents(index, weight);
    m_curveZ.SmoothTangents(index, weight);
}

void AnimationSpline::Smooth() {
    for (int i = 0; i < length(); ++i)
        SmoothTangents(i, 0.0f);
}

Vec3 AnimationSpline::Evaluate(float time) const {
    return Vec3(m_curveX.Evaluate(time), m_curveY.Evaluate(time), m_curveZ.Evaluate(time));
}

bool AnimationSpline::CreateSpline(const std::vector<engine::Transform*>& nodes, bool smooth, bool close,
                                   bool /*drawLine*/, float /*drawDistance*/) {
    std::vector<Vec3> places;
    places.reserve(nodes.size());
    for (const engine::Transform* node : nodes) {
        if (!node) continue;
        const Vec3 p = node->position();
        // Compares only with the last marker kept, so A, A, B gives two places while A, B, A keeps
        // all three.
        if (places.empty() || VM::Distance(places.back(), p) > kSamePlace) places.push_back(p);
    }
    if (places.size() < 2) {
        engine::Log::Warning("[AnimationSpline] a path needs two distinct markers, got " +
                             std::to_string(places.size()) + "; the path is left empty");
        // A previous path is wiped as well, so a failed build does not leave the old one in use.
        m_keys.clear();
        ApplyKeysToCurves();
        m_splineLength = 0.0f;
        return false;
    }
    // If the last marker already lies on the first, the path is closed and an extra key would
    // repeat its time.
    const bool returns = close && VM::Distance(places.front(), places.back()) > kSamePlace;
    const std::size_t n = places.size() + (returns ? 1 : 0);
    m_keys.resize(n); // same count: the list is reused as it is

    float total = 0.0f;
    m_keys[0] = SplineKeyframe(0.0f, places[0]);
    // Markers (0,0,0), (3,0,0) and (3,0,4) get times 0, 3 and 7. Closing adds the way back of 5,
    // so a fourth key repeats the first place at 12.
    for (std::size_t i = 1; i < places.size(); ++i) {
        total += VM::Distance(places[i - 1], places[i]);
        m_keys[i] = SplineKeyframe(total, places[i]);
    }
    if (returns) m_keys[n - 1] = SplineKeyframe(total + VM::Distance(places.front(), places.back()), places[0]);

    SetKeys(m_keys);
    // Must follow SetKeys, which rebuilds the curves and would throw the smoothed tangents away.
    if (smooth) Smooth();
    // This is the length of the straight segments; smoothing bends the curve but does not change
    // the key times.
    m_splineLength = m_keys.back().time;
    return true;
}

void AnimationSpline::AnimationSlider(engine::Transform& slider, float speed, float& step, Vec3& velocity,
                                      float sliderOrient, bool orientToCurve) const {
    AnimationSlider(slider, speed, step, velocity, sliderOrient, orientToCurve, engine::Time::Get().deltaTime);
}

void AnimationSpline::AnimationSlider(engine::Transform& slider, float speed, float& step, Vec3& velocity,
                                      float sliderOrient, bool orientToCurve, float dt) const {
    // Both samples are taken before step moves on, so the slider is placed at the step the caller
    // passed in.
    const Vec3 ahead = Evaluate(step + dt * speed);
    const Vec3 position = Evaluate(step);
    slider.SetPosition(position);
    step += sliderOrient * speed * dt;
    // A paused frame still places the slider but keeps the last velocity, as dividing by dt is
    // impossible.
    if (dt <= 0.0f) return;
    if (step + dt * speed < m_splineLength)
        velocity = (ahead - position) / dt;
    else
        velocity = (position - Evaluate(step - dt * speed)) / dt;
    // A zero velocity has no direction, so the slider keeps its rotation.
    if (orientToCurve && velocity != Vec3(0.0f)) slider.LookAt(position + VM::Normalized(velocity));
}

Vec3 AnimationSpline::GetTangentsVector(float time, float k) const {
    // A zero k would divide by zero; the other methods taking k answer the same way.
    if (k <= 0.0f) return Vec3(0.0f);
    return (Evaluate(time + k) - Evaluate(time)) / k;
}

Vec3 AnimationSpline::GetTangentsVector(float time, const Vec3& position, float k) const {
    if (k <= 0.0f) return Vec3(0.0f);
    // The position should be the point at this time. Close to the end the sample is taken behind
    // instead, and the negative factor keeps the result pointing forward. With length 10 and k
    // 0.5, time 9.4 looks ahead and 9.5 looks back.
    if (m_splineLength - k > time) return (Evaluate(time + k) - position) / k;
    return (Evaluate(time - k) - position) * (-1.0f / k);
}

Vec3 AnimationSpline::GetNormalVector(float time, float k) const {
    if (k <= 0.0f) return Vec3(0.0f);
    // Both tangents are made unit length first, so only a change of direction counts, not one of
    // speed.
    return VM::Normalized(
        (VM::Normalized(GetTangentsVector(time + k, k)) - VM::Normalized(GetTangentsVector(time, k))) / k);
}

Vec3 AnimationSpline::GetNormalVector(float time, const Vec3& position, float k) const {
    return VM::Normalized(GetNormalAcceleration(time, position, k));
}

// Unlike GetNormalVector, the result keeps its magnitude, which grows with the bend. Away from the
// end, the two directions run from the given position to the points k and 2k ahead.
Vec3 AnimationSpline::GetNormalAcceleration(float time, const Vec3& position, float k) const {
    if (k <= 0.0f) return Vec3(0.0f);
    return (VM::Normalized(GetTangentsVector(time + k, position, k)) -
            VM::Normalized(GetTangentsVector(time, position, k))) /
           k;
}
