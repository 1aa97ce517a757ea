#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawContext.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// The lights a pass shades with; fixed arrays so gathering them allocates nothing.
struct LightSet {
    static constexpr int kDirectional = 2;
    static constexpr int kPoint = 4;
    int directionalCount = 0;
    Vec3 directionalDir[kDirectional]{};
    Vec3 directionalColor[kDirectional]{};
    int pointCount = 0;
    Vec3 pointPos[kPoint]{};
    Vec3 pointColor[kPoint]{};
    float pointRange[kPoint]{};
    Vec3 ambient{0.3f};
};

// OpenGL 3.3 core drawing. Only made once a context is current.
class GlBackend {
public:
    GlBackend();
    ~GlBackend();
    bool ok() const { return m_ok; }

    // `samples` > 1 draws the scene into a multisampled target (when the driver has one) that
    // EndScene resolves into the window; the UI is drawn after, straight into the window.
    void BeginFrame(int width, int height, int samples = 0);
    void EndScene();
    int sceneSamples() const { return m_msaa.samples; }
    void BeginCamera(int x, int y, int w, int h, bool clearColor, bool clearDepth, Color background);
    void SetPass(const Mat4& view, const Mat4& projection, const Vec3& cameraPos, const LightSet& lights);
    void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material);
    void DrawTriangles(const DynamicVertex* vertices, size_t count, const Material& material);
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

    // Draws into an off-screen picture between these two, with the pass set after BeginTarget;
    // EndTarget gives back the framebuffer, viewport and pass that were there before.
    bool BeginTarget(RenderTexture& target, Color background);
    void EndTarget(RenderTexture& target);
    // Lives as long as this backend and its context: pictures made here hold it weakly.
    std::weak_ptr<const int> contextToken() const { return m_contextToken; }
    int maxTargetSamples() const { return m_maxTargetSamples; }
    // Frees the GPU copies of meshes and textures nobody holds any more.
    void Collect();

private:
    struct Program {
        unsigned id = 0;
        int mvp = -1, model = -1, normalMat = -1, color = -1, tex = -1, texST = -1, useVertexColor = -1;
        int ambient = -1, dirCount = -1, dirDir = -1, dirColor = -1, pointCount = -1, pointPos = -1, pointColor = -1,
            pointRange = -1, cameraPos = -1, gloss = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        uint64_t version = 0;
        int indexCount = 0;
        long lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        long lastUsed = 0;
    };
    bool BuildProgram(Program& p, bool lit);
    const Program& Use(const Material& m, const Mat4& model, bool vertexColor);
    unsigned TextureFor(const Material& m);
    void ApplyBlend(const Material& m);

    struct SceneTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
        bool bound = false;
    };
    bool EnsureSceneTarget(int width, int height, int samples);
    void ReleaseSceneTarget();
    SceneTarget m_msaa;
    int m_maxSamples = 0;
    int m_maxTargetSamples = 0;
    std::shared_ptr<const int> m_contextToken = std::make_shared<const int>(0);
    struct SavedPass {
        int framebuffer = 0;
        int viewport[4] = {};
        Mat4 view{1.0f}, projection{1.0f};
        Vec3 cameraPos{0.0f};
        LightSet lights;
    };
    SavedPass m_saved;

    bool m_ok = false;
    Program m_lit;
    Program m_unlit;
    const Program* m_current = nullptr;
    Mat4 m_view{1.0f}, m_projection{1.0f}, m_viewProjection{1.0f};
    Vec3 m_cameraPos{0.0f};
    LightSet m_lights;
    unsigned m_white = 0;
    unsigned m_dynVao = 0, m_dynVbo = 0;
    size_t m_dynCapacity = 0;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Texture*, GpuTexture> m_textures;
    long m_frame = 0;
};

} // namespace engine
