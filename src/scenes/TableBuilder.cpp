/*
 * Builds the physical match table from a TableConfig: cloth, floor, cushions, rails, pockets, an
 * outer shell, and the markers that other code places balls by. Build() first applies layers and
 * gravity, then derives the outline from the bed size and pocket mouths, and passes each straight
 * run to Profile() and each pocket to BuildPocket(). The top of the cloth is y = 0, X runs along
 * the table and Z across it. Nearly every solid comes from Box(), and the points and volumes come
 * from Marker(), which adds no collider.
 */
#include "scenes/TableBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "scenes/BallTemplates.h"
#include "scenes/TableLayers.h"

#include <cmath>

namespace scenes {

using engine::Vec3;

namespace {

constexpr Vec3 UP{0.0f, 1.0f, 0.0f};

// Keeps only a reference to the config, so it must not outlive the Build() call that made it.
struct Context {
    const TableConfig& c;
    engine::Transform* root;
};

// A static box centred at `center` whose local Z faces `forward`; size in that frame.
engine::GameObject* Box(const std::string& name, engine::Transform* parent, const Vec3& center, const Vec3& size,
                        const Vec3& forward, int layer, float friction, float bounciness, bool trigger = false) {
    auto* go = engine::GameObject::Create(name, parent);
    go->SetLayer(layer);
    // forward must not be parallel to UP, or the rotation is undefined. It becomes the box's Z
    // axis, so size.x runs along the cushion or pocket mouth and size.z is the depth away from the
    // table.
    go->transform().SetPositionAndRotation(center, engine::Rotation::LookRotation(forward, UP));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetFriction(friction);
    box->SetBounciness(bounciness);
    box->SetIsTrigger(trigger);
    return go;
}

engine::Transform* Marker(const std::string& name, engine::Transform* parent, const Vec3& position,
                          const Vec3& scale = Vec3(1.0f)) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    return &go->transform();
}

// A cushion along a straight run. The nose is a face leaning over the cloth, tilted so that it meets a
// ball exactly at noseHeight: the contact pushes the ball down into the cloth, never up, and the same
// face answers however deep a fast ball presses in. Below the cloth a plain block closes the pocket
// throats and the space under the rails.
void Profile(const Context& k, engine::Transform* parent, const std::string& name, const Vec3& start, const Vec3& end,
             const Vec3& outward, float depth) {
    const TableConfig& c = k.c;
    const Vec3 mid = (start + end) * 0.5f;
    const float length = glm::length(end - start);
    // The sine of the tilt is how far the nose lies above the ball's centre, in ball radii. With
    // radius 1 and nose height 1.2 it is 0.2, about 11.5 degrees. A nose at or below the centre
    // gives an upright face, and the cap of 0.9 keeps the face from lying nearly flat.
    const float tilt = std::asin(engine::Mathf::Clamp((c.cushionNoseHeight - c.ballRadius) / c.ballRadius, 0.0f, 0.9f));
    const Vec3 faceIn = outward * std::cos(tilt) + UP * std::sin(tilt); // the face's normal is -faceIn
    const Vec3 faceUp = -outward * std::sin(tilt) + UP * std::cos(tilt);
    // The box is centred on the contact height, so half of this reaches upwards: the gap to the
    // lid plus 0.2.
    const float faceHeight = 2.0f * (c.lidHeight - c.cushionNoseHeight + 0.2f);
    const Vec3 contact = mid + UP * c.cushionNoseHeight;
    // The centre is moved back by half the depth along faceIn, which puts the front face exactly
    // through the contact line.
    auto* nose = Box(name + " Nose", parent, contact + faceIn * (depth * 0.5f), Vec3(length, faceHeight, depth), faceIn,
                     TableLayers::WALL, c.cushionFriction, c.cushionBounciness);
    nose->transform().SetRotation(engine::Rotation::LookRotation(faceIn, faceUp));
    // The floor must lie below the cloth, so its height is negative. At -4 the block is 4 high
    // with its centre at -2, and its top ends level with the cloth.
    const float baseH = -c.floorHeight();
    // The tilted face moves outwards on its way down, by noseHeight * tan(tilt) at cloth level.
    // The block starts there plus the configured setback, so it does not stand out in front of the
    // nose.
    const float setback = c.cushionBaseSetback + (c.cushionNoseHeight) * std::tan(tilt);
    Box(name + " Base", parent, mid + outward * (setback + depth * 0.5f) + UP * (c.floorHeight() + baseH * 0.5f),
        Vec3(length, baseH, depth), outward, TableLayers::WALL, c.cushionFriction, c.cushionBounciness);
}

void BuildPocket(const Context& k, TablePocket& p) {
    const TableConfig& c = k.c;
    const Vec3 d = p.direction;
    // Seen from the table looking into the pocket, this points right: for the pocket facing +Z it
    // is +X.
    const Vec3 right = glm::cross(UP, d);
    const float w = p.mouthWidth;
    const float jawThickness = 1.2f;
    // The trigger begins this far behind the mouth. The cap keeps at least half of the pocket's
    // depth for it: with depth 4 and an inset of 3, both the inset and the trigger become 2.
    const float inset = std::min(c.triggerInset, c.pocketBackDepth * 0.5f);
    const float triggerDepth = c.pocketBackDepth - inset;
    const float triggerH = c.triggerHeight - c.floorHeight();
    const Vec3 triggerCenter =
        p.mouthCenter + d * (inset + triggerDepth * 0.5f) + UP * (c.floorHeight() + triggerH * 0.5f);

    p.object = Box("Hole " + std::to_string(p.id), k.root, triggerCenter, Vec3(w, triggerH, triggerDepth), d,
                   TableLayers::HOLE, 0.0f, 0.0f, true);
    p.trigger = p.object->GetComponent<engine::BoxCollider>();
    engine::Transform* t = &p.object->transform();

    for (int side : {-1, 1}) {
        // The jaw faces stand exactly one mouth width apart, and each jaw's body extends away from
        // the throat. They run from the mouth to the back wall.
        const Vec3 face = p.mouthCenter + right * (static_cast<float>(side) * w * 0.5f);
        const Vec3 out = right * static_cast<float>(side);
        Profile(k, t, side < 0 ? "Jaw L" : "Jaw R", face, face + d * c.pocketBackDepth, out, jawThickness);
    }
    const float backH = c.lidHeight - c.floorHeight();
    // The near face lies at the pocket's full depth, and the extra width covers the ends of both
    // jaws, so no gap is left at the corners.
    Box("Back", t, p.mouthCenter + d * (c.pocketBackDepth + 0.5f) + UP * (c.floorHeight() + backH * 0.5f),
        Vec3(w + 2.0f * jawThickness, backH, 1.0f), d, TableLayers::WALL, c.cushionFriction, c.cushionBounciness);

    p.aimPoint = Marker("Target", t, p.mouthCenter + d * (inset + 0.3f) + UP * c.ballRadius);

    // The gutter: down through the pocket, then along the rail towards the middle of the table.
    const Vec3 drop = p.mouthCenter + d * (inset + 0.4f);
    // Half a unit in front of the back wall.
    const Vec3 low = p.mouthCenter + d * (c.pocketBackDepth - 0.5f);
    // Pockets 1, 2 and 6 lead towards +X, pockets 3, 4 and 5 towards -X. The two side pockets lie
    // at x = 0, where the sign of x cannot decide, so they go by number.
    const float along = (p.id == 2 || p.mouthCenter.x < 0.0f) && p.id != 5 ? 1.0f : -1.0f;
    p.nodes = {Marker("Node 0", t, Vec3(drop.x, c.floorHeight() + c.ballRadius, drop.z)),
               Marker("Node 1", t, Vec3(low.x, c.gutterHeight, low.z)),
               Marker("Node 2", t, Vec3(low.x + along * c.gutterLength, c.gutterHeight, low.z))};
}

} // namespace

// Changes settings of the whole physics world, not just of this table. Build() calls it before
// making any collider, so the layers are set up by the time objects are put on them.
void TableBuilder::ApplyPhysicsSettings(const TableConfig& config) {
    TableLayers::Setup();
    engine::Physics::SetGravity(config.gravity);
}

TableObjects TableBuilder::Build(engine::Transform* parent, const TableConfig& c) {
    ApplyPhysicsSettings(c);
    TableObjects o;
    o.root = engine::GameObject::Create("Table", parent);
    engine::Transform* root = &o.root->transform();
    const Context k{c, root};

    const float hx = c.bedLength * 0.5f;
    const float hz = c.bedWidth * 0.5f;
    // The cushions stop at distance a from the corner on both rails, so the gap between their ends
    // is a * sqrt(2), which is the mouth itself. A mouth of 12 gives about 8.49.
    const float a = c.cornerMouth / std::sqrt(2.0f); // corner jaw points sit this far from the corner
    const float s = c.sideMouth * 0.5f;
    const float outerX = hx + c.cushionDepth + c.railWidth + 2.0f;
    const float outerZ = hz + c.cushionDepth + c.railWidth + 2.0f;
    const float floorY = c.floorHeight();

    o.cloth = Box("Cloth", root, Vec3(0, -c.clothThickness * 0.5f, 0), Vec3(c.bedLength, c.clothThickness, c.bedWidth),
                  Vec3(0, 0, 1), TableLayers::GRAUND, c.clothFriction, c.clothBounciness);
    o.floor = Box("Floor", root, Vec3(0, floorY - 0.5f, 0), Vec3(2 * outerX, 1.0f, 2 * outerZ), Vec3(0, 0, 1),
                  TableLayers::GRAUND, c.clothFriction, 0.0f);

    struct Run {
        const char* name;
        Vec3 start, end, outward;
    };
    // The numbers in a name are the pockets at the two ends of the run. The ends must match the
    // mouths in the pocket list below, or gaps open beside the jaws.
    const Run runs[] = {
        {"Cushion 1-2", {-hx + a, 0, hz}, {-s, 0, hz}, {0, 0, 1}},
        {"Cushion 2-3", {s, 0, hz}, {hx - a, 0, hz}, {0, 0, 1}},
        {"Cushion 3-4", {hx, 0, hz - a}, {hx, 0, -hz + a}, {1, 0, 0}},
        {"Cushion 4-5", {hx - a, 0, -hz}, {s, 0, -hz}, {0, 0, -1}},
        {"Cushion 5-6", {-s, 0, -hz}, {-hx + a, 0, -hz}, {0, 0, -1}},
        {"Cushion 6-1", {-hx, 0, -hz + a}, {-hx, 0, hz - a}, {-1, 0, 0}},
    };
    for (const Run& r : runs) {
        auto* cushion = engine::GameObject::Create(r.name, root);
        Profile(k, &cushion->transform(), r.name, r.start, r.end, r.outward, c.cushionDepth);
        o.cushions.push_back(cushion);
        const float railH = c.cushionTopHeight - floorY;
        const Vec3 mid = (r.start + r.end) * 0.5f;
        // Adding 8 skips "Cushion " and leaves "1-2", which makes "Rail 1-2". Each run's name must
        // therefore keep that prefix.
        o.rails.push_back(Box(std::string("Rail ") + (r.name + 8), root,
                              mid + r.outward * (c.cushionDepth + c.railWidth * 0.5f) + UP * (floorY + railH * 0.5f),
                              Vec3(glm::length(r.end - r.start), railH, c.railWidth), r.outward, TableLayers::WALL,
                              c.cushionFriction, c.cushionBounciness));
    }

    const float inv = 1.0f / std::sqrt(2.0f);
    // A corner mouth's centre is the midpoint between its two cushion ends, hence half of a on
    // both axes. Directions have length 1, since BuildPocket() multiplies them by distances.
    const struct {
        Vec3 mouth, dir;
        float width;
    } pockets[6] = {
        {{-hx + a * 0.5f, 0, hz - a * 0.5f}, {-inv, 0, inv}, c.cornerMouth},
        {{0, 0, hz}, {0, 0, 1}, c.sideMouth},
        {{hx - a * 0.5f, 0, hz - a * 0.5f}, {inv, 0, inv}, c.cornerMouth},
        {{hx - a * 0.5f, 0, -hz + a * 0.5f}, {inv, 0, -inv}, c.cornerMouth},
        {{0, 0, -hz}, {0, 0, -1}, c.sideMouth},
        {{-hx + a * 0.5f, 0, -hz + a * 0.5f}, {-inv, 0, -inv}, c.cornerMouth},
    };
    for (int i = 0; i < 6; ++i) {
        TablePocket& p = o.pockets[static_cast<std::size_t>(i)];
        // Ids start at 1 and array places at 0. The id has to be set before BuildPocket(), which
        // uses it for the name and the gutter's direction.
        p.id = i + 1;
        p.mouthCenter = pockets[i].mouth;
        p.direction = pockets[i].dir;
        p.mouthWidth = pockets[i].width;
        BuildPocket(k, p);
    }

    // The shell: a lid too low for a ball to rest on a rail, and walls round the whole table.
    const float shellH = c.lidHeight - floorY + 1.0f;
    // The walls reach from the floor to the top of the lid, which is 1 thick, so no slit is left
    // under its edge.
    const float shellY = floorY + shellH * 0.5f;
    const float wt = c.wallThickness;
    o.shell.push_back(Box("Lid", root, Vec3(0, c.lidHeight + 0.5f, 0), Vec3(2 * outerX, 1.0f, 2 * outerZ),
                          Vec3(0, 0, 1), TableLayers::TABLE_SHELL, 0.0f, 0.5f));
    o.shell.push_back(Box("Shell +X", root, Vec3(outerX + wt * 0.5f, shellY, 0), Vec3(wt, shellH, 2 * outerZ),
                          Vec3(0, 0, 1), TableLayers::TABLE_SHELL, 0.0f, 0.5f));
    o.shell.push_back(Box("Shell -X", root, Vec3(-outerX - wt * 0.5f, shellY, 0), Vec3(wt, shellH, 2 * outerZ),
                          Vec3(0, 0, 1), TableLayers::TABLE_SHELL, 0.0f, 0.5f));
    o.shell.push_back(Box("Shell +Z", root, Vec3(0, shellY, outerZ + wt * 0.5f), Vec3(2 * outerX, shellH, wt),
                          Vec3(0, 0, 1), TableLayers::TABLE_SHELL, 0.0f, 0.5f));
    o.shell.push_back(Box("Shell -Z", root, Vec3(0, shellY, -outerZ - wt * 0.5f), Vec3(2 * outerX, shellH, wt),
                          Vec3(0, 0, 1), TableLayers::TABLE_SHELL, 0.0f, 0.5f));

    // The centre is lowered by half the thickness, so the upper face lies exactly at
    // touchPlaneHeight.
    o.touchPlane = Box("Touch Plane", root, Vec3(0, c.touchPlaneHeight - 0.005f, 0), Vec3(120.0f, 0.01f, 80.0f),
                       Vec3(0, 0, 1), TableLayers::CANVAS, 0.0f, 0.0f);

    const float r = c.ballRadius;
    // The ball points are raised by one radius: they mark the centre of a ball that rests on the
    // cloth.
    o.mainBallPoint = Marker("MainBallPoint", root, Vec3(c.headSpotX, r, 0));
    o.firstBallPoint = Marker("FirstBallPoint", root, Vec3(c.footSpotX, r, 0));
    o.centerPoint = Marker("CenterPoint", root, Vec3(0, r, 0));
    // Tall enough that a finger's hit on the touch plane, a held ball and a resting ball all fall inside.
    const float cubeH = 4.0f;
    // The scale serves as the size of the volume. It spans from the -X end of the bed to the head
    // spot: with hx 50 and the spot at -25, the centre is -37.5 and the length 25.
    o.startCube =
        Marker("StartCube", root, Vec3((-hx + c.headSpotX) * 0.5f, r, 0), Vec3(c.headSpotX + hx, cubeH, c.bedWidth));
    o.moveCube = Marker("MoveCube", root, Vec3(0, r, 0), Vec3(c.bedLength, cubeH, c.bedWidth));
    o.ballsParent = Marker("Balls", root, Vec3(0.0f));
    return o;
}

void TableBuilder::RegisterTestScene() {
    engine::Engine::Current().scenes().Register("Table", [](engine::Scene&) {
        const TableConfig config = TableConfig::Shipped();
        TableObjects table = Build(nullptr, config);
        // The rack is placed by the markers that Build() returns, so the table has to come first.
        BallTemplates::Register(config);
        BallTemplates::Rack(*table.firstBallPoint, *table.mainBallPoint, table.ballsParent, config.ballRadius);
    });
}

// Makes a new wall across the pocket's mouth on each call and returns it switched off, so the
// caller decides when it blocks. It is 1 wider than the mouth and so overlaps each jaw by 0.5. A
// pocket that has not been built gives null.
engine::GameObject* TableBuilder::BuildBlocker(const TablePocket& pocket, const TableConfig& c) {
    if (!pocket.object) return nullptr;
    const float depth = 0.5f;
    const float height = c.lidHeight - c.floorHeight();
    const Vec3 center = pocket.mouthCenter + pocket.direction * (depth * 0.5f) + UP * (c.floorHeight() + height * 0.5f);
    engine::GameObject* blocker =
        Box("Blocker", &pocket.object->transform(), center, Vec3(pocket.mouthWidth + 1.0f, height, depth),
            pocket.direction, TableLayers::WALL, c.cushionFriction, c.cushionBounciness);
    blocker->SetActive(false);
    return blocker;
}

} // namespace scenes
