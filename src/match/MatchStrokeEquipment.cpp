/*
 * Picks the chalk whose values a stroke uses: the profile's equipped one, or else the first in the
 * database. With neither, the values stay as ChalkValues constructs them.
 */
#include "match/MatchStrokeEquipment.h"

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"

namespace {
ChalkValues ValuesOf(const Chalk* chalk) {
    ChalkValues values;
    if (!chalk) return values;
    values.impulse = chalk->Impulse();
    values.ballDistance = chalk->BallDistance();
    values.previewWhiteBallDistance = chalk->PreviewWhiteBallDistance();
    values.previewOtherBallDistance = chalk->PreviewOtherBallDistance();
    return values;
}
const Chalk* DefaultChalk() {
    return Consts::gameDB && !Consts::gameDB->Chalks().empty() ? Consts::gameDB->Chalks().front().get() : nullptr;
}
} // namespace

ChalkValues MatchStrokeEquipment::EquippedChalk() const {
    const Profile* profile = Profile::current();
    // Unlike StrokeChalk, this ignores the quantity left and whose turn it is.
    const Chalk* chalk = profile ? profile->EquipedChalk() : nullptr;
    return ValuesOf(chalk ? chalk : DefaultChalk());
}

ChalkValues MatchStrokeEquipment::StrokeChalk(bool playersTurn) const {
    const Profile* profile = Profile::current();
    // The equipped chalk counts only on the player's own turn; index 0 is exempt from the quantity
    // check.
    const Chalk* chalk = profile ? profile->EquipedChalk() : nullptr;
    // A bought chalk with nothing left strokes like the default one.
    if (!playersTurn || !chalk || (profile->EquipedChalkIndex() != 0 && chalk->Quantity() <= 0)) chalk = DefaultChalk();
    return ValuesOf(chalk);
}

void MatchStrokeEquipment::OnDestroy() {
    // Clears the registration only if it is still this object's, so another equipment set
    // meanwhile stays current.
    if (&StrokeEquipment::Current() == this) StrokeEquipment::SetCurrent(nullptr);
}
