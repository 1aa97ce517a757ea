#pragma once

#include "engine/core/Behaviour.h"
#include "table/StrokeEquipment.h"

// The stroke reads the player's equipped chalk through this while the match scene lives.
class MatchStrokeEquipment : public engine::Behaviour, public StrokeEquipment {
public:
    ChalkValues StrokeChalk(bool playersTurn) const override;
    ChalkValues EquippedChalk() const override;

    void Awake() override { StrokeEquipment::SetCurrent(this); }
    void OnDestroy() override;
};
