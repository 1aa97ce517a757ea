/*
 * Brings the cue of the side on turn onto the table. ShowCue starts a routine that picks the
 * player's or the opponent's cue, in a match waits for the player's turn before loading the
 * player's own, and hands it to SetCueProperties, which fills the controller's figures and updates
 * look, effect and sound. Changes of the equipped cue or the opponent's id come back through
 * ShowCue, so the latest request wins. Stroke effects and the key-frame count run apart from that
 * routine.
 */
#include "table/CueLoader.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/CueData.h"
#include "data/GameDataBase.h"
#include "data/GameMath.h"
#include "data/Profile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/FxController.h"
#include "foundation/framework/TextForm.h"
#include "table/CueController.h"
#include "table/CueFXPool.h"
#include "table/MatchStateHolder.h"

#include <cmath>
#include <string>

namespace {

// The table multiplier of the persistent controller; every table plays at 1.
constexpr float TABLE_MULTIPLIER = 1.0f;

} // namespace

void CueLoader::Start() {
    if (Profile* profile = Profile::current(); profile && !m_subscribed) {
        profile->OnEquipedCueChange.Add([this] { OnEquipedCueChange(); }, this);
        m_subscribed = true;
    }
    ShowCue(true);
}

void CueLoader::OnDestroy() {
    if (Profile* profile = Profile::current(); profile && m_subscribed) profile->OnEquipedCueChange.RemoveOwner(this);
}

void CueLoader::SetOtherCueID(const std::string& id) {
    m_otherCueID = id;
    OnOtherCueChange();
}

void CueLoader::ShowCue(bool myTurn) {
    // A routine still waiting for a turn would otherwise finish later and load its cue over the
    // one asked for now.
    if (IsLoadingCue.IsRunning()) StopRoutine(IsLoadingCue);
    IsLoadingCue = StartRoutine(WaitAndLoadCueProperties(myTurn));
}

engine::Routine CueLoader::WaitAndLoadCueProperties(bool myTurn) {
    MatchStateHolder* holder = MatchStateHolder::serverController();
    const auto* menu = MenuControllerGenerator::controller();
    // Outside a match, play against the AI leaves the controller's cue as it is.
    if (!holder && menu && menu->playWithAI) co_return;
    const GameDataBase* db = Consts::gameDB;
    if (!myTurn) {
        const CueData* other = db ? db->FindCue(m_otherCueID) : nullptr;
        // An id the catalogue does not know falls back to its first cue, so the opponent still
        // gets a full setup.
        if (!other && db) other = db->GetCueByIndex(0);
        SetCueProperties(other, false);
    } else {
        if (holder) {
            // The holder can be destroyed while the routine is suspended; the Ref then reads as
            // null and ends the wait instead of leaving a dangling pointer in the test.
            engine::Ref<MatchStateHolder> ref(holder);
            auto turn = engine::WaitUntil{[&ref] { return !ref || ref->IsMyQueue; }};
            co_await turn;
        }
        // Read after the wait, so a cue equipped during the opponent's turn is the one loaded.
        if (Profile* profile = Profile::current()) {
            std::shared_ptr<CueData> equipped = profile->equipedCue();
            if (equipped && (!equipedCue || equipedCue->ID != equipped->ID)) {
                equipedCue = equipped;
                engine::Log::Info("[CueController] " + equipedCue->ID + " is equipped");
            }
        }
        SetCueProperties(equipedCue.get(), false);
    }
    // After the waits the raw holder pointer serves only as a sign that this began in a match; it
    // must not be dereferenced here.
    if (holder) {
        auto ended = engine::WaitUntil{[this] { return !cue || cue->notShoted; }};
        co_await ended;
    }
    CueController* c = cue.Get();
    // A hidden cue comes back only once the balls are at rest, so it does not appear over a
    // running shot.
    if (c && c->cueRotation && !c->cueRotation->gameObject().activeSelf() && c->allIsSleeping)
        c->cueRotation->gameObject().SetActive(true);
}

void CueLoader::SetCueProperties(const CueData* data, bool hasCharges) {
    (void)hasCharges;
    CueController* c = cue.Get();
    if (!data) {
        // Practice opened without a catalogue plays the starter cue already loaded.
        if (Consts::gameDB) engine::Log::Error("[CueController] Cue is null, not setup made");
        return;
    }
    if (!c) return;
    const CueStats::Stats s = data->CurrentStats();
    c->CuePower = GameMath::CuePower(s.power, TABLE_MULTIPLIER);
    c->CueAim = GameMath::CueAim(s.aim, TABLE_MULTIPLIER);
    // Spin is computed from a fixed 1, not from the cue's own figures.
    c->CueSpin = GameMath::CueSpin(1.0f, TABLE_MULTIPLIER);
    c->CueTime = GameMath::CueTime(s.time);
    if (c->CuePower <= 0.0f) c->CuePower = 0.21f; // as the controller's own load: never a zero stroke
    ApplyLook(*data);
    if (CueFXPool* pool = fxPool.Get()) pool->ActivateFX(data->ID);
    if (cueAudioFX && Consts::gameDB) cueAudioFX->clip = data->ShotAudio();
    if (Plimber::DebugU::enabled())
        engine::Log::Warning(data->ID + " (" + std::to_string(data->Index) + ") cue setup: p:" +
                             Plimber::Internal::TextForm(c->CuePower) + " a:" + Plimber::Internal::TextForm(c->CueAim) +
                             " s:" + Plimber::Internal::TextForm(c->CueSpin) +
                             " t:" + Plimber::Internal::TextForm(c->CueTime) + " hasCharges:True");
}

void CueLoader::CreateStrokeEffects(engine::Transform* anchor, bool myTurn, int quality) {
    const GameDataBase* db = Consts::gameDB;
    if (!anchor || !db) return;
    const CueData* striker = equipedCue.get();
    // Outside a match the equipped cue supplies the effects whatever myTurn and quality say; in a
    // match the opponent's stroke looks up the opponent's cue, and an unknown id gives no effects.
    if (MatchStateHolder::serverController()) {
        if (quality <= 0) return;
        if (!myTurn) striker = db->FindCue(m_otherCueID);
    }
    const CueModel* model = striker ? striker->Model() : nullptr;
    if (!model) return;
    const auto& templates = engine::Templates::Get();
    const engine::Vec3 at = anchor->position();
    if (!model->ballFx.empty() && templates.Has(model->ballFx))
        FxController::Create(model->ballFx, anchor, at, engine::Vec3(0.0f));
    if (!model->shotFx.empty() && templates.Has(model->shotFx))
        FxController::Create(model->shotFx, nullptr, at, engine::Vec3(0.0f));
}

void CueLoader::SetCue(const CueData& data) {
    CueController* c = cue.Get();
    if (!c) return;
    // Levels count from one here and the figures from zero, so level 3 reads entry 2. The figures
    // are then rounded to whole numbers, 4.6 becoming 5, before GameMath converts them.
    const CueStats::Stats s = data.Stats.StatOnLevel(data.Level() - 1);
    c->CuePower = GameMath::CuePower(static_cast<int>(std::nearbyint(s.power)), TABLE_MULTIPLIER);
    c->CueAim = GameMath::CueAim(static_cast<int>(std::nearbyint(s.aim)), 1.0f);
    c->CueSpin = GameMath::CueSpin(1, TABLE_MULTIPLIER);
    c->CueTime = GameMath::CueTime(static_cast<int>(std::nearbyint(s.time)));
    ApplyLook(data);
}

void CueLoader::ApplyLook(const CueData& data) {
    // Stored even when there is no stick to paint, so look() still answers with the cue last
    // applied.
    m_look = CueStick::LookOf(data);
    if (cueStick) CueStick::Recolour(*cueStick, m_look);
}

void CueLoader::OnEquipedCueChange() {
    engine::Log::Info("[CueController] Cue Change");
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    // In a match a change made on the opponent's turn must not replace the opponent's cue on the
    // table; the next ShowCue(true) picks it up from the profile.
    if (!holder || holder->IsMyQueue) ShowCue(true);
}

void CueLoader::OnCueChanged(const CueData& data) {
    engine::Log::Info("[CueController] Change to " + data.LocalizedName());
    OnEquipedCueChange();
}

void CueLoader::OnOtherCueChange() {
    ShowCue(false);
}

void CueLoader::LateUpdate() {
    UpdateKeyFrame();
}

// One key frame every 0.042 s, at most one a frame.
void CueLoader::UpdateKeyFrame() {
    delay += engine::Time::Get().deltaTime;
    if (delay >= 0.042f) {
        // Subtracting keeps the remainder, so the clock does not drift: 0.050 leaves 0.008 for the
        // next frame. After a long frame of 0.100 one key frame is counted and 0.058 stays, which
        // makes the next frame count another.
        delay -= 0.042f;
        ++keyFrameCount;
    }
}
