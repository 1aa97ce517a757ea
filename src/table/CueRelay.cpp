/*
 * Carries the cue's pose between the two tables of an online match, driven by the cue controller's
 * shot calculation event. On the player's turn the event sends the local pose, limited in rate and
 * only when it changed. On the opponent's turn it eases the local cue towards the pose last stored
 * by SetCueControlFromNetwork. Both directions share the same pose fields, which hold the last
 * sent pose or the received target depending on the turn.
 */
#include "table/CueRelay.h"

#include "boot/Consts.h"
#include "data/CueData.h"
#include "data/GameDataBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "table/BallPivotController.h"
#include "table/CueController.h"
#include "table/CueLoader.h"
#include "table/MatchStateHolder.h"

#include <glm/gtc/quaternion.hpp>

using engine::Vec3;

void CueRelay::Start() {
    CueController* c = cue.Get();
    // The flag keeps a second Start from adding the listener twice, which would count each frame's
    // time double in the send timer.
    if (!c || m_subscribed) return;
    // The guide's prediction runs every aiming frame; online it carries the pose both ways.
    c->OnCalculateShot.Add(
        [this](bool, bool) {
            CueController* self = cue.Get();
            if (!self || !self->Online()) return;
            if (self->PlayersTurn())
                SendCueControlToNetwork(EquippedIndex());
            else
                SendCueControl();
        },
        this);
    m_subscribed = true;
}

void CueRelay::OnDestroy() {
    if (CueController* c = cue.Get(); c && m_subscribed) c->OnCalculateShot.RemoveOwner(this);
}

int CueRelay::EquippedIndex() const {
    const CueLoader* l = loader.Get();
    // Without a loaded cue this gives 0, the same catalogue entry CueLoader falls back to for an
    // unknown opponent cue.
    return l && l->equipedCue ? l->equipedCue->Index : 0;
}

CueRelay::Pose CueRelay::MakePose(int cueIndex, const Vec3& position, const Vec3& spin) const {
    Pose pose;
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    pose.otherPlayer = holder ? holder->otherNetworkPlayer : 0;
    const CueController* c = cue.Get();
    // The rotation is taken live from the pivot, while position and spin come from the caller;
    // that lets SendRestPose keep the aim and reset the rest.
    if (c && c->cuePivot) pose.pivotLocalRotation = c->cuePivot->localRotation();
    pose.cueLocalPosition = position;
    pose.spinDisplacement = spin;
    pose.cueIndex = cueIndex;
    pose.hasCharges = false; // the profile reports no cue charges
    return pose;
}

void CueRelay::SendCueControlToNetwork(int cueIndex) {
    CueController* c = cue.Get();
    if (!c || !c->cuePivot || !c->cueRotation) return;
    sendTime += engine::Time::Get().deltaTime;
    // At a rate of 10 the gap must exceed 0.1 s: with frames of 0.04 s the third one passes, at
    // 0.12. The timer restarts even if the pose then proves unchanged.
    if (sendTime <= 1.0f / cueSendRatePerSencond) return;
    sendTime = 0.0f;
    const Vec3 position = c->cueRotation->localPosition();
    const engine::Quat rotation = c->cuePivot->localRotation();
    // The first pose goes out even if it equals the fields' initial values, since the peer has
    // received nothing yet.
    if (m_sentOnce && position == cueRotationLocalPosition && rotation == cuePivotLocalRotation &&
        cueIndex == cueLocalIndex)
        return;
    m_sentOnce = true;
    cueRotationLocalPosition = position;
    cuePivotLocalRotation = rotation;
    cueLocalIndex = cueIndex;
    Send(MakePose(cueIndex, position, Vec3(c->rotationDisplacement, 0.0f)));
}

void CueRelay::Send(const Pose& pose) {
    OnSendCueControl.Fire(pose);
    // The arguments are positional and follow the order of Pose's fields, so both must change
    // together.
    if (MatchStateHolder* holder = MatchStateHolder::serverController())
        holder->SendRPCToServer("SendCueControl", {pose.otherPlayer, pose.pivotLocalRotation, pose.cueLocalPosition,
                                                   pose.spinDisplacement, pose.cueIndex, pose.hasCharges});
}

void CueRelay::SendRestPose() {
    SendRestPose(EquippedIndex());
}

void CueRelay::SendRestPose(int cueIndex) {
    const CueController* c = cue.Get();
    if (!c) return;
    // Goes straight to Send, past the timer and the comparison, and leaves the last sent pose
    // untouched.
    Send(MakePose(cueIndex, c->cueRotationStrLocalPosition, Vec3(0.0f)));
}

void CueRelay::SetCueControlFromNetwork(const engine::Quat& localRotation, const Vec3& localPosition,
                                        const Vec3& displacement, int cueIndex, bool hasCharges) {
    // Only stores targets; SendCueControl moves the transforms towards them in later frames.
    cuePivotLocalRotation = localRotation;
    cueRotationLocalPosition = localPosition;
    const BallPivotController* marker = spinMarker.Get();
    const float radius = marker ? marker->Radius() : 0.75f;
    const float z = marker ? marker->transform().localPosition().z : 0.0f;
    // The displacement is a fraction of the marker's radius: 0.5 with the default 0.75 gives
    // 0.375. The marker keeps its own depth.
    cueBallPivotLocalPosition = Vec3(displacement.x * radius, displacement.y * radius, z);
    const CueData* other = Consts::gameDB ? Consts::gameDB->GetCueByIndex(cueIndex) : nullptr;
    const std::string cueId = other ? other->ID : std::to_string(cueIndex);
    // Each SetOtherCueID restarts the cue load, so the id is passed on only when it differs, not
    // with every pose.
    if (CueLoader* l = loader.Get(); l && cueId != l->OtherCueID()) l->SetOtherCueID(cueId);
    m_cueOtherHasCharges = hasCharges;
}

void CueRelay::SendCueControl() {
    CueController* c = cue.Get();
    if (!c || !c->cuePivot || !c->cueRotation) return;
    // Each call closes part of the remaining gap: a frame of 0.02 s covers a fifth of it, and from
    // 0.1 s up the clamp makes the cue land on the target without overshooting.
    const float t = engine::Mathf::Clamp01(engine::Time::Get().deltaTime * 10.0f);
    // A linear blend of two unit quaternions comes out shorter than one, so it is normalized
    // before it serves as a rotation.
    c->cuePivot->SetLocalRotation(glm::normalize(glm::lerp(c->cuePivot->localRotation(), cuePivotLocalRotation, t)));
    c->cueRotation->SetLocalPosition(
        engine::VectorMath::Lerp(c->cueRotation->localPosition(), cueRotationLocalPosition, t));
    if (BallPivotController* marker = spinMarker.Get())
        marker->transform().SetLocalPosition(
            engine::VectorMath::Lerp(marker->transform().localPosition(), cueBallPivotLocalPosition, t));
}
