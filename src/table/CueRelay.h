#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>

class BallPivotController;
class CueController;
class CueLoader;

// The cue's pose in an online match: sent to the peer at most ten times a second while it changes,
// and the peer's pose replayed smoothly on this table. The match state holder carries the messages.
class CueRelay : public engine::Behaviour {
public:
    // What "SendCueControl" carries.
    struct Pose {
        int otherPlayer = 0;
        engine::Quat pivotLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vec3 cueLocalPosition{0.0f};
        engine::Vec3 spinDisplacement{0.0f};
        int cueIndex = 0;
        bool hasCharges = false;
    };

    engine::Ref<CueController> cue;
    engine::Ref<CueLoader> loader;
    engine::Ref<BallPivotController> spinMarker;
    float cueSendRatePerSencond = 10.0f;
    float sendTime = 0.0f;
    int cueLocalIndex = -1;
    engine::Vec3 cueRotationLocalPosition{0.0f};
    engine::Quat cuePivotLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 cueBallPivotLocalPosition{0.0f};
    bool m_cueOtherHasCharges = false;

    // Every pose that goes out; the holder sends each on as "SendCueControl".
    engine::Event<const Pose&> OnSendCueControl;

    void Start() override;
    void OnDestroy() override;

    void SendCueControlToNetwork(int cueIndex);
    // Sends the pose at once (the guide shown on the player's turn): the rest position, no spin.
    void SendRestPose(int cueIndex);
    void SendRestPose(); // with the equipped cue
    void SetCueControlFromNetwork(const engine::Quat& localRotation, const engine::Vec3& localPosition,
                                  const engine::Vec3& displacement, int cueIndex, bool hasCharges);
    void SendCueControl();

private:
    int EquippedIndex() const;
    void Send(const Pose& pose);
    Pose MakePose(int cueIndex, const engine::Vec3& position, const engine::Vec3& spin) const;
    bool m_subscribed = false;
    bool m_sentOnce = false;
};
