#pragma once

#include "match/BoosterController.h"

#include <string>
#include <vector>

namespace Korvane::Core {

// The ghost ball: the player picks one of the flashing candidates and every other object ball
// turns into a ghost (frozen, no collision) until the shot is judged. A second tap or a stroke
// while picking cancels it and gives the unit back.
class GhostController : public BoosterController {
public:
    float animationSpeed = 1.0f;
    float clickDelay = 1.0f;
    // The flash's alpha falls from 1 to this over a second; the ghosts keep it after the pick.
    float ghostAlpha = 0.0f;
    std::string targetMask = "TransparentBall";

    bool WaitingBall() const { return m_waitingBall; }
    const std::vector<BallController*>& UsedOnBalls() const { return m_usedOnBalls; }
    bool WasMovingOnUse() const { return m_wasMovingOnUse; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnShot() override;
    void OnTurnChanged(bool myTurn) override;
    void OnTurnContinue(bool myTurn) override;
    void OnShotEnd(const CueController::HitBallEvent& shot) override;
    void OnBallSelected(BallController* ball) override;
    void Use() override;
    void End() override;
    void RefreshUI() override;
    bool CanUse() const override;
    void OnShopBundle(const BundleShopData& data) override;
    void UseFromCombo() override { UseWithLock(); }

    void CancelBooster();
    void UseWithLock();
    void Ghost(const std::vector<BallController*>& balls, bool ghostEnable);
    void OnPotInvalid(BallController* ball);

private:
    float Alpha(float seconds) const;
    void Restore();
    engine::Routine IResetBallPhysics(engine::Ref<BallController> ball);

    bool m_waitingBall = false;
    int m_originalBallLayer = 0;
    std::vector<BallController*> m_usedOnBalls;
    double m_startFlash = -1.0;
    bool m_wasMovingOnUse = false;
    GameManager* m_followedReferee = nullptr;
};

} // namespace Korvane::Core
