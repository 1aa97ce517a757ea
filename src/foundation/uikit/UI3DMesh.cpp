/*
 * Draws meshes into a texture that a raw image on the same object shows. RefreshData lists the
 * parts and switches their renderers off; LateUpdate then compares each part with what was last
 * seen, fits the framing again after a change and draws only when needed. Part matrices are
 * relative to this object, so the widget's own place in the world doesn't enter the picture. Fit
 * leaves the centre and half extents that Draw relies on, so it has to run first.
 */
#include "foundation/uikit/UI3DMesh.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using engine::Mat4;
using engine::Vec3;

namespace {

// Poses sampled around the spin to frame a turning model once, without a zoom that breathes.
constexpr int SPIN_SAMPLES = 12;
// From the upper left, in front of the widget.
const Vec3 LIGHT_DIRECTION{0.35f, -0.55f, -0.75f};
const Vec3 AMBIENT{0.5f};

// Bits 0, 1 and 2 of i choose the high x, y and z, so i = 5 gives (hi.x, lo.y, hi.z). All eight
// corners are needed because a rotation can make any of them the outermost.
template <class F> void ForEachCorner(const engine::Mesh& mesh, const Mat4& model, F f) {
    const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    for (int i = 0; i < 8; ++i) {
        const Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        f(Vec3(model * engine::Vec4(c, 1.0f)));
    }
}

} // namespace

void UI3DMesh::Awake() {
    m_image = gameObject().GetComponent<engine::ui::RawImage>();
    if (!m_image) {
        if (engine::ui::RectTransform::Of(gameObject()).graphic)
            engine::Log::Warning("[UI3DMesh] " + gameObject().name() +
                                 " already has a graphic; the 3D picture takes its place");
        m_image = gameObject().AddComponent<engine::ui::RawImage>();
    }
}

void UI3DMesh::OnEnable() {
    RefreshData();
}

UI3DMesh::Filters UI3DMesh::GetFilters() const {
    std::vector<engine::MeshRenderer*> found;
    gameObject().GetComponentsInChildren(found, true);
    return Filters(found.begin(), found.end());
}

void UI3DMesh::RefreshData() {
    m_parts.clear();
    for (const auto& filter : meshFilters) {
        engine::MeshRenderer* renderer = filter.Get();
        // A renderer skipped here is not watched later: if it gets a mesh afterwards, RefreshData
        // has to be called again.
        if (!renderer || !renderer->mesh) continue;
        // The picture draws it; a world camera would show it wherever the widget's object sits.
        renderer->SetEnabled(false);
        Part part;
        part.renderer = renderer;
        m_parts.push_back(part);
    }
    m_items.reserve(m_parts.size());
    // Fills in the part matrices that Fit reads. The result can be ignored because the picture is
    // marked dirty anyway.
    TakeChanges();
    Fit();
    m_dirty = true;
}

bool UI3DMesh::TakeChanges() {
    const Mat4 toRoot = transform().worldToLocalMatrix();
    bool changed = false;
    for (Part& part : m_parts) {
        const engine::MeshRenderer* r = part.renderer.Get();
        const engine::Material* material = r ? r->drawMaterial() : nullptr;
        // A renderer that is gone gets a zero matrix and version 0, which counts as a change once
        // and then stays steady.
        const Mat4 model = r ? toRoot * r->transform().localToWorldMatrix() : Mat4(0.0f);
        const uint64_t meshVersion = r && r->mesh ? r->mesh->version() : 0;
        const engine::Color colour = material ? material->color : engine::Color();
        const uint64_t textureVersion = material && material->mainTexture ? material->mainTexture->version() : 0;
        if (model != part.model || meshVersion != part.meshVersion || material != part.material ||
            colour != part.colour || textureVersion != part.textureVersion) {
            changed = true;
            part.model = model;
            part.meshVersion = meshVersion;
            part.material = material;
            part.colour = colour;
            part.textureVersion = textureVersion;
        }
    }
    return changed;
}

// The rightmost step applies first: the centre moves to the origin, the spin turns the model about
// its own axis, and modelRotation then tilts the result together with that axis.
Mat4 UI3DMesh::Pose() const {
    const engine::Quat q = engine::Rotation::Euler(modelRotation) * engine::Rotation::AngleAxis(m_angle, spinAxis);
    return glm::mat4_cast(q) * glm::translate(Mat4(1.0f), -m_centre);
}

void UI3DMesh::Fit() {
    // Recorded before the early return below, so that an empty model also counts as fitted to the
    // current settings.
    m_fittedRotation = modelRotation;
    m_fittedSpinAxis = spinAxis;
    m_fittedSpinning = spinSpeed != 0.0f;
    // The box starts inside out, so the first corner replaces both ends. If no corner comes, lo
    // stays above hi and the default framing is used.
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Part& part : m_parts) {
        const engine::MeshRenderer* r = part.renderer.Get();
        if (!r || !r->mesh || r->mesh->vertices.empty()) continue;
        ForEachCorner(*r->mesh, part.model, [&](const Vec3& p) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        });
    }
    if (lo.x > hi.x) {
        m_centre = Vec3(0.0f);
        m_halfExtent = Vec3(1.0f);
        return;
    }
    m_centre = (lo + hi) * 0.5f;
    // The extents of the posed model about its centre, over the whole turn when it spins.
    const float angle = m_angle;
    Vec3 extent(0.0f);
    const int samples = spinSpeed != 0.0f ? SPIN_SAMPLES : 1;
    // Twelve samples give the angles 0, 30, 60 and so on up to 330. Pose reads m_angle, so the
    // loop borrows it and the real angle is put back afterwards.
    for (int s = 0; s < samples; ++s) {
        if (samples > 1) m_angle = 360.0f * static_cast<float>(s) / static_cast<float>(samples);
        const Mat4 pose = Pose();
        for (const Part& part : m_parts) {
            const engine::MeshRenderer* r = part.renderer.Get();
            if (!r || !r->mesh || r->mesh->vertices.empty()) continue;
            ForEachCorner(*r->mesh, pose * part.model, [&](const Vec3& p) { extent = glm::max(extent, glm::abs(p)); });
        }
    }
    m_angle = angle;
    // The floor keeps Draw's projection from shrinking to zero width and height when the model has
    // no size.
    m_halfExtent = glm::max(extent, Vec3(1e-3f));
}

void UI3DMesh::LateUpdate() {
    engine::RenderSystem* render = engine::RenderSystem::Find();
    // Headless there is no picture to draw: the widget stays empty.
    if (!m_image || !render || !render->hasWindow()) return;
    const engine::Vec2 pixels = m_image->PixelSize();
    const int width = static_cast<int>(std::lround(pixels.x)), height = static_cast<int>(std::lround(pixels.y));
    // Leaving before TakeChanges keeps pending changes unseen, so they are still found once the
    // widget has a size.
    if (width < 1 || height < 1 || !m_image->rectTransform().everLaidOut()) return;

    // TakeChanges stands on the left so that it runs even when m_dirty is set; otherwise Draw
    // would use old matrices and materials.
    bool dirty = TakeChanges() || m_dirty;
    if (dirty || modelRotation != m_fittedRotation || spinAxis != m_fittedSpinAxis ||
        (spinSpeed != 0.0f) != m_fittedSpinning) {
        Fit();
        dirty = true;
    }
    if (!m_texture) {
        m_texture = std::make_shared<engine::RenderTexture>(width, height, antiAliasing);
        m_image->texture = m_texture;
    } else if (m_texture->width() != width || m_texture->height() != height) {
        m_texture->Resize(width, height);
    }
    // A new size, or a picture lost with its GL context, is drawn anew.
    if (!m_texture->ready()) dirty = true;
    // Unscaled time keeps the spin going while game time is paused. A step of 20 degrees from 350
    // wraps to 10.
    if (spinSpeed != 0.0f) {
        m_angle = std::fmod(m_angle + spinSpeed * engine::Engine::Current().time().unscaledDeltaTime, 360.0f);
        dirty = true;
    }
    // m_dirty is cleared only after a successful draw, so a pending request survives a failed one.
    if (dirty && Draw()) {
        m_dirty = false;
        ++m_drawCount;
    }
}

bool UI3DMesh::Draw() {
    const float aspect = static_cast<float>(m_texture->width()) / static_cast<float>(m_texture->height());
    // A padding of 0.06 leaves 0.88 of each dimension to the model; at the largest padding, 0.45,
    // a tenth remains.
    const float fill = std::max(1.0f - 2.0f * std::clamp(padding, 0.0f, 0.45f), 0.1f);
    // The tighter dimension decides. Half extents of 2 by 1 in a square picture give 2, which a
    // fill of 0.88 widens to about 2.27.
    const float halfHeight = std::max(m_halfExtent.y, m_halfExtent.x / aspect) / fill;
    const float halfWidth = halfHeight * aspect;
    // Puts the camera one unit in front of the model's nearest point; the far plane at twice this
    // distance then lies one unit behind its back.
    const float depth = m_halfExtent.z + 1.0f;

    engine::OffscreenPass pass;
    pass.cameraPosition = Vec3(0.0f, 0.0f, depth);
    pass.view = glm::lookAt(pass.cameraPosition, Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
    pass.projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, 0.01f, depth * 2.0f);
    pass.background = background;
    pass.ambient = AMBIENT;
    pass.lightDirection = LIGHT_DIRECTION;
    const Mat4 pose = Pose();
    m_items.clear();
    for (const Part& part : m_parts) {
        const engine::MeshRenderer* r = part.renderer.Get();
        if (!r || !r->mesh || !part.material) continue;
        m_items.push_back({r->mesh.get(), pose * part.model, part.material});
    }
    pass.items = m_items;
    return engine::RenderSystem::Get().DrawToTexture(*m_texture, pass);
}

// The image shares ownership of the texture, so both references have to go before it can be freed.
void UI3DMesh::OnDestroy() {
    if (m_image) m_image->texture.reset();
    m_texture.reset();
}
