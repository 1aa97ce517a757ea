#pragma once

#include "engine/core/Behaviour.h"

// The older group message of the match screen; the banner now tells the group, so Show is quiet.
class BallTypeMessageGUI : public engine::Behaviour {
public:
    void Show(int ballType) { (void)ballType; }
    void Hide() { gameObject().SetActive(false); }
};
