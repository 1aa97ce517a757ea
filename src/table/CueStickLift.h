#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CueController;

// Raises the cue's butt so the stick passes over the cushion and the rail behind the cue ball,
// as a player does when the ball lies near a cushion. Sits on the cue stick's root.
class CueStickLift : public engine::Behaviour {
public:
    engine::Ref<CueController> cue;
    float noseTop = 0.5f;       // height of the cushion's top at its nose
    float railTop = 0.65f;      // height of the wooden rail
    float railSetBack = 0.7f;   // from the cushion's nose to where the rail begins
    float stickRadius = 0.15f;  // the thickest part of the stick that can meet them
    float restElevation = 4.0f; // degrees, with nothing behind the ball
    float maxElevation = 45.0f;

    void LateUpdate() override;
    // The butt's elevation, in degrees, clearing a cushion nose `toNose` behind the tip.
    float ElevationFor(float tipHeight, float toNose) const;
};
