/*
 * Turns engine meshes, textures and materials into OpenGL calls, keeping GPU copies keyed by the
 * engine object's address and refreshed when its version differs. The calling order is BeginFrame,
 * BeginCamera, SetPass, the draws, then EndScene, which resolves the multisampled target if one is
 * in use. Both draw methods go through Use, which picks the program, uploads uniforms and sets
 * texture and blending. m_current remembers the bound program, and SetPass clears it so that new
 * lights reach the shader. BeginTarget and EndTarget bracket an off-screen pass, and Collect drops
 * copies that have sat idle.
 */
#include "engine/render/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

namespace engine {
namespace {
// The attribute locations are a contract with the glVertexAttribPointer calls in the constructor
// and DrawMesh. uTexST holds the scale in xy and the offset in zw: a uv of 0.5 with scale 2 and
// offset 0.25 becomes 1.25.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// The array sizes 2 and 4 must match LightSet::kDirectional and kPoint, because Use uploads that
// many entries, and the counts must not exceed them. Directions point from the light towards the
// surface and are not normalized here, so they need unit length. Point lights fade with the square
// for diffuse but linearly for highlights: at distance 5 with range 10, fade is 0.5, giving
// factors of 0.25 and 0.5. A gloss of 0.2 gives the exponent 8 + 88 * 0.2 = 25.6.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseVertexColor;
#ifdef LIT
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uCameraPos;
uniform float uGloss;
#endif
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor;
    if (uUseVertexColor != 0) base *= vColor;
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPos - vWorld);
    vec3 light = uAmbient;
    vec3 spec = vec3(0.0);
    float shine = mix(8.0, 96.0, uGloss);
    for (int i = 0; i < uDirCount; ++i) {
        vec3 l = -uDirDir[i];
        light += uDirColor[i] * max(dot(n, l), 0.0);
        spec += uDirColor[i] * pow(max(dot(n, normalize(l + toEye)), 0.0), shine) * uGloss;
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        vec3 l = d / max(dist, 1e-4);
        light += uPointColor[i] * max(dot(n, l), 0.0) * fade * fade;
        spec += uPointColor[i] * pow(max(dot(n, normalize(l + toEye)), 0.0), shine) * uGloss * fade;
    }
    fragColor = vec4(base.rgb * light + spec, base.a);
#else
    fragColor = base;
#endif
}
)";

// Returns 0 after logging the driver's message when compilation fails, with the shader object
// already deleted. On success the caller owns the shader.
unsigned Compile(GLenum kind, const std::string& source) {
    const GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("[GlBackend] shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlBackend::GlBackend() {
    // If the lit program fails, the unlit one is not tried; the rest of the setup runs either way,
    // and ok() reports the result.
    m_ok = BuildProgram(m_lit, true) && BuildProgram(m_unlit, false);
    GLint windowSamples = 0;
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    // A window that is multisampled already needs no target of ours.
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxTargetSamples);
    // m_maxSamples stays 0 when the window has two or more samples of its own, which makes
    // EnsureSceneTarget turn down each request. m_maxTargetSamples keeps the driver's limit
    // regardless.
    if (windowSamples < 2) m_maxSamples = m_maxTargetSamples;
    Log::Info("[GlBackend] window samples " + std::to_string(windowSamples) + ", scene target up to " +
              std::to_string(m_maxSamples));
    // Multiplying by white changes nothing, so materials without a texture can share the textured
    // shaders.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minification filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &m_dynVao);
    glGenBuffers(1, &m_dynVbo);
    // The vertex array records the pointers below along with the buffer bound at that moment. They
    // stay valid when DrawTriangles reallocates the storage, because the buffer keeps its name.
    glBindVertexArray(m_dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynVbo);
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    // This layout feeds no normal array; a disabled attribute reads the context's constant value
    // instead, here straight up.
    glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    glBindVertexArray(0);
}

// Must run while the GL context is still current. Names that were never created are 0, which the
// delete calls ignore.
GlBackend::~GlBackend() {
    for (auto& [mesh, g] : m_meshes) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
        glDeleteVertexArrays(1, &g.vao);
    }
    for (auto& [tex, g] : m_textures)
        glDeleteTextures(1, &g.id);
    ReleaseSceneTarget();
    glDeleteTextures(1, &m_white);
    glDeleteBuffers(1, &m_dynVbo);
    glDeleteVertexArrays(1, &m_dynVao);
    if (m_lit.id) glDeleteProgram(m_lit.id);
    if (m_unlit.id) glDeleteProgram(m_unlit.id);
}

bool GlBackend::BuildProgram(Program& p, bool lit) {
    // GLSL wants the #version line first, so the define follows it. LIT is all that separates the
    // two programs.
    const std::string header = std::string("#version 330 core\n") + (lit ? "#define LIT 1\n" : "");
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + kVertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + kFragment);
    if (!vs || !fs) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // Deleting an attached shader only marks it; it goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    // A program that fails to link keeps its id in p, so the destructor still frees it.
    if (!ok) {
        Log::Error("[GlBackend] shader program does not link");
        return false;
    }
    // A uniform that is not active in the program yields -1, and glUniform calls ignore that
    // location. The unlit program therefore has -1 for its light uniforms.
    auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.mvp = u("uMvp");
    p.model = u("uModel");
    p.normalMat = u("uNormalMat");
    p.color = u("uColor");
    p.tex = u("uTex");
    p.texST = u("uTexST");
    p.useVertexColor = u("uUseVertexColor");
    p.ambient = u("uAmbient");
    p.dirCount = u("uDirCount");
    p.dirDir = u("uDirDir");
    p.dirColor = u("uDirColor");
    p.pointCount = u("uPointCount");
    p.pointPos = u("uPointPos");
    p.pointColor = u("uPointColor");
    p.pointRange = u("uPointRange");
    p.cameraPos = u("uCameraPos");
    p.gloss = u("uGloss");
    return true;
}

// Returns true when a target of this size and clamped sample count is ready. With a limit of 8, a
// request for 16 becomes 8; the same request next frame matches the stored 8 and reuses the
// target. Fewer than 2 samples releases any existing target and returns false, so the scene goes
// straight to the window.
bool GlBackend::EnsureSceneTarget(int width, int height, int samples) {
    samples = std::min(samples, m_maxSamples);
    if (samples < 2) {
        ReleaseSceneTarget();
        return false;
    }
    if (m_msaa.fbo && m_msaa.width == width && m_msaa.height == height && m_msaa.samples == samples) return true;
    ReleaseSceneTarget();
    glGenFramebuffers(1, &m_msaa.fbo);
    glGenRenderbuffers(1, &m_msaa.color);
    glGenRenderbuffers(1, &m_msaa.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaa.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    // Depth needs the same size and sample count as colour, or the framebuffer would not be
    // complete.
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaa.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaa.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msaa.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_msaa.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("[GlBackend] no multisampled target here; drawing without smoothing");
        ReleaseSceneTarget();
        // Zeroing the limit keeps later frames from trying, and warning, again.
        m_maxSamples = 0;
        return false;
    }
    m_msaa.width = width;
    m_msaa.height = height;
    m_msaa.samples = samples;
    return true;
}

void GlBackend::ReleaseSceneTarget() {
    if (m_msaa.fbo) glDeleteFramebuffers(1, &m_msaa.fbo);
    if (m_msaa.color) glDeleteRenderbuffers(1, &m_msaa.color);
    if (m_msaa.depth) glDeleteRenderbuffers(1, &m_msaa.depth);
    // The reset also clears the size and the bound flag, so a deleted target can neither be
    // matched by EnsureSceneTarget nor resolved by EndScene.
    m_msaa = SceneTarget{};
}

void GlBackend::EndScene() {
    // Nothing to do when the scene was drawn straight into the window or has already been
    // resolved.
    if (!m_msaa.bound) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // An active scissor would clip the blit. Both rectangles have the same size, as GL demands
    // when resolving samples, and only colour is carried over.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m_msaa.width, m_msaa.height, 0, 0, m_msaa.width, m_msaa.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_msaa.bound = false;
}

void GlBackend::BeginFrame(int width, int height, int samples) {
    // This counter is the clock behind lastUsed, so idleness in Collect is measured in calls to
    // BeginFrame.
    ++m_frame;
    m_msaa.bound = EnsureSceneTarget(width, height, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaa.bound ? m_msaa.fbo : 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask, and a blended draw may have left it off; depth would then keep
    // its old values.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::BeginCamera(int x, int y, int w, int h, bool clearColor, bool clearDepth, Color bg) {
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor rectangle is what confines the clear to this
    // camera's area.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    GLbitfield bits = 0;
    if (clearColor) {
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) bits |= GL_DEPTH_BUFFER_BIT;
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Generated meshes are not all wound alike; the cost of drawing back faces is small here.
    glDisable(GL_CULL_FACE);
}

void GlBackend::SetPass(const Mat4& view, const Mat4& projection, const Vec3& cameraPos, const LightSet& lights) {
    // Drawing uses only the product; the separate matrices are kept so that BeginTarget can save
    // them.
    m_view = view;
    m_projection = projection;
    m_viewProjection = projection * view;
    m_cameraPos = cameraPos;
    m_lights = lights;
    m_current = nullptr;
}

// Returns a texture name that is not necessarily bound, so Use binds the result. The upload path
// binds to whichever unit is active, which is why Use selects unit 0 first. A missing or
// zero-width texture gives the white one.
unsigned GlBackend::TextureFor(const Material& m) {
    const Texture* t = m.mainTexture.get();
    if (!t || t->width() <= 0) return m_white;
    GpuTexture& g = m_textures[t];
    g.lastUsed = m_frame;
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    // Wrap and filter are read only during an upload, so a change to repeat or smooth shows once
    // the version differs too.
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t->smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    g.version = t->version();
    return g.id;
}

void GlBackend::ApplyBlend(const Material& m) {
    if (m.blended()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: two half-opaque layers over an empty
        // target leave 0.5, then 0.5 + 0.5 * 0.5 = 0.75. The colour factors would end at 0.375.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against depth but do not write it, so one drawn early
        // cannot hide another drawn later behind it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

const GlBackend::Program& GlBackend::Use(const Material& m, const Mat4& model, bool vertexColor) {
    const Program& p = m.shader == ShaderKind::Lit ? m_lit : m_unlit;
    // Lights and camera hold for a whole pass, so they are uploaded only on a program switch: a
    // run of lit draws uploads them once, while lit, unlit, lit uploads them twice.
    if (m_current != &p) {
        glUseProgram(p.id);
        m_current = &p;
        glUniform1i(p.tex, 0);
        if (m.shader == ShaderKind::Lit) {
            glUniform3fv(p.ambient, 1, glm::value_ptr(m_lights.ambient));
            glUniform1i(p.dirCount, m_lights.directionalCount);
            glUniform3fv(p.dirDir, LightSet::kDirectional, glm::value_ptr(m_lights.directionalDir[0]));
            glUniform3fv(p.dirColor, LightSet::kDirectional, glm::value_ptr(m_lights.directionalColor[0]));
            glUniform1i(p.pointCount, m_lights.pointCount);
            glUniform3fv(p.pointPos, LightSet::kPoint, glm::value_ptr(m_lights.pointPos[0]));
            glUniform3fv(p.pointColor, LightSet::kPoint, glm::value_ptr(m_lights.pointColor[0]));
            glUniform1fv(p.pointRange, LightSet::kPoint, m_lights.pointRange);
            glUniform3fv(p.cameraPos, 1, glm::value_ptr(m_cameraPos));
        }
    }
    const Mat4 mvp = m_viewProjection * model;
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // turns into (0.5, 1, 1). The model's 3x3 part must be invertible; the lit shader restores
    // unit length.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(p.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform1i(p.useVertexColor, vertexColor ? 1 : 0);
    if (p.gloss >= 0) glUniform1f(p.gloss, m.glossiness);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m));
    ApplyBlend(m);
    return p;
}

void GlBackend::DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) {
    if (mesh.indices.empty()) return;
    GpuMesh& g = m_meshes[&mesh];
    g.lastUsed = m_frame;
    // Testing the vertex array as well covers the first draw, whatever version the mesh starts
    // with.
    if (!g.vao || g.version != mesh.version()) {
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        // The vertex array must be bound first, because it records the element buffer binding and
        // the attribute pointers that follow.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        g.version = mesh.version();
        // Drawing uses this count rather than the mesh's current one, so it matches what the
        // element buffer holds.
        g.indexCount = static_cast<int>(mesh.indices.size());
    }
    Use(material, model, false);
    glBindVertexArray(g.vao);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlBackend::DrawTriangles(const DynamicVertex* vertices, size_t count, const Material& material) {
    if (count < 3) return;
    // The identity model matrix means the vertices must already be in world space.
    Use(material, Mat4(1.0f), true);
    glBindVertexArray(m_dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynVbo);
    const size_t bytes = count * sizeof(DynamicVertex);
    // Growing to twice the need spares reallocation: 3000 bytes into an empty buffer reserves
    // 6000, and later calls up to 6000 bytes reuse it. The capacity does not shrink.
    if (bytes > m_dynCapacity) {
        m_dynCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_dynCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

// Reads the framebuffer currently bound for reading, which must not be multisampled, so the scene
// has to be resolved by EndScene first. Four bytes per pixel makes a 2x2 picture 16 bytes, and
// rows arrive bottom first.
void GlBackend::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool GlBackend::BeginTarget(RenderTexture& target, Color background) {
    // On false nothing has been saved, so EndTarget must not follow. There is one m_saved slot, so
    // targets cannot be nested.
    if (!target.Ensure(*this)) return false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_saved.framebuffer);
    glGetIntegerv(GL_VIEWPORT, m_saved.viewport);
    m_saved.view = m_view;
    m_saved.projection = m_projection;
    m_saved.cameraPos = m_cameraPos;
    m_saved.lights = m_lights;
    glBindFramebuffer(GL_FRAMEBUFFER, target.m_msaaFbo ? target.m_msaaFbo : target.m_fbo);
    glViewport(0, 0, target.width(), target.height());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    return true;
}

void GlBackend::EndTarget(RenderTexture& target) {
    // A multisampled target is resolved into its plain framebuffer before the earlier binding goes
    // back.
    if (target.m_msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.m_msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.m_fbo);
        glBlitFramebuffer(0, 0, target.width(), target.height(), 0, 0, target.width(), target.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    target.m_drawn = true;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_saved.framebuffer));
    glViewport(m_saved.viewport[0], m_saved.viewport[1], m_saved.viewport[2], m_saved.viewport[3]);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Going through SetPass also forces the outer pass's lights to be uploaded again in place of
    // the target's.
    SetPass(m_saved.view, m_saved.projection, m_saved.cameraPos, m_saved.lights);
}

void GlBackend::Collect() {
    // Copies unused for ten seconds' worth of frames belong to meshes and textures that are gone.
    constexpr long kIdleFrames = 600;
    // An entry last used in frame 100 survives frame 699 and goes in frame 700. If its mesh is
    // drawn again after that, DrawMesh finds a fresh entry and uploads anew, so dropping one costs
    // time but not correctness.
    std::erase_if(m_meshes, [&](auto& e) {
        if (m_frame - e.second.lastUsed < kIdleFrames) return false;
        glDeleteBuffers(1, &e.second.vbo);
        glDeleteBuffers(1, &e.second.ebo);
        glDeleteVertexArrays(1, &e.second.vao);
        return true;
    });
    std::erase_if(m_textures, [&](auto& e) {
        if (m_frame - e.second.lastUsed < kIdleFrames) return false;
        glDeleteTextures(1, &e.second.id);
        return true;
    });
}

} // namespace engine
