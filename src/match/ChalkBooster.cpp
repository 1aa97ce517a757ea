/*
 * Binds the button to the catalogue chalk whose name matches boosterName and keeps the profile's
 * equipped chalk in step with it. Awake finds the chalk, and Start equips index 0, so a match
 * opens on the first chalk. From then on a tap goes through Use, and in per-shot mode OnShotEnd
 * spends the unit and equips again.
 */
#include "match/ChalkBooster.h"

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "match/BundleShopData.h"
#include "match/ServerController.h"

namespace Korvane::Core {

Chalk* ChalkBooster::GetChalk() const {
    // The cast is unchecked: it holds because Awake stores a Chalk in m_booster.
    return static_cast<Chalk*>(m_booster);
}

void ChalkBooster::Awake() {
    BoosterController::Awake();
    if (!Consts::gameDB) return;
    for (const auto& chalk : Consts::gameDB->Chalks())
        if (chalk && chalk->Name() == boosterName) m_booster = chalk.get();
    m_state = IsAvaliable();
}

void ChalkBooster::Start() {
    BoosterController::Start();
    ChooseChalk(0);
}

void ChalkBooster::ChooseChalk(int value) {
    Profile* profile = Profile::current();
    // Negative values are rejected before the catalogue is indexed, and an empty catalogue rejects
    // every index.
    if (!profile || !Consts::gameDB || value < 0 || value >= static_cast<int>(Consts::gameDB->Chalks().size())) return;
    profile->EquipedChalkIndex(value);
}

void ChalkBooster::ChooseChalk() {
    if (Profile* profile = Profile::current(); profile && GetChalk()) profile->EquipedChalk(GetChalk());
}

void ChalkBooster::Use() {
    // In per-shot mode a tap never spends a unit, it only opens the inventory.
    if (useOnShot || !HasUnits() || displayOnly) {
        OpenInventory();
    } else {
        if (m_booster) m_booster->Use(true);
        m_state = UseState::InUse;
        ChooseChalk();
        PlayFx();
    }
    onUse.Fire();
}

bool ChalkBooster::CanUse() const {
    return m_isPlayerTurn && HasUnits();
}

void ChalkBooster::OnShotEnd(const CueController::HitBallEvent&) {
    if (useOnShot) {
        const ServerController* holder = ServerController::instance();
        if (holder && holder->IsMyQueue && m_booster) m_booster->Use(true);
        // Read after the spend, so using up the last unit falls back to index 0.
        if (Count() <= 0)
            ChooseChalk(0);
        else
            ChooseChalk();
    }
    RefreshUI();
}

void ChalkBooster::OnBuy(const CostsInfo& info, bool successOnBuy, bool saved) {
    BoosterController::OnBuy(info, successOnBuy, saved);
    if (useOnShot) ChooseChalk();
}

void ChalkBooster::OnShopBundle(const BundleShopData& data) {
    if (data.ChalkQuantity > 0) GiveAmount(data.ChalkQuantity);
}

} // namespace Korvane::Core
