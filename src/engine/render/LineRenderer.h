#pragma once

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

enum class LineTextureMode { Stretch, Tile };

// A strip through its points that always turns its face to the camera, its width and colour
// blending from start to end.
class LineRenderer final : public Renderer {
public:
    LineRenderer();

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(m_points.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points);

    void Draw(DrawContext& ctx) override;
    // The triangles of the last draw, for tests.
    const std::vector<DynamicVertex>& lastVertices() const { return m_vertices; }

private:
    std::vector<Vec3> m_points;
    std::vector<DynamicVertex> m_vertices;
};

} // namespace engine
