/*
 * Shows the effect of one cue at a time and keeps the others inactive for reuse. ActivateFX finds
 * or makes the object for a cue id, hides the previous one back under the pool, then attaches the
 * new one to the cue model and remembers it in LastFX.
 */
#include "table/CueFXPool.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "foundation/framework/TransformExtensions.h"

void CueFXPool::HideLast() {
    if (!engine::IsAlive(LastFX)) {
        LastFX = nullptr;
        return;
    }
    LastFX->SetActive(false);
    LastFX->transform().SetParent(&transform(), true);
}

void CueFXPool::ActivateFX(const std::string& id) {
    engine::Log::Info("[CueFXPool] Activate FX of " + id);
    auto found = Pool.find(id);
    // An entry whose object has been destroyed counts as missing, and the new object replaces it
    // under the same id.
    if (found == Pool.end() || !engine::IsAlive(found->second)) {
        const CueModel* model = Consts::gameDB ? Consts::gameDB->GetCueModel(id) : nullptr;
        // A cue without a usable effect still hides the last one, so the previous cue's effect
        // does not stay on display.
        if (!model || model->cueFx.empty() || !engine::Templates::Get().Has(model->cueFx)) {
            HideLast();
            return;
        }
        engine::GameObject* made = engine::Templates::Get().Instantiate(model->cueFx, &transform());
        if (!made) {
            HideLast();
            return;
        }
        found = Pool.insert_or_assign(id, made).first;
    }
    engine::GameObject* fx = found->second;
    if (fx == LastFX && fx->activeSelf()) return;
    HideLast();
    fx->transform().SetParent(m_cueObject ? m_cueObject : &transform(), true);
    fx->SetActive(true);
    TransformExtensions::Reset(fx->transform());
    LastFX = fx;
}
