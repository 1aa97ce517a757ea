/*
 * Gives the table its visible side: textures and meshes made in code, two cameras, lights, ball
 * renderers and a soft shadow under each ball. Awake loads the settings, makes the shared ball
 * assets, then builds the fixed parts, the cameras and lights, and dresses the balls. Pockets and
 * balls are found by object name, so the physical table and the balls should exist first, as
 * BuildTableView arranges. After that LateUpdate keeps the shadows under their balls.
 */
#include "scenes/TableLook.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenes/BallTemplates.h"
#include "scenes/BallTextures.h"
#include "scenes/TableBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace scenes {
namespace {
using engine::Color;
using engine::Vec3;

// The weave and grain textures are pure greys, so the hue of the cloth and wood comes from these
// colours alone.
const Color kCloth(0.05f, 0.42f, 0.22f);
const Color kCushion(0.04f, 0.36f, 0.19f);
const Color kWood(0.36f, 0.18f, 0.08f);

std::shared_ptr<engine::Texture> ClothTexture() {
    // A faint weave so the cloth doesn't read as flat paint up close.
    auto t = std::make_shared<engine::Texture>(64, 64, Color::White());
    // The fixed seed makes the same weave on each run. Brightness runs from 0.91, for a random 0
    // on an even texel, to about 1.0 on an odd one.
    engine::Random rng(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float v = 0.93f + 0.07f * rng.Value() + ((x + y) % 2 ? 0.0f : -0.02f);
            t->SetPixel(x, y, Color(v, v, v));
        }
    t->Apply();
    return t;
}

std::shared_ptr<engine::Texture> WoodTexture() {
    auto t = std::make_shared<engine::Texture>(128, 16, Color::White());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 128; ++x) {
            // The inner sine shifts the wave by up to 2 radians from row to row, so the grain
            // wanders instead of forming straight bars. Brightness stays between 0.70 and 1.0.
            const float grain = 0.85f + 0.15f * std::sin(static_cast<float>(x) * 0.35f + std::sin(y * 0.7f) * 2.0f);
            t->SetPixel(x, y, Color(grain, grain, grain));
        }
    t->Apply();
    return t;
}

// A soft round blot: dark in the middle where the ball touches, fading out to nothing.
std::shared_ptr<engine::Texture> ShadowTexture() {
    constexpr int n = 64;
    auto t = std::make_shared<engine::Texture>(n, n, Color(0.0f, 0.0f, 0.0f, 0.0f));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps texel centres to -1..1, so column 0 gives -0.984 and column 63 gives 0.984, and
            // the blot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / (n * 0.5f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (n * 0.5f) - 1.0f;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Solid out to about the ball's rim, then a smooth fade.
            const float f = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
            // An inverted smoothstep: distance 0.45 gives alpha 1, 0.725 gives 0.5 and 1 gives 0.
            // Distances are capped at 1, so the corners are fully clear. The texture is white,
            // leaving the black to the material's colour.
            const float a = 1.0f - f * f * (3.0f - 2.0f * f);
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a));
        }
    t->Apply();
    return t;
}

// Darker towards the bottom of a pocket, where the light does not reach.
std::shared_ptr<engine::Texture> DropTexture() {
    auto t = std::make_shared<engine::Texture>(4, 32, Color::White());
    for (int y = 0; y < 32; ++y) {
        const float v = static_cast<float>(y) / 31.0f;
        // Squaring keeps most of the depth dark: row 0 is 0.08, half way up is about 0.31 and the
        // top row is 1.
        const float k = 0.08f + 0.92f * v * v;
        for (int x = 0; x < 4; ++x)
            t->SetPixel(x, y, Color(k, k, k));
    }
    // Without this, filtering at the ends could blend the bright top row into the dark bottom one.
    t->repeat = false;
    t->Apply();
    return t;
}

// The cloth as a grid with the pockets' circles left open. Cells across a circle's edge are split
// finely; the lip ring drawn over the edge hides the steps.
std::shared_ptr<engine::Mesh> ClothWithHoles(float width, float depth, const std::array<Vec3, 6>& holes, float radius,
                                             engine::Vec2 tiles) {
    auto m = std::make_shared<engine::Mesh>();
    const Vec3 up(0.0f, 1.0f, 0.0f);
    // Texture coordinates come from the position on the whole cloth, not from the cell, so the
    // weave runs unbroken across large and small quads. The index order makes each triangle's
    // edges turn towards +y, in line with the normal.
    auto quad = [&](float x0, float z0, float x1, float z1) {
        const auto base = static_cast<uint32_t>(m->vertices.size());
        for (const auto& [x, z] : {std::pair(x0, z0), std::pair(x1, z0), std::pair(x1, z1), std::pair(x0, z1)})
            m->vertices.push_back(
                {Vec3(x, 0.0f, z), up, engine::Vec2((x / width + 0.5f) * tiles.x, (z / depth + 0.5f) * tiles.y)});
        m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    auto inside = [&](float x, float z) {
        for (const Vec3& h : holes)
            if ((x - h.x) * (x - h.x) + (z - h.z) * (z - h.z) < radius * radius) return true;
        return false;
    };
    // Nearest and farthest distance from a cell to any circle's centre tell whether it crosses an edge.
    auto crosses = [&](float x0, float z0, float x1, float z1) {
        // Clamping the centre to the cell gives the nearest point, and the larger offset on each
        // axis gives the farthest corner. The edge passes through when the first is closer than
        // the radius and the second is farther. A circle lying wholly within one cell also counts,
        // its nearest distance being 0.
        for (const Vec3& h : holes) {
            const float nx = std::clamp(h.x, x0, x1) - h.x, nz = std::clamp(h.z, z0, z1) - h.z;
            const float fx = std::max(std::abs(x0 - h.x), std::abs(x1 - h.x));
            const float fz = std::max(std::abs(z0 - h.z), std::abs(z1 - h.z));
            if (nx * nx + nz * nz < radius * radius && fx * fx + fz * fz > radius * radius) return true;
        }
        return false;
    };
    // Rounding up keeps cells at most one unit wide while they still fill the cloth exactly: a
    // width of 32.5 becomes 33 cells of about 0.985.
    const int nx = static_cast<int>(std::ceil(width)), nz = static_cast<int>(std::ceil(depth));
    const float cw = width / static_cast<float>(nx), cd = depth / static_cast<float>(nz);
    constexpr int kSplit = 10;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const float x0 = -width * 0.5f + cw * static_cast<float>(i),
                        z0 = -depth * 0.5f + cd * static_cast<float>(j);
            const float x1 = x0 + cw, z1 = z0 + cd;
            // A cell no edge crosses lies wholly in or out of a circle, so testing its centre
            // decides for all of it.
            if (!crosses(x0, z0, x1, z1)) {
                if (!inside((x0 + x1) * 0.5f, (z0 + z1) * 0.5f)) quad(x0, z0, x1, z1);
                continue;
            }
            const float sw = cw / kSplit, sd = cd / kSplit;
            for (int a = 0; a < kSplit; ++a)
                for (int b = 0; b < kSplit; ++b) {
                    const float u0 = x0 + sw * static_cast<float>(a), v0 = z0 + sd * static_cast<float>(b);
                    // Small pieces are kept or dropped whole by their centre, which leaves a
                    // stepped edge.
                    if (!inside(u0 + sw * 0.5f, v0 + sd * 0.5f)) quad(u0, v0, u0 + sw, v0 + sd);
                }
        }
    return m;
}

// Adds an axis-aligned box from `lo` to `hi`; the wood's grain runs along the box's longer side.
void AppendBox(engine::Mesh& m, const Vec3& lo, const Vec3& hi) {
    // Each face gets its own four vertices, because corners shared between faces could not hold
    // flat normals. Calls add to the mesh, with indices offset by the vertices already there, so
    // many boxes can share one mesh.
    const bool alongX = hi.x - lo.x >= hi.z - lo.z;
    auto uv = [&](const Vec3& p) {
        return alongX ? engine::Vec2(p.x * 0.25f, (p.z + p.y) * 0.12f) : engine::Vec2(p.z * 0.25f, (p.x + p.y) * 0.12f);
    };
    auto face = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (const Vec3& p : {a, b, c, d})
            m.vertices.push_back({p, n, uv(p)});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // A to D go round the bottom and E to H lie above them in the same order. The corner order in
    // each call below makes the triangle's edges turn outwards, matching the normal passed with
    // it.
    const Vec3 A(lo.x, lo.y, lo.z), B(hi.x, lo.y, lo.z), C(hi.x, lo.y, hi.z), D(lo.x, lo.y, hi.z);
    const Vec3 E(lo.x, hi.y, lo.z), F(hi.x, hi.y, lo.z), G(hi.x, hi.y, hi.z), H(lo.x, hi.y, hi.z);
    face(E, H, G, F, Vec3(0, 1, 0));
    face(A, B, C, D, Vec3(0, -1, 0));
    face(A, E, F, B, Vec3(0, 0, -1));
    face(D, C, G, H, Vec3(0, 0, 1));
    face(A, D, H, E, Vec3(-1, 0, 0));
    face(B, F, G, C, Vec3(1, 0, 0));
}

// Position and yaw, in degrees, are local to the parent. Mesh and material are shared pointers, so
// several parts can use the same ones.
engine::GameObject* Part(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                         std::shared_ptr<engine::Material> material, const Vec3& position, float yaw = 0.0f) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(engine::Rotation::Euler(0.0f, yaw, 0.0f));
    go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

// "Ball (12)" -> 12; -1 for any other name.
int BallId(const std::string& name) {
    constexpr std::string_view prefix = "Ball (";
    // The length test leaves room for at least one character between the brackets, so the range
    // parsed below is never empty.
    if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0 || name.back() != ')') return -1;
    int id = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - 1;
    auto [p, ec] = std::from_chars(first, last, id);
    // The number must fill the brackets and lie in 0..15: "Ball (12a)" stops early, and "Ball
    // (16)" and "Ball (-1)" are out of range. Callers use the result as an index into arrays of
    // sixteen.
    return ec == std::errc() && p == last && id >= 0 && id < 16 ? id : -1;
}
} // namespace

TableLook* TableLook::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("TableLook", parent);
    return go->AddComponent<TableLook>();
}

// The order matters: the rack needs the table's ball points, and the look comes last because it
// searches for the pockets and balls already made.
TableLook* TableLook::BuildTableView() {
    const TableConfig config = TableConfig::Shipped();
    TableObjects table = TableBuilder::Build(nullptr, config);
    BallTemplates::Register(config);
    BallTemplates::Rack(*table.firstBallPoint, *table.mainBallPoint, table.ballsParent, config.ballRadius);
    return Build();
}

// The settings come first, as the shadow size and fixed parts use them. Ball meshes, materials and
// the shadow texture must exist before DressBalls hands them out.
void TableLook::Awake() {
    m_config = TableConfig::Shipped();
    m_ballMesh = engine::Mesh::Sphere(0.5f, 32, 16); // unit diameter: the ball object carries the scale
    for (int id = 0; id < 16; ++id) {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
        m->mainTexture = BallTextures::Make(id);
        m->glossiness = 0.8f;
        m_ballMaterials[static_cast<size_t>(id)] = m;
    }
    m_shadowMesh = engine::Mesh::Plane(m_config.ballRadius * 3.4f, m_config.ballRadius * 3.4f);
    m_shadowTexture = ShadowTexture();
    BuildFixedParts();
    BuildCameraAndLights();
    DressBalls();
}

// Shadows are hidden rather than destroyed when a ball is missing, disabled or sunk, and return
// when it does.
void TableLook::LateUpdate() {
    const float r = m_config.ballRadius;
    for (Shadow& s : m_shadows) {
        if (!s.shadow) continue;
        const engine::Renderer* ball = s.ball.Get();
        // A resting ball's centre is at 0.35; below 0.175 it has dropped into a pocket and must
        // not leave a blot on the cloth.
        const bool onTable = ball && ball->isActiveAndEnabled() && ball->transform().position().y > r * 0.5f;
        if (s.shadow->enabled() != onTable) s.shadow->SetEnabled(onTable);
        if (!onTable) continue;
        const Vec3 p = ball->transform().position();
        // The fixed height keeps the blot just above the cloth at -0.002 and the pocket lip at
        // 0.001, so the surfaces don't flicker.
        s.shadow->transform().SetPosition(Vec3(p.x, 0.004f, p.z));
        // A ball lifted off the cloth (held in hand) casts a fainter blot.
        const float alpha = 0.55f * std::clamp(1.0f - (p.y - r) / (4.0f * r), 0.35f, 1.0f);
        // A resting ball gives 0.55 and one with its centre at three radii gives 0.275. From 3.6
        // radii up the factor stays at 0.35, about 0.19, so the shadow never fades out entirely.
        if (s.material->color.a != alpha) s.material->color.a = alpha;
    }
}

// Uses the struct's defaults, not the loaded file: corners at 15.75 by 8.0, side pockets at z of
// 8.15 either way. Pockets 1 to 3 run along +z from the head end, and 4 to 6 come back along -z.
// An id outside 1..6 gets pocket 6's place.
Vec3 TableLook::PocketPosition(int id) {
    const TableConfig c;
    const float hx = c.bedLength * 0.5f + 0.2f, hz = c.bedWidth * 0.5f + 0.2f, side = c.bedWidth * 0.5f + 0.35f;
    switch (id) {
    case 1:
        return Vec3(-hx, 0.0f, hz);
    case 2:
        return Vec3(0.0f, 0.0f, side);
    case 3:
        return Vec3(hx, 0.0f, hz);
    case 4:
        return Vec3(hx, 0.0f, -hz);
    case 5:
        return Vec3(0.0f, 0.0f, -side);
    default:
        return Vec3(-hx, 0.0f, -hz);
    }
}

// Takes the first living object with the exact name and flattens it to cloth height. Without one,
// the default layout stands in, so the look can be built with no physical table.
Vec3 TableLook::FindPocket(int id) const {
    const std::string name = "Hole " + std::to_string(id);
    for (const auto& o : engine::Engine::Current().objects())
        if (o->IsAlive() && o->name() == name) {
            const Vec3 p = o->transform().position();
            return Vec3(p.x, 0.0f, p.z);
        }
    return PocketPosition(id);
}

void TableLook::BuildFixedParts() {
    engine::Transform* root = &transform();
    auto cloth = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kCloth);
    cloth->mainTexture = ClothTexture();
    cloth->mainTextureScale = engine::Vec2(24.0f, 12.0f);
    cloth->glossiness = 0.0f;
    m_cloth = cloth;
    auto cushion = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kCushion);
    cushion->glossiness = 0.0f;
    auto wood = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kWood);
    wood->mainTexture = WoodTexture();
    wood->glossiness = 0.5f;

    const TableConfig& c = m_config;
    const float bedLength = c.bedLength, bedWidth = c.bedWidth, cushionDepth = c.cushionDepth;
    // The visible cushion stands 0.05 above the nose line, 0.495 with the defaults.
    const float railWidth = c.railWidth, cushionHeight = c.cushionNoseHeight + 0.05f;
    const float hx = bedLength * 0.5f, hz = bedWidth * 0.5f;
    const float outer = cushionDepth + railWidth;
    const float R = POCKET_RADIUS;
    std::array<Vec3, 6> pockets;
    for (int id = 1; id <= 6; ++id) {
        const Vec3 p = FindPocket(id);
        pockets[static_cast<size_t>(id - 1)] = Vec3(p.x, 0.0f, p.z);
    }
    // A hair below the physical cloth top, so balls resting on it never dip into it; open over the pockets.
    Part("Cloth", root,
         ClothWithHoles(bedLength + 2 * cushionDepth, bedWidth + 2 * cushionDepth, pockets, R,
                        engine::Vec2(24.0f, 12.0f)),
         cloth, Vec3(0.0f, -0.002f, 0.0f));

    // Six cushions between the pockets; the strips' noses face the bed.
    const float cornerGap = R * 0.9f, sideGap = R * 0.95f;
    // A long strip covers half of a long side, from the side pocket's gap to the corner's. An end
    // strip spans the full width less two corner gaps. One mesh of each kind serves all six
    // cushions.
    const float longLen = hx - cornerGap - sideGap, endLen = bedWidth - 2 * cornerGap;
    const float cut = cushionDepth * 0.8f;
    auto longStrip = engine::Mesh::CushionStrip(longLen, cushionDepth, cushionHeight, cut);
    auto endStrip = engine::Mesh::CushionStrip(endLen, cushionDepth, cushionHeight, cut);
    const float back = cushionDepth;
    // The middle of a long strip: it starts at sideGap and ends at hx - cornerGap.
    const float cx = sideGap + longLen * 0.5f;
    // Strips are placed on the line where cushion meets rail, 7.8 + 0.7 = 8.5 from the middle by
    // default, and turned by yaw alone.
    Part("Cushion 1", root, longStrip, cushion, Vec3(-cx, 0.0f, hz + back), 180.0f);
    Part("Cushion 2", root, longStrip, cushion, Vec3(cx, 0.0f, hz + back), 180.0f);
    Part("Cushion 3", root, endStrip, cushion, Vec3(hx + back, 0.0f, 0.0f), -90.0f);
    Part("Cushion 4", root, longStrip, cushion, Vec3(cx, 0.0f, -hz - back), 0.0f);
    Part("Cushion 5", root, longStrip, cushion, Vec3(-cx, 0.0f, -hz - back), 0.0f);
    Part("Cushion 6", root, endStrip, cushion, Vec3(-hx - back, 0.0f, 0.0f), 90.0f);

    // The wooden rails, one mesh, cut round each pocket's circle: a rail band is filled in thin
    // slices, each stopping where the circle begins.
    const float railH = cushionHeight + 0.15f;
    // The body's top is at -1.3 + 1.0 = -0.3, so the rails reach 0.3 into it and no gap shows.
    const float railBottom = -0.6f;
    const float inZ = hz + cushionDepth, outZ = hz + outer, inX = hx + cushionDepth, outX = hx + outer;
    auto rails = std::make_shared<engine::Mesh>();
    // Drops empty and hair-thin boxes. The fill below relies on this, as it often asks for pieces
    // of no width.
    auto wooden = [&](float x0, float x1, float z0, float z1) {
        if (x1 - x0 > 1e-3f && z1 - z0 > 1e-3f) AppendBox(*rails, Vec3(x0, railBottom, z0), Vec3(x1, railH, z1));
    };
    // The part [lo, hi) of [z0, z1] that a pocket's circle covers at `x`; lo = hi = z1 for none.
    auto cover = [&](float x, float z0, float z1, float& lo, float& hi) {
        // Starting with lo = hi = z1 is how the caller recognises a slice no circle touches. Only
        // one circle's span is returned, which relies on pockets being too far apart to share a
        // slice.
        lo = hi = z1;
        for (const Vec3& p : pockets) {
            const float dx = std::abs(x - p.x);
            if (dx >= R) continue;
            // Half the circle's chord at this x, by Pythagoras; it shrinks to nothing at the rim.
            const float h = std::sqrt(R * R - dx * dx);
            if (p.z + h <= z0 || p.z - h >= z1) continue;
            lo = std::max(z0, p.z - h);
            hi = std::min(z1, p.z + h);
        }
    };
    // Untouched slices are merged into one long box. If a circle covers x from 0.4 to 0.6 of a
    // band from 0 to 1, the result is a box up to 0.4, thin pieces on either side of the hole, and
    // a box from 0.6.
    auto fill = [&](float x0, float x1, float z0, float z1) {
        constexpr float kSlice = 0.05f;
        float run = x0; // start of a stretch no circle touches
        // The small margin stops rounding from leaving a last slice of almost no width.
        for (float a = x0; a < x1 - 1e-4f;) {
            const float b = std::min(x1, a + kSlice);
            float lo = 0.0f, hi = 0.0f;
            cover((a + b) * 0.5f, z0, z1, lo, hi);
            if (lo < z1) {
                // Closes the stretch before the hole, then adds the wood in front of and behind
                // it. The next stretch starts after this slice.
                wooden(run, a, z0, z1);
                wooden(a, b, z0, lo);
                wooden(a, b, hi, z1);
                run = b;
            }
            a = b;
        }
        wooden(run, x1, z0, z1);
    };
    // The two long bands include the corners; the end bands fit between them, so no wood overlaps.
    fill(-outX, outX, inZ, outZ);
    fill(-outX, outX, -outZ, -inZ);
    fill(inX, outX, -inZ, inZ);
    fill(-outX, -inX, -inZ, inZ);
    Part("Rails", root, rails, wood, Vec3(0.0f));
    Part("Body", root, engine::Mesh::Box(Vec3(bedLength + 2 * outer, 2.0f, bedWidth + 2 * outer)), wood,
         Vec3(0.0f, -1.3f, 0.0f));

    // Each pocket is a hole: a leather liner round its back from the rail top down, a short drop
    // all round under the cloth, and darkness at the bottom.
    auto liner = std::make_shared<engine::Material>(engine::ShaderKind::Lit, Color(0.30f, 0.22f, 0.16f));
    liner->mainTexture = DropTexture();
    liner->glossiness = 0.15f;
    auto lip = std::make_shared<engine::Material>(engine::ShaderKind::Lit, Color(0.02f, 0.2f, 0.1f));
    lip->glossiness = 0.0f;
    auto hole = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(0.01f, 0.01f, 0.01f));
    // The body is solid with its top at -0.3, so a disc any lower than that would be buried in it.
    const float drop = -0.28f; // just above the body's top
    auto well = engine::Mesh::Tube(R, drop, 0.0f, 0.0f, 6.2832f, 40);
    // Cloth pieces near a pocket are about 0.1 wide and judged by their centre, so an edge strays
    // at most half a diagonal, about 0.07, from the circle. A ring reaching 0.09 each way covers
    // that.
    auto lipRing = engine::Mesh::Ring(R - 0.09f, R + 0.09f, 48);
    auto bottom = engine::Mesh::Disc(R, 32);
    for (const Vec3& p : pockets) {
        // The liner faces the table: its arc is centred on the direction away from the bed.
        const bool sidePocket = std::abs(p.x) < 1.0f;
        // The angle runs from +x towards +z: a corner at +x, +z gives 45 degrees and the side
        // pocket at +z gives 90. Only the signs count, so corners open along the exact diagonal.
        const float away = std::atan2(p.z > 0.0f ? 1.0f : -1.0f, sidePocket ? 0.0f : (p.x > 0.0f ? 1.0f : -1.0f));
        const float half = sidePocket ? 1.75f : 2.0f;
        // Made per pocket because the arc differs, while the other three meshes are shared. The
        // extra 0.005 lifts its edge just clear of the rail top.
        Part("Pocket Liner", root, engine::Mesh::Tube(R, 0.0f, railH + 0.005f, away - half, away + half, 28), liner, p);
        Part("Pocket Drop", root, well, liner, p);
        Part("Pocket Lip", root, lipRing, lip, Vec3(p.x, 0.001f, p.z));
        Part("Pocket Hole", root, bottom, hole, Vec3(p.x, drop, p.z));
    }
}

void TableLook::BuildCameraAndLights() {
    engine::Transform* root = &transform();
    auto* camGo = engine::GameObject::Create("Main Camera", root);
    camGo->SetTag("MainCamera");
    // Behind the head rail, raised, looking down the long axis: the phone player's view.
    camGo->transform().SetPosition(Vec3(-32.0f, 21.0f, 0.0f));
    camGo->transform().LookAt(Vec3(1.0f, -1.5f, 0.0f));
    m_camera = camGo->AddComponent<engine::Camera>();
    m_camera->fieldOfView = 40.0f;
    m_camera->nearClipPlane = 0.5f;
    m_camera->farClipPlane = 200.0f;
    m_camera->clearFlags = engine::CameraClearFlags::SolidColor;
    m_camera->backgroundColor = Color(0.08f, 0.08f, 0.10f);

    auto* topGo = engine::GameObject::Create("Top Camera", root);
    // Both cameras carry the same tag, so a search by tag alone does not tell them apart.
    topGo->SetTag("MainCamera");
    topGo->transform().SetPosition(Vec3(0.0f, 40.0f, 0.0f));
    // Head rail on the left, as from the player's end of the table turned a quarter.
    topGo->transform().LookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    m_topCamera = topGo->AddComponent<engine::Camera>();
    m_topCamera->orthographic = true;
    // At 16:9 the table stays clear of the spin selector and the power slider at the sides.
    m_topCamera->orthographicSize = 12.5f;
    m_topCamera->nearClipPlane = 1.0f;
    m_topCamera->farClipPlane = 80.0f;
    m_topCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    m_topCamera->backgroundColor = m_camera->backgroundColor;
    // Starts off, leaving the view from the head end as the one in use.
    m_topCamera->SetEnabled(false);

    auto* sun = engine::GameObject::Create("Table Light", root);
    sun->transform().SetRotation(engine::Rotation::Euler(70.0f, 20.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.75f;
    auto* lamp = engine::GameObject::Create("Lamp", root);
    lamp->transform().SetPosition(Vec3(0.0f, 14.0f, 0.0f));
    auto* point = lamp->AddComponent<engine::Light>();
    point->type = engine::LightType::Point;
    point->range = 45.0f;
    point->intensity = 0.45f;
    // This is set on the shared render system, so it affects everything drawn, not just the table.
    engine::RenderSystem::Get().ambientLight = Color(0.42f, 0.42f, 0.42f);
}

// It can run again after balls are replaced: a new renderer takes over the shadow already made for
// its number.
void TableLook::DressBalls() {
    // The balls are listed first: a shadow made below joins the engine's object list and may move it.
    std::vector<engine::GameObject*> balls;
    for (const auto& object : engine::Engine::Current().objects())
        if (object && object->IsAlive() && BallId(object->name()) >= 0) balls.push_back(object.get());
    for (engine::GameObject* o : balls) {
        const int id = BallId(o->name());
        engine::Renderer* face = o->GetComponent<engine::Renderer>();
        // A ball that brings its own renderer keeps it; only bare ones get the shared sphere and
        // the material for their number.
        if (!face) face = o->AddComponent<engine::MeshRenderer>(m_ballMesh, m_ballMaterials[static_cast<size_t>(id)]);
        Shadow& s = m_shadows[static_cast<size_t>(id)];
        if (s.ball.Get() == face) continue;
        s.ball = face;
        // Made once per number. Each shadow has its own material because LateUpdate fades them
        // separately; mesh and texture are shared.
        if (!s.shadow) {
            s.material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(0.0f, 0.0f, 0.0f, 0.6f));
            s.material->mainTexture = m_shadowTexture;
            auto* go = engine::GameObject::Create("Ball Shadow", &transform());
            s.shadow = go->AddComponent<engine::MeshRenderer>(m_shadowMesh, s.material);
        }
    }
    // Places the new shadows at once instead of leaving them at the origin until the next frame.
    LateUpdate();
}

// Works from the struct's defaults, like PocketPosition. Ball 0 goes to the head spot, and an id
// outside 0..15 lands on the apex.
Vec3 TableLook::RackPosition(int id) {
    const TableConfig c;
    const float ballRadius = c.ballRadius;
    if (id == 0) return Vec3(c.headSpotX, ballRadius, 0.0f);
    // Rows from the apex at the foot spot; the 8 sits in the middle of the third row.
    static constexpr int kOrder[15] = {1, 9, 2, 10, 8, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
    int slot = 0;
    for (int i = 0; i < 15; ++i)
        if (kOrder[i] == id) slot = i;
    int row = 0;
    // Row r starts at slot r(r+1)/2. The 8 has slot 4: rows 0 and 1 end before it, so it gets row
    // 2 and place 4 - 3 = 1, which puts it on the centre line.
    while ((row + 1) * (row + 2) / 2 <= slot)
        ++row;
    const int inRow = slot - row * (row + 1) / 2;
    // One percent over the radius spaces centres at 0.707 and leaves a gap of 0.007, so racked
    // balls don't start overlapped. Rows are a times root 3 apart, the height of a triangle with
    // sides 2a.
    const float a = ballRadius * 1.01f;
    const float x = c.footSpotX + static_cast<float>(row) * a * std::sqrt(3.0f);
    const float z = (static_cast<float>(inRow) - static_cast<float>(row) * 0.5f) * 2.0f * a;
    return Vec3(x, ballRadius, z);
}

// Makes bare, named objects with no renderer. The names must keep this form for DressBalls to find
// them, and the scale of 0.7 turns its unit-diameter sphere into a ball of the right size.
void TableLook::BuildStandInRack(engine::Transform* parent) {
    for (int id = 0; id < 16; ++id) {
        auto* ball = engine::GameObject::Create("Ball (" + std::to_string(id) + ")", parent);
        ball->transform().SetPosition(RackPosition(id));
        ball->transform().SetLocalScale(Vec3(2.0f * TableConfig().ballRadius));
    }
}

} // namespace scenes
