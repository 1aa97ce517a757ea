#pragma once

#include "engine/core/Behaviour.h"

// The older in-match menu: offers to leave the match without booking it; against the computer
// the opponent keeps the prize.
class GameMenu : public engine::Behaviour {
public:
    bool is3D = true; // the camera toggle's state; nothing reads it

    void GetMenu();
    void ChangeCamera(bool state) { is3D = state; }

private:
    void ConfirmLeave();
};

// An empty component that removes itself as soon as it is made.
class GameParameters : public engine::Behaviour {
public:
    void Awake() override;
};
