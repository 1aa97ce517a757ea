/*
 * Uses the one stored name both as the localization key and as the key for finding the catalogue's
 * CueData, which needs Consts::gameDB.
 */
#include "data/CueEquip.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/DebugU.h"

std::string CueEquip::cueName() const {
    return engine::ui::Localization::Current().Get(m_cueName);
}

int32_t CueEquip::cueMaxCharges() const {
    return Plimber::DebugU::enabled() ? 3 : m_cueMaxCharges;
}

CueData* CueEquip::ToData() const {
    return Consts::gameDB ? Consts::gameDB->GetCueByID(m_cueName) : nullptr;
}
