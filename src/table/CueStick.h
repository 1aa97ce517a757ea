#pragma once

#include "engine/math/Color.h"

#include <string_view>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class CueData;

// The cue drawn on the table, built from cylinders: tip, ferrule, shaft, joint ring and butt. Its
// tip sits at the parent's origin and it runs back along -Z, the butt raised a little.
class CueStick {
public:
    struct Look {
        engine::Color tip{0.22f, 0.42f, 0.78f, 1.0f};
        engine::Color ferrule{0.95f, 0.94f, 0.90f, 1.0f};
        engine::Color shaft{0.86f, 0.72f, 0.50f, 1.0f};
        engine::Color ring{0.85f, 0.80f, 0.55f, 1.0f};
        engine::Color butt{0.30f, 0.14f, 0.08f, 1.0f};
    };

    static constexpr float LENGTH = 17.0f;
    static constexpr float ELEVATION = 4.0f; // degrees the butt is raised over the cloth

    // The colours of a catalogue cue: its rarity picks the butt's wood, its index the accent.
    static Look LookFor(std::string_view rarity, int index);
    // The same with the shaft, butt and ring of the cue's catalogue model, where it has one.
    static Look LookOf(const CueData& cue);
    // Makes "CueStick" under `parent` and returns it.
    static engine::GameObject* Build(engine::Transform* parent, const Look& look);
    // Paints a built cue anew; false when it already wore that look.
    static bool Recolour(engine::GameObject& stick, const Look& look);
};
