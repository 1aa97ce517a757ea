#pragma once

// The formation text form lives with the level data, which checks remote rows before they merge.
#include "data/FormationString.h"
