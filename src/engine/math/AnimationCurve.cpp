/*
 * Evaluates a keyed curve and edits its keys. Evaluate() brings a time outside the keyed range
 * back into it by the wrap mode, then finds the segment around that time and blends its two keys
 * with the tangents that face each other. Both evaluating and inserting use binary search, so the
 * keys must stay sorted by time.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keys that share a time give a slope of 0 instead of a division by zero.
float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

bool TimeBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

} // namespace

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float dt = timeEnd - timeStart;
    const float slope = dt != 0.0f ? (valueEnd - valueStart) / dt : 0.0f;
    // Only the two tangents facing each other carry the slope; from (0, 1) to (2, 7) it is 3.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    m_keys = std::move(keys);
    std::stable_sort(m_keys.begin(), m_keys.end(), TimeBefore);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key, TimeBefore);
    // lower_bound stops at the first key not earlier than the new one, so a key with an equal time
    // can only be found right here.
    if (it != m_keys.end() && it->time == key.time) return -1;
    it = m_keys.insert(it, key);
    return static_cast<int>(it - m_keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Clashes are ruled out before the erase, so a refused move leaves the curve untouched and
    // AddKey() below cannot fail.
    for (int i = 0; i < length(); ++i)
        if (i != index && m_keys[static_cast<std::size_t>(i)].time == key.time) return -1;
    m_keys.erase(m_keys.begin() + index);
    return AddKey(key);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    m_keys.erase(m_keys.begin() + index);
    return true;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    const auto i = static_cast<std::size_t>(index);
    float slope = 0.0f;
    if (m_keys.size() >= 2) {
        // An end key stands in for its own missing neighbour, which makes the chord one-sided. For
        // the middle of (0, 0), (1, 2), (4, 8) the slope is 8 / 4 = 2, and a weight of 0.5 halves
        // it to 1.
        const Keyframe& prev = m_keys[i > 0 ? i - 1 : i];
        const Keyframe& next = m_keys[i + 1 < m_keys.size() ? i + 1 : i];
        slope = Slope(prev, next);
    }
    const float t = slope * (1.0f - weight);
    m_keys[i].inTangent = t;
    m_keys[i].outTangent = t;
}

void AnimationCurve::SetLinearTangents(int index) {
    if (index < 0 || index >= length()) return;
    const auto i = static_cast<std::size_t>(index);
    // On an end key the tangent facing outwards keeps its old value.
    if (i > 0) m_keys[i].inTangent = Slope(m_keys[i - 1], m_keys[i]);
    if (i + 1 < m_keys.size()) m_keys[i].outTangent = Slope(m_keys[i], m_keys[i + 1]);
}

float AnimationCurve::WrapTime(float time) const {
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float span = last - first;
    const bool before = time < first;
    // The last key's own time counts as inside, so a looping curve still reaches its final value
    // there.
    if (!before && time <= last) return time;
    const WrapMode mode = before ? m_preWrap : m_postWrap;
    // Repeat() and PingPong() divide by the span, so it must be positive past this point.
    if (span <= 0.0f) return first;
    switch (mode) {
    case WrapMode::Loop:
        // With keys from 1 to 3, time 3.5 loops to 1.5, while the ping-pong case below mirrors it
        // to 2.5.
        return first + Mathf::Repeat(time - first, span);
    case WrapMode::PingPong:
        return first + Mathf::PingPong(time - first, span);
    default:
        return before ? first : last;
    }
}

float AnimationCurve::EvaluateInside(float time) const {
    // First key after `time`: the segment [i - 1, i] then has a strictly positive length,
    // even when several keys share a time.
    auto it =
        std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    if (it == m_keys.end()) return m_keys.back().value;
    if (it == m_keys.begin()) return it->value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    // A step on either side holds the earlier value. Blending an infinite tangent would give NaN
    // where its weight is 0.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s running from 0 to 1. Tangents are per unit of time, so they are scaled
    // by dt below. Between flat keys valued 0 and 1, s = 0.25 gives 0.15625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1 || std::isnan(time)) return m_keys.front().value;
    return EvaluateInside(WrapTime(time));
}

} // namespace engine
