/*
 * Draws the built-in UI shapes in memory as white images whose alpha carries the form. Each shape
 * is a function giving the signed distance from a point to its outline, in pixels; Shape samples
 * it at every pixel, Cover turns the distance into coverage and White packs that into a pixel.
 */
#include "engine/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::ui {

namespace {
// Coverage from a signed distance (negative inside), one pixel of anti-aliasing.
float Cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

uint32_t White(float alpha) {
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    return (a << 24) | 0x00FFFFFFu;
}

// Samples at pixel centres, hence the half-pixel offset: a centre right on the outline has
// distance 0 and gets half coverage.
BuiltinSprite Shape(std::string name, int size, Vec4 border, const std::function<float(Vec2)>& distance) {
    BuiltinSprite s{std::move(name), size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size), border};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            s.rgba[static_cast<size_t>(y) * size + x] = White(Cover(distance(Vec2(x + 0.5f, y + 0.5f))));
    return s;
}

// The two ends must differ, as the squared length of the segment is the divisor. Clamping t gives
// the stroke round ends.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
} // namespace

std::vector<BuiltinSprite> MakeBuiltinSprites() {
    std::vector<BuiltinSprite> out;
    out.push_back(Shape("White", 4, Vec4(0.0f), [](Vec2) { return -1.0f; }));
    out.push_back(Shape("Rounded", 48, Vec4(16.0f), [](Vec2 p) {
        // Distance to a box with corner radius 14, drawn in by half a pixel so that the soft edge
        // fits the image. The border of 16 holds the whole corner arc, so slicing doesn't stretch
        // it.
        const Vec2 q = glm::abs(p - Vec2(24.0f)) - Vec2(24.0f - 14.0f);
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - 14.0f + 0.5f;
    }));
    out.push_back(Shape("Circle", 64, Vec4(0.0f), [](Vec2 p) { return glm::length(p - Vec2(32.0f)) - 31.5f; }));
    out.push_back(
        Shape("Ring", 64, Vec4(0.0f), [](Vec2 p) { return std::abs(glm::length(p - Vec2(32.0f)) - 27.0f) - 4.5f; }));
    out.push_back(Shape("Check", 48, Vec4(0.0f), [](Vec2 p) {
        return std::min(SegmentDistance(p, {9, 25}, {19, 36}), SegmentDistance(p, {19, 36}, {39, 12})) - 4.5f;
    }));
    out.push_back(Shape("Arrow", 48, Vec4(0.0f), [](Vec2 p) {
        return std::min(SegmentDistance(p, {16, 8}, {32, 24}), SegmentDistance(p, {32, 24}, {16, 40})) - 4.0f;
    }));
    out.push_back(Shape("Star", 64, Vec4(0.0f), [](Vec2 p) {
        // Inside test against the five-pointed star polygon, as a hard-edged distance.
        const Vec2 c(32.0f, 33.0f);
        const Vec2 d = p - c;
        const float angle = std::atan2(-d.y, d.x) - 1.5707964f;
        const float sector = 6.2831855f / 5.0f;
        // fmod keeps the sign, so negative angles are moved up by one sector. For -90 degrees with
        // sectors of 72, -18 becomes 54, a becomes 0.5 and the radius 17.25.
        float a = std::fmod(angle, sector);
        if (a < 0) a += sector;
        a = std::abs(a - sector * 0.5f) / (sector * 0.5f); // 0 at a valley, 1 at a point
        const float radius = 13.0f + (30.0f - 13.0f) * a * a;
        return glm::length(d) - radius;
    }));
    return out;
}

} // namespace engine::ui
