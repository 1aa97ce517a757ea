/*
 * Draws a rectangle from a sprite, or in plain colour through the context's white UV when there is
 * none, as one quad, nine quads or a partly filled shape. Draw settles colour, texture corners and
 * the aspect-corrected rectangle, then hands them to the routine for the type. In the rectangle y
 * grows upward while v grows downward, so uv0.y belongs to the top edge and uv1.y to the bottom.
 */
#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiResources.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float PI = 3.14159265f;

// Where a ray from the centre at `angle` leaves the rectangle.
Vec2 Boundary(const Rect& r, float angle) {
    const Vec2 c = r.center(), h = r.size() * 0.5f;
    const Vec2 d(std::cos(angle), std::sin(angle));
    // The nearer pair of edges ends the ray. A ray parallel to one pair gets a huge distance to
    // it, so the other pair decides.
    const float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}
} // namespace

bool Image::SetSprite(std::string_view path) {
    // A failed lookup clears the previous sprite, and the image then draws as plain colour.
    sprite = Engine::Current().Service<UiResources>().FindSprite(path);
    if (!sprite) Log::Warning("[Image] No sprite " + std::string(path));
    return sprite != nullptr;
}

void Image::SetNativeSize() {
    if (sprite) rectTransform().SetSize(sprite->size);
}

Vec2 Image::PreferredSize(float) {
    return sprite ? sprite->size : rectTransform().size();
}

Rect Image::DrawRect() const {
    Rect r = rectTransform().rect();
    if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.height <= 0) return r;
    const float aspect = sprite->size.x / sprite->size.y;
    // A square sprite in a 200 by 100 rectangle is fitted to a width of 100 and moved 50 right;
    // the other branch does the same for height.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
    }
    return r;
}

void Image::Draw(UiDrawContext& ctx) {
    Color tint = DrawColor();
    if (greyscale) {
        // A tinted shape greys too, not only the sprite's own colours.
        const float l = 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b;
        tint = Color(l, l, l, tint.a);
    }
    const uint32_t col = ToImColor(tint);
    Vec2 uv0 = ctx.whiteUv(), uv1 = ctx.whiteUv();
    if (sprite) {
        uv0 = greyscale ? sprite->greyUv0 : sprite->uv0;
        uv1 = greyscale ? sprite->greyUv1 : sprite->uv1;
    }
    const Rect r = DrawRect();
    if (type == Type::Sliced && sprite && sprite->border != Vec4(0.0f))
        DrawSliced(ctx, r, uv0, uv1, col);
    else if (type == Type::Filled)
        DrawFilled(ctx, r, uv0, uv1, col);
    else
        ctx.RectQuad(rectTransform(), r, uv0, uv1, col);
}

void Image::DrawSliced(UiDrawContext& ctx, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t col) {
    // Borders keep their size up to half the rectangle; UV rows run top to bottom.
    const Vec4 b = sprite->border;
    // Borders of 20 + 20 in a width of 30 shrink by 0.75 to 15 each, so they meet in the middle
    // instead of overlapping.
    const float sx = std::min(1.0f, r.width / std::max(1e-3f, b.x + b.z));
    const float sy = std::min(1.0f, r.height / std::max(1e-3f, b.y + b.w));
    const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    // UV per sprite pixel. The UV cuts use the unscaled borders, so squeezed borders still show
    // their whole art.
    const Vec2 duv = (uv1 - uv0) / sprite->size;
    const float us[4] = {uv0.x, uv0.x + b.x * duv.x, uv1.x - b.z * duv.x, uv1.x};
    const float vs[4] = {uv1.y, uv1.y - b.y * duv.y, uv0.y + b.w * duv.y, uv0.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect cell = Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
            if (cell.width <= 0 || cell.height <= 0) continue;
            ctx.RectQuad(rectTransform(), cell, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, col);
        }
}

void Image::DrawFilled(UiDrawContext& ctx, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t col) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        Vec2 a = uv0, b = uv1;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            // The UV range is cut on the same side as the quad, so the sprite is revealed rather
            // than squashed: at 0.25 from the right, a.x moves to three quarters of the range.
            if (fillOrigin == 1) {
                part.x = r.x + r.width - part.width;
                a.x = uv1.x - (uv1.x - uv0.x) * f;
            } else {
                b.x = uv0.x + (uv1.x - uv0.x) * f;
            }
        } else {
            part.height = r.height * f;
            if (fillOrigin == 1) {
                part.y = r.y + r.height - part.height;
                b.y = uv0.y + (uv1.y - uv0.y) * f;
            } else {
                a.y = uv1.y - (uv1.y - uv0.y) * f;
            }
        }
        ctx.RectQuad(rectTransform(), part, a, b, col);
        return;
    }
    // Radial: a fan from the centre through the swept boundary, corners included exactly.
    const float start = std::array<float, 4>{-PI / 2, 0.0f, PI / 2, PI}[std::clamp(fillOrigin, 0, 3)];
    const float sweep = (fillClockwise ? -1.0f : 1.0f) * 2.0f * PI * f;
    std::array<float, 10> angles{};
    int n = 0;
    // The list holds offsets from the start: 0, up to four corners and the end of the sweep, so at
    // most 6 of the 10 slots are used.
    angles[n++] = 0.0f;
    const float cornerAngles[4] = {std::atan2(r.height, r.width), PI - std::atan2(r.height, r.width),
                                   -PI + std::atan2(r.height, r.width), -std::atan2(r.height, r.width)};
    for (float corner : cornerAngles) {
        // Offset of the corner from the start along the sweep direction, in [0, 2π).
        float off = (corner - start) * (sweep < 0 ? -1.0f : 1.0f);
        // fmod keeps the sign, hence the added turn. On a square filled clockwise by 0.25 from the
        // bottom, the lower-left corner has offset π/4 and lies inside the sweep of π/2; the
        // lower-right one has 7π/4 and is dropped.
        off = std::fmod(off, 2.0f * PI);
        if (off < 0) off += 2.0f * PI;
        if (off > 0.0f && off < std::abs(sweep)) angles[n++] = off;
    }
    // The corners were found in a fixed order, but the fan needs them in sweep order; the leading
    // 0 stays first.
    std::sort(angles.begin() + 1, angles.begin() + n);
    angles[n++] = std::abs(sweep);
    std::array<Vec2, 12> pts{}, uvs{};
    const auto uvOf = [&](Vec2 p) {
        const Vec2 t = (p - r.min()) / glm::max(r.size(), Vec2(1e-6f));
        return Vec2(uv0.x + (uv1.x - uv0.x) * t.x, uv1.y + (uv0.y - uv1.y) * t.y);
    };
    int count = 0;
    pts[count] = r.center();
    uvs[count] = uvOf(pts[count]);
    ++count;
    for (int i = 0; i < n; ++i) {
        pts[count] = Boundary(r, start + angles[i] * (sweep < 0 ? -1.0f : 1.0f));
        uvs[count] = uvOf(pts[count]);
        ++count;
    }
    ctx.Fan(rectTransform(), pts.data(), uvs.data(), count, col);
}

} // namespace engine::ui
