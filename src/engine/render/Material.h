#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

enum class ShaderKind { Lit, Unlit };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

// How a surface looks: shader, tint, texture with tiling and offset, draw order.
class Material {
public:
    Material() = default;
    explicit Material(ShaderKind shader, Color color = Color::White()) : shader(shader), color(color) {}

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureScale{1.0f};
    Vec2 mainTextureOffset{0.0f};
    float glossiness = 0.2f; // 0 matte .. 1 polished
    // -1 takes Geometry, or Transparent when the colour has alpha below 1.
    int renderQueue = -1;

    int effectiveRenderQueue() const;
    bool blended() const { return effectiveRenderQueue() > 2500; }

    // The "_MainTex" property of the named-property interface; other names are kept but unused.
    void SetTextureScale(const std::string& name, Vec2 scale);
    void SetTextureOffset(const std::string& name, Vec2 offset);
    void SetInt(const std::string& name, int value) { m_ints[name] = value; }
    int GetInt(const std::string& name) const;

private:
    std::map<std::string, int> m_ints;
};

} // namespace engine
