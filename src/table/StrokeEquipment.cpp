/*
 * Serves neutral chalk and a starter cue until other equipment is set.
 */
#include "table/StrokeEquipment.h"

namespace {
const StrokeEquipment* s_current = nullptr;
}

ChalkValues StrokeEquipment::StrokeChalk(bool) const {
    return {};
}
ChalkValues StrokeEquipment::EquippedChalk() const {
    return {};
}

CueValues StrokeEquipment::LoadedCue() const {
    // A starter cue with power 5 of 10, aim 5, spin factor 1 and level 0.
    CueValues cue;
    // Comes to 0.525, and the aim below to 1.125.
    cue.power = 0.063f * 5.0f + 0.21f;
    cue.aim = 0.153f * 5.0f + 0.36f;
    cue.spin = 0.289f;
    cue.time = 30.0f;
    return cue;
}

const StrokeEquipment& StrokeEquipment::Current() {
    static const StrokeEquipment neutral;
    return s_current ? *s_current : neutral;
}

// The pointer is not owned: pass null before the equipment is destroyed, which brings the neutral
// one back.
void StrokeEquipment::SetCurrent(const StrokeEquipment* equipment) {
    s_current = equipment;
}
