#pragma once

#include "engine/core/Behaviour.h"

// On a button over the table: while it is held the touch never aims the cue.
class WkitInGameButton : public engine::Behaviour {
public:
    void Awake() override;
};
