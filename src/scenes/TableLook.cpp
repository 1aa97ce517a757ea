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

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace scenes {
namespace {
using engine::Color;
using engine::Vec3;

const Color kCloth(0.05f, 0.42f, 0.22f);
const Color kCushion(0.04f, 0.36f, 0.19f);
const Color kWood(0.36f, 0.18f, 0.08f);

std::shared_ptr<engine::Texture> ClothTexture() {
    // A faint weave so the cloth doesn't read as flat paint up close.
    auto t = std::make_shared<engine::Texture>(64, 64, Color::White());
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
            const float grain = 0.85f + 0.15f * std::sin(static_cast<float>(x) * 0.35f + std::sin(y * 0.7f) * 2.0f);
            t->SetPixel(x, y, Color(grain, grain, grain));
        }
    t->Apply();
    return t;
}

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
    if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0 || name.back() != ')') return -1;
    int id = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - 1;
    auto [p, ec] = std::from_chars(first, last, id);
    return ec == std::errc() && p == last && id >= 0 && id < 16 ? id : -1;
}
} // namespace

TableLook* TableLook::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("TableLook", parent);
    return go->AddComponent<TableLook>();
}

TableLook* TableLook::BuildTableView() {
    const TableConfig config = TableConfig::Shipped();
    TableObjects table = TableBuilder::Build(nullptr, config);
    BallTemplates::Register(config);
    BallTemplates::Rack(*table.firstBallPoint, *table.mainBallPoint, table.ballsParent, config.ballRadius);
    return Build();
}

void TableLook::Awake() {
    m_config = TableConfig::Shipped();
    m_ballMesh = engine::Mesh::Sphere(0.5f, 32, 16); // unit diameter: the ball object carries the scale
    for (int id = 0; id < 16; ++id) {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
        m->mainTexture = BallTextures::Make(id);
        m->glossiness = 0.8f;
        m_ballMaterials[static_cast<size_t>(id)] = m;
    }
    BuildFixedParts();
    BuildCameraAndLights();
    DressBalls();
}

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
    auto cushion = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kCushion);
    cushion->glossiness = 0.0f;
    auto wood = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kWood);
    wood->mainTexture = WoodTexture();
    wood->glossiness = 0.5f;
    auto hole = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(0.02f, 0.02f, 0.02f));

    const TableConfig& c = m_config;
    const float bedLength = c.bedLength, bedWidth = c.bedWidth, cushionDepth = c.cushionDepth;
    const float railWidth = c.railWidth, cushionHeight = c.cushionNoseHeight + 0.05f;
    const float hx = bedLength * 0.5f, hz = bedWidth * 0.5f;
    const float outer = cushionDepth + railWidth;
    // A hair below the physical cloth top, so balls resting on it never dip into it.
    Part("Cloth", root, engine::Mesh::Plane(bedLength + 2 * cushionDepth, bedWidth + 2 * cushionDepth), cloth,
         Vec3(0.0f, -0.002f, 0.0f));

    // Six cushions between the pockets; the strips' noses face the bed.
    const float cornerGap = POCKET_RADIUS * 0.9f, sideGap = POCKET_RADIUS * 0.95f;
    const float longLen = hx - cornerGap - sideGap, endLen = bedWidth - 2 * cornerGap;
    const float cut = cushionDepth * 0.8f;
    auto longStrip = engine::Mesh::CushionStrip(longLen, cushionDepth, cushionHeight, cut);
    auto endStrip = engine::Mesh::CushionStrip(endLen, cushionDepth, cushionHeight, cut);
    const float back = cushionDepth;
    const float cx = sideGap + longLen * 0.5f;
    Part("Cushion 1", root, longStrip, cushion, Vec3(-cx, 0.0f, hz + back), 180.0f);
    Part("Cushion 2", root, longStrip, cushion, Vec3(cx, 0.0f, hz + back), 180.0f);
    Part("Cushion 3", root, endStrip, cushion, Vec3(hx + back, 0.0f, 0.0f), -90.0f);
    Part("Cushion 4", root, longStrip, cushion, Vec3(cx, 0.0f, -hz - back), 0.0f);
    Part("Cushion 5", root, longStrip, cushion, Vec3(-cx, 0.0f, -hz - back), 0.0f);
    Part("Cushion 6", root, endStrip, cushion, Vec3(-hx - back, 0.0f, 0.0f), 90.0f);

    const float railH = cushionHeight + 0.15f;
    auto longRail = engine::Mesh::Box(Vec3(bedLength + 2 * outer, railH + 0.6f, railWidth));
    auto endRail = engine::Mesh::Box(Vec3(railWidth, railH + 0.6f, bedWidth + 2 * cushionDepth));
    const float railY = (railH - 0.6f) * 0.5f;
    Part("Rail 1", root, longRail, wood, Vec3(0.0f, railY, hz + cushionDepth + railWidth * 0.5f));
    Part("Rail 2", root, longRail, wood, Vec3(0.0f, railY, -hz - cushionDepth - railWidth * 0.5f));
    Part("Rail 3", root, endRail, wood, Vec3(hx + cushionDepth + railWidth * 0.5f, railY, 0.0f));
    Part("Rail 4", root, endRail, wood, Vec3(-hx - cushionDepth - railWidth * 0.5f, railY, 0.0f));
    Part("Body", root, engine::Mesh::Box(Vec3(bedLength + 2 * outer, 2.0f, bedWidth + 2 * outer)), wood,
         Vec3(0.0f, -1.3f, 0.0f));

    auto disc = engine::Mesh::Disc(POCKET_RADIUS, 32);
    for (int id = 1; id <= 6; ++id) {
        Vec3 p = FindPocket(id);
        // The hole shows above the cushions and rails it cuts through.
        p.y = 0.01f;
        Part("Pocket Hole", root, disc, hole, p);
        Part("Pocket Rim", root, disc, hole, Vec3(p.x, railH + 0.01f, p.z));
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
    engine::RenderSystem::Get().ambientLight = Color(0.42f, 0.42f, 0.42f);
}

void TableLook::DressBalls() {
    for (const auto& o : engine::Engine::Current().objects()) {
        if (!o->IsAlive()) continue;
        const int id = BallId(o->name());
        if (id < 0 || o->GetComponent<engine::Renderer>()) continue;
        o->AddComponent<engine::MeshRenderer>(m_ballMesh, m_ballMaterials[static_cast<size_t>(id)]);
    }
}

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
    while ((row + 1) * (row + 2) / 2 <= slot)
        ++row;
    const int inRow = slot - row * (row + 1) / 2;
    const float a = ballRadius * 1.01f;
    const float x = c.footSpotX + static_cast<float>(row) * a * std::sqrt(3.0f);
    const float z = (static_cast<float>(inRow) - static_cast<float>(row) * 0.5f) * 2.0f * a;
    return Vec3(x, ballRadius, z);
}

void TableLook::BuildStandInRack(engine::Transform* parent) {
    for (int id = 0; id < 16; ++id) {
        auto* ball = engine::GameObject::Create("Ball (" + std::to_string(id) + ")", parent);
        ball->transform().SetPosition(RackPosition(id));
        ball->transform().SetLocalScale(Vec3(2.0f * TableConfig().ballRadius));
    }
}

} // namespace scenes
