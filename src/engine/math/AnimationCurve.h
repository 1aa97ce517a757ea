#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

// What a curve does before its first and after its last key. The numbers are the ones
// authored data stores (0 and 1 both hold the end values).
enum class WrapMode : int {
    Default = 0,
    Clamp = 1,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

// Tangents are slopes (value per unit of time). An infinite tangent makes a step: the value
// holds until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    int tangentMode = 0;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// A value keyed over time, cubic Hermite between neighbouring keys. Keys stay sorted by time.
class AnimationCurve {
public:
    static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    // Straight line between two keys (and held beyond them).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return m_keys; }
    // Sorted by time (stable, so equal times keep their order).
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(m_keys.size()); }
    const Keyframe& operator[](int index) const { return m_keys[static_cast<std::size_t>(index)]; }

    // Index of the new key, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces the key at index (which may move in the order); index of the key afterwards, -1 when
    // the index is out of range or another key already has that time.
    int MoveKey(int index, const Keyframe& key);
    // False when the index is out of range.
    bool RemoveKey(int index);
    void ClearKeys() { m_keys.clear(); }

    // Equal in- and out-tangents from the neighbours' chord, so the curve is smooth through the key.
    // weight 0 keeps the chord's slope; towards 1 the key flattens, towards -1 it steepens.
    void SmoothTangents(int index, float weight);
    // Tangents of both neighbouring segments along the straight lines between the keys.
    void SetLinearTangents(int index);

    WrapMode preWrapMode() const { return m_preWrap; }
    WrapMode postWrapMode() const { return m_postWrap; }
    void SetPreWrapMode(WrapMode mode) { m_preWrap = mode; }
    void SetPostWrapMode(WrapMode mode) { m_postWrap = mode; }
    void SetWrapMode(WrapMode mode) { m_preWrap = m_postWrap = mode; }

private:
    float WrapTime(float time) const;
    float EvaluateInside(float time) const;

    std::vector<Keyframe> m_keys;
    WrapMode m_preWrap = WrapMode::Clamp;
    WrapMode m_postWrap = WrapMode::Clamp;
};

} // namespace engine
