/*
 * Looks a pocket up by id, skipping destroyed ones; an unknown id gives null.
 */
#include "table/Referee.h"

#include "table/HoleController.h"

HoleController* Referee::FindHoleById(int holeId) const {
    for (HoleController* hole : holes)
        if (engine::IsAlive(hole) && hole->holeId == holeId) return hole;
    return nullptr;
}
