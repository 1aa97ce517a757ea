/*
 * Picks one chalk, stores and saves it in the profile, then passes that same choice, not
 * necessarily this object, to EquipCallback.
 */
#include "data/Chalk.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"

void Chalk::Equip() {
    Chalk* chosen = this;
    if (Quantity() <= 0 && Consts::gameDB && !Consts::gameDB->chalks.empty() && Consts::gameDB->chalks.front())
        chosen = Consts::gameDB->chalks.front().get();
    Profile& profile = Profile::instance();
    profile.EquipedChalk(chosen);
    profile.SaveData();
    EquipCallback(*chosen);
}
