/*
 * Keeps a chalk panel in step with the equipped chalk. Start subscribes to the equip event of the
 * database's chalks, so equipping one leads to RefreshUI. OnEnable catches up by selecting the
 * tab, then setting slider maxima and values.
 */
#include "menus/ChalkPreview.h"

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

const Chalk* Equipped() {
    Profile* profile = Profile::current();
    return profile ? profile->EquipedChalk() : nullptr;
}

} // namespace

void ChalkPreview::Start() {
    if (!Consts::gameDB) return;
    for (const auto& chalk : Consts::gameDB->Chalks())
        if (chalk) chalk->OnEquip.Add([this](Item& item) { OnEquip(item); }, this);
}

// The handlers capture this, so they must not outlive the panel; they are removed by owner.
void ChalkPreview::OnDestroy() {
    if (!Consts::gameDB) return;
    for (const auto& chalk : Consts::gameDB->Chalks())
        if (chalk) chalk->OnEquip.RemoveOwner(this);
}

void ChalkPreview::OnEnable() {
    if (Profile* profile = Profile::current()) {
        // The base chalk (index 0) has no tab.
        const int tab = profile->EquipedChalkIndex() - 1;
        // Equipped index 3 selects tab 2; index 0 gives -1 and changes no tab.
        if (tab >= 0 && tab < static_cast<int>(chalkTabs.size()) && chalkTabs[static_cast<size_t>(tab)])
            chalkTabs[static_cast<size_t>(tab)]->SetIsOn(true);
    }
    // Maxima go first, so the values are set against the current range.
    UpdateLimits();
    RefreshUI();
}

// Sets maxima for impulse and previewLine; the one for force stays as it was.
void ChalkPreview::UpdateLimits() {
    if (!Consts::gameDB || Consts::gameDB->Chalks().empty() || !Consts::gameDB->Chalks().back()) return;
    // The last chalk is the strongest.
    const Chalk& last = *Consts::gameDB->Chalks().back();
    if (impulse) impulse->maxValue = last.Impulse();
    if (previewLine) previewLine->maxValue = last.PreviewWhiteBallDistance() + last.PreviewOtherBallDistance();
}

void ChalkPreview::RefreshUI() {
    const Chalk* chalk = Equipped();
    if (!chalk) return;
    engine::Log::Info("[ChalkPreview] " + chalk->Name());
    // A chalk with no picture name keeps the picture shown before.
    if (previewImage && !chalk->PreviewImage().empty()) previewImage->SetSprite(chalk->PreviewImage());
    if (impulse) impulse->SetValue(chalk->Impulse(), false);
    if (force) force->SetValue(chalk->BallDistance(), false);
    if (previewLine)
        previewLine->SetValue(chalk->PreviewWhiteBallDistance() + chalk->PreviewOtherBallDistance(), false);
}
