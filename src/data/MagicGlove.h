#pragma once

#include "data/Booster.h"

// The magic-glove booster: its own type so the glove button can find it.
class MagicGlove : public Booster {
public:
    using Booster::Booster;
};
