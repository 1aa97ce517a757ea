/*
 * Supplies the plane geometry for the UI: a rectangle for bounds and clips, and an affine map
 * whose products chain coordinate spaces together. Both are plain values with no shared state.
 */
#pragma once

#include "engine/math/Vector.h"

#include <algorithm>

namespace engine::ui {

// An axis-aligned rectangle; y grows upwards like the canvas.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    static Rect MinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    // Disjoint inputs give a zero-size rectangle, not a negative one: x spans 0..10 and 20..30
    // give lo 20 and hi max(20, 10) = 20.
    Rect Intersect(const Rect& o) const {
        const Vec2 lo = glm::max(min(), o.min());
        const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = origin + axisX * p.x + axisY * p.y.
struct Affine2 {
    Vec2 axisX{1.0f, 0.0f};
    Vec2 axisY{0.0f, 1.0f};
    Vec2 origin{0.0f, 0.0f};

    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    Vec2 ApplyVector(Vec2 v) const { return axisX * v.x + axisY * v.y; }
    // The right-hand map applies first, so parent * child takes child coordinates to the parent's.
    Affine2 operator*(const Affine2& inner) const {
        return {ApplyVector(inner.axisX), ApplyVector(inner.axisY), Apply(inner.origin)};
    }
    Affine2 Inverse() const {
        const float det = axisX.x * axisY.y - axisY.x * axisX.y;
        // A map with no area, such as one scaled to zero, has no inverse; the result sends every
        // point to (0, 0).
        if (det == 0.0f) return {{0, 0}, {0, 0}, {0, 0}};
        const float inv = 1.0f / det;
        Affine2 r;
        r.axisX = Vec2(axisY.y, -axisX.y) * inv;
        r.axisY = Vec2(-axisY.x, axisX.x) * inv;
        r.origin = -(r.axisX * origin.x + r.axisY * origin.y);
        return r;
    }
    // Scales, then rotates counter-clockwise (y up), then translates.
    static Affine2 TRS(Vec2 t, float radians, Vec2 s) {
        const float c = std::cos(radians), sn = std::sin(radians);
        return {Vec2(c, sn) * s.x, Vec2(-sn, c) * s.y, t};
    }
};

} // namespace engine::ui
