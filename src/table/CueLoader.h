#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "table/CueStick.h"

#include <memory>
#include <string>

namespace engine {
class AudioSource;
class GameObject;
class Transform;
} // namespace engine

class CueController;
class CueData;
class CueFXPool;

// Loads the cue of the side on turn into the cue controller (power, aim, spin, time), dresses the
// cue model in that cue's colours, shows its effect and sets its stroke sound; follows changes of
// the equipped cue and of the opponent's cue. Runs the key-frame clock of the online replay.
class CueLoader : public engine::Behaviour {
public:
    engine::Ref<CueController> cue;
    engine::GameObject* cueStick = nullptr;
    engine::AudioSource* cueAudioFX = nullptr;
    engine::Ref<CueFXPool> fxPool;
    std::shared_ptr<CueData> equipedCue;
    float delay = 0.0f;
    int keyFrameCount = 0;

    const std::string& OtherCueID() const { return m_otherCueID; }
    void SetOtherCueID(const std::string& id);

    void ShowCue(bool myTurn);
    void SetCueProperties(const CueData* data, bool hasCharges);
    void SetCue(const CueData& data);
    void OnEquipedCueChange();
    void OnCueChanged(const CueData& data);
    void OnOtherCueChange();
    // The late frame's key-frame step.
    void UpdateKeyFrame();
    // The stroke's effects of the cue that strikes: its ball effect under `anchor`, its shot effect
    // at the same spot in the world. `quality` 0 shows none in a match.
    void CreateStrokeEffects(engine::Transform* anchor, bool myTurn, int quality);
    // The look shown now, for tests.
    const CueStick::Look& look() const { return m_look; }

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Routine WaitAndLoadCueProperties(bool myTurn);
    void ApplyLook(const CueData& data);
    engine::RoutineHandle IsLoadingCue;
    std::string m_otherCueID;
    CueStick::Look m_look;
    bool m_subscribed = false;
};
