#pragma once

// The multipliers of a chalk that a stroke and the aim guide read.
struct ChalkValues {
    float impulse = 1.0f;
    // The spin's torque impulse per unit of mass; the neutral chalk's, as the shipped default chalk has it.
    float ballDistance = 0.039f;
    float previewWhiteBallDistance = 1.0f;
    float previewOtherBallDistance = 1.0f;
};

// The stats of the loaded cue.
struct CueValues {
    float power = 0.21f;
    float aim = 0.36f;
    float spin = 0.289f;
    float time = 30.0f;
};

// Where the table gets its chalk and cue from. The catalogue and the profile fill it in;
// until then the neutral chalk and the default cue serve.
class StrokeEquipment {
public:
    virtual ~StrokeEquipment() = default;
    // The chalk of a stroke: the equipped one on the player's turn while any is left, else the default.
    virtual ChalkValues StrokeChalk(bool playersTurn) const;
    // The equipped chalk, used for the spin impulse whatever the turn.
    virtual ChalkValues EquippedChalk() const;
    virtual CueValues LoadedCue() const;

    // The catalogue's equipment, or the neutral default when none was set.
    static const StrokeEquipment& Current();
    static void SetCurrent(const StrokeEquipment* equipment);
};
