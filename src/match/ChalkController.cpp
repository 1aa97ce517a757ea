#include "match/ChalkController.h"

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/ui/Localization.h"
#include "table/CueController.h"

namespace Korvane::Core {

namespace {
Chalk* Equipped() {
    const Profile* profile = Profile::current();
    return profile ? profile->EquipedChalk() : nullptr;
}
} // namespace

void ChalkController::ChalkData::Setup(Chalk* resolved) {
    chalk = resolved;
    RefreshUI();
}

void ChalkController::ChalkData::RefreshUI() {
    if (!chalk) return;
    nameDisplay = chalk->LocalizedName();
    inventoryCount = std::to_string(chalk->Quantity());
}

void ChalkController::Start() {
    if (CueController* cue = cueController.Get()) {
        m_followedCue = cue;
        cue->OnShot.Add([this] { OnShot(); }, this);
    }
    const Chalk* equipped = Equipped();
    for (ChalkData& row : datas) {
        Item* item = Consts::gameDB ? Consts::gameDB->GetItem(row.chalkID) : nullptr;
        row.Setup(dynamic_cast<Chalk*>(item));
        if (row.chalk && row.chalk == equipped) m_current = &row;
        if (!item) continue;
        m_followedItems.push_back(item);
        item->OnBuy.Add([this](const CostsInfo&, bool, bool) { RefreshgUI(); }, this);
        item->OnEquip.Add([this](Item& equippedItem) { OnEquip(equippedItem); }, this);
    }
    m_started = true;
    RefreshgUI();
}

void ChalkController::OnEnable() {
    if (!m_started) return;
    if (const Chalk* chalk = Equipped(); chalk && chalk->Quantity() == 0) ChooseChalk(0);
    RefreshgUI();
}

void ChalkController::OnDestroy() {
    if (engine::IsAlive(m_followedCue)) m_followedCue->OnShot.RemoveOwner(this);
    // The catalogue's items outlive the match scene.
    for (Item* item : m_followedItems) {
        item->OnBuy.RemoveOwner(this);
        item->OnEquip.RemoveOwner(this);
    }
    m_followedItems.clear();
}

void ChalkController::OnShot() {
    StartRoutine(SpendAfterLaunch());
}

// The stroke reads its chalk when the cue meets the ball, a few frames after it starts: the unit is
// spent after that, so the last unit still chalks its own stroke.
engine::Routine ChalkController::SpendAfterLaunch() {
    while (cueController && cueController->shotingInProgress)
        co_await engine::NextFrame{};
    Spend();
}

void ChalkController::Spend() {
    const Profile* profile = Profile::current();
    Chalk* chalk = Equipped();
    if (!profile || !chalk) return;
    const bool isDefault = profile->EquipedChalkIndex() == 0;
    if (!isDefault && chalk->Quantity() <= 0) return;
    chalk->Use(!isDefault);
    RefreshgUI();
    if (chalk->Quantity() == 0) ChooseChalk(0);
}

void ChalkController::ChooseChalk(int value) {
    if (!Consts::gameDB || value < 0 || value >= static_cast<int>(Consts::gameDB->Chalks().size())) return;
    const Chalk* chalk = Consts::gameDB->Chalks()[static_cast<size_t>(value)].get();
    // Rows are named by the chalk's name or its id, whichever the scene used.
    for (ChalkData& row : datas)
        if (row.chalk == chalk || row.chalkID == chalk->ID()) {
            Equip(row);
            break;
        }
    RefreshgUI();
}

void ChalkController::Equip(ChalkData& data) {
    m_current = &data;
    // Equips it when owned, else the default chalk; saves and raises the equip event.
    if (data.chalk) data.chalk->Equip();
}

void ChalkController::OnEquip(Item& item) {
    for (ChalkData& row : datas)
        if (row.chalk == &item && m_current != &row) m_current = &row;
    RefreshgUI();
}

void ChalkController::RefreshgUI() {
    const Chalk* chalk = Equipped();
    inventoryCount = !chalk || chalk->Quantity() <= 0 ? "+" : std::to_string(chalk->Quantity());
    for (ChalkData& row : datas)
        row.RefreshUI();
}

} // namespace Korvane::Core
