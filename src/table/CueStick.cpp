/*
 * Builds the cue model from six coloured cylinders and repaints it for another cue. One table of
 * parts drives both: Build creates a child for each entry, and Recolour finds those children again
 * by name. LookOf chooses the colours, starting from rarity and index and letting the cue's model
 * override some of them.
 */
#include "table/CueStick.h"

#include "data/CueData.h"
#include "data/CueModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <memory>

using engine::Color;
using engine::Vec3;

namespace {

struct Part {
    const char* name;
    float length;
    float radius;
    // Points at a member of Look instead of holding a colour, so the same table works for any
    // look. Joint and Bumper both use ring and change together.
    Color CueStick::Look::*colour;
};

// Order and names both matter: Build lays the parts end to end in this order, and Recolour looks
// them up by these names. The lengths add up to 17.0.
const std::array<Part, 6>& Parts() {
    // From the tip back: the proportions of a real cue against a ball of radius 0.35.
    static const std::array<Part, 6> parts = {{{"Tip", 0.12f, 0.085f, &CueStick::Look::tip},
                                               {"Ferrule", 0.45f, 0.09f, &CueStick::Look::ferrule},
                                               {"Shaft", 9.4f, 0.10f, &CueStick::Look::shaft},
                                               {"Joint", 0.25f, 0.13f, &CueStick::Look::ring},
                                               {"Butt", 6.2f, 0.15f, &CueStick::Look::butt},
                                               {"Bumper", 0.58f, 0.16f, &CueStick::Look::ring}}};
    return parts;
}

} // namespace

bool CueStick::Recolour(engine::GameObject& stick, const Look& look) {
    bool changed = false;
    for (const Part& part : Parts()) {
        engine::Transform* t = stick.transform().Find(part.name);
        auto* renderer = t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        // A part that is absent or has no renderer is skipped, so an incomplete stick is still
        // painted as far as possible.
        if (!renderer) continue;
        const Color& wanted = look.*part.colour;
        if (renderer->material().color == wanted) continue;
        renderer->material().color = wanted;
        changed = true;
    }
    return changed;
}

CueStick::Look CueStick::LookFor(std::string_view rarity, int index) {
    // A rarity not listed below keeps the default butt colour of Look.
    Look look;
    if (rarity == "rare")
        look.butt = Color(0.10f, 0.18f, 0.42f, 1.0f);
    else if (rarity == "epic")
        look.butt = Color(0.38f, 0.10f, 0.45f, 1.0f);
    else if (rarity == "legendary")
        look.butt = Color(0.12f, 0.12f, 0.12f, 1.0f);
    static const std::array<Color, 6> accents = {Color(0.85f, 0.80f, 0.55f, 1.0f), Color(0.80f, 0.20f, 0.18f, 1.0f),
                                                 Color(0.20f, 0.60f, 0.30f, 1.0f), Color(0.90f, 0.65f, 0.15f, 1.0f),
                                                 Color(0.75f, 0.75f, 0.80f, 1.0f), Color(0.25f, 0.55f, 0.85f, 1.0f)};
    const int n = static_cast<int>(accents.size());
    // The double remainder keeps negative indices in range, as % takes the sign of the dividend:
    // -1 gives -1, then 5, the last accent. Index 7 gives 1.
    look.ring = accents[static_cast<size_t>(((index % n) + n) % n)];
    return look;
}

CueStick::Look CueStick::LookOf(const CueData& cue) {
    Look look = LookFor(cue.Rarity, cue.Index);
    // The model replaces shaft, butt and ring; tip and ferrule stay as LookFor gave them.
    if (const CueModel* model = cue.Model()) {
        look.shaft = model->shaftColor;
        look.butt = model->buttColor;
        look.ring = model->ringColor;
    }
    return look;
}

engine::GameObject* CueStick::Build(engine::Transform* parent, const Look& look) {
    engine::GameObject* root = engine::GameObject::Create("CueStick", parent);
    root->transform().SetLocalRotation(engine::Rotation::Euler(ELEVATION, 0.0f, 0.0f));
    // Turns each part's Y axis onto the stick's Z, the axis along which the parts are laid.
    const engine::Quat alongZ = engine::Rotation::FromToRotation(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    float z = 0.0f;
    for (const Part& part : Parts()) {
        engine::GameObject* go = engine::GameObject::Create(part.name, &root->transform());
        // A part is placed by its centre, half its length behind the running end: the tip sits at
        // -0.06 and ends at -0.12, so the ferrule's centre is at -0.345. The front of the tip is
        // therefore the root's origin.
        go->transform().SetLocalPosition(Vec3(0.0f, 0.0f, z - part.length * 0.5f));
        go->transform().SetLocalRotation(alongZ);
        // Each part gets its own material, so Recolour can change one without touching the others.
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, look.*part.colour);
        material->glossiness = 0.6f;
        go->AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(part.radius, part.length, 20), material);
        z -= part.length;
    }
    return root;
}
