#pragma once

#include "engine/core/Behaviour.h"

// One ball of the older player card's tray; the card reads and writes its id.
class GuiBall : public engine::Behaviour {
public:
    int id = 0;
};
