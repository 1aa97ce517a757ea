#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/physics/SubstepContactListener.h"
#include "table/BallType.h"
#include "table/BallsInPlaySource.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class ParticleSystem;
class Renderer;
class Rigidbody;
class SphereCollider;
class Transform;
struct Collision;
} // namespace engine

class AnimationSpline;
class CueController;
class HoleController;

// A ball of the table: its rigid body plus the game's corrections on top of the physics.
class BallController : public engine::Behaviour, public BallReflection, private engine::SubstepContactListener {
public:
    static constexpr const char* DefaultCollisionAudio = "Ball";
    static constexpr float MAX_ANGULAR_VELOCITY = 250.0f;
    static constexpr float GUTTER_SPEED = 15.0f;
    // The peer plays a relayed shot this many key frames behind the sender.
    static constexpr int REPLAY_KEY_FRAME_LAG = 24;
    static constexpr float MAX_VISUAL_LERP_SPEED = 42.0f;

    // One received key frame.
    struct State {
        engine::Vec3 pos{0.0f};
        engine::Vec3 vel{0.0f};
        engine::Vec3 angVel{0.0f};
    };

    // Set on the template.
    int id = 0;
    bool overrideBallType = false;
    BallType ballType = BallType::White;
    engine::SphereCollider* sphereCollider = nullptr;
    engine::Transform* ballRenderObjetc = nullptr;
    engine::Transform* ballReflaction = nullptr;
    engine::Transform* ballProjection = nullptr;
    engine::Transform* m_fixedAngle = nullptr;
    std::vector<engine::Renderer*> alphaAffected;
    engine::ParticleSystem* clickParticle = nullptr;
    engine::AudioSource* clickAudio = nullptr;

    // State other parts read and write.
    engine::Ref<CueController> cueController;
    engine::Color BallColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool UseLerpOnBody = false;
    bool BallIsSelected = false;
    bool BallIsOut = false;
    bool InMove = false;
    float Step = 0.0f;
    float Speed = 0.0f;
    const AnimationSpline* HoleSpline = nullptr;
    engine::Ref<HoleController> holeController;
    float HoleSplineLength = 0.0f;
    bool InForceMove = false;
    float VelocityNormalized = 0.0f;
    engine::Vec3 CheckVelocity{0.0f};
    engine::Vec3 CheckAngularVelocity{0.0f};
    engine::Vec3 LastBodyPos{0.0f};
    bool FirstHitIsChecked = false;
    bool IsFirstHit = false;
    bool HaveCollision = false;
    engine::RoutineHandle BreakCoroutine;
    engine::AudioSource* Audio = nullptr;

    bool IsMain() const { return ballType == BallType::White; }
    bool IsBlack() const { return ballType == BallType::Black; }
    int ID() const { return id; }
    engine::Rigidbody* rigidbody() const { return m_body; }
    // The ball's kind from its number, unless the template overrides it.
    static BallType TypeOfNumber(int number);
    // The game's rest test, stricter than the physics engine's sleep.
    bool IsSleeping() const;

    // Gives the ball its number and, unless the template overrides it, the kind that goes with it.
    void Configure(int number);
    void OnStart();
    void ShotBall(engine::Vec3 velocity);
    void ResetPosition(engine::Vec3 position, bool forceResset);
    void OnSetHoleSpline(float lenght, int holeId);
    void OnBallIsOut(float length);
    void OnCheckHolle();
    void ForceSetPosition(const engine::Vec3& position);
    // The sound registered for the layer that was hit, else the ball's own.
    void OnPlayBallAudio(float audioVolume, std::string_view layer);
    void SetAlpha(float alpha);
    void ClickFeedback(bool playAudio = true);

    // The key-frame relay of a shot to and from the peer.
    void SetKeyFrameData();
    void ForceSetMove(const engine::Vec3& position, const engine::Vec3& velocity, const engine::Vec3& angularVelocity,
                      int keyFrame);
    void SetBallSleeping(const engine::Vec3& position);
    void ClearFrameData() { keyFrameData.clear(); }
    void CancelInvokeSetBallCollisionData() {}
    bool ReplayRunning() const { return frameDataRoutineRunning; }
    size_t StoredKeyFrames() const { return keyFrameData.size(); }
    float VisualLerpSpeed() const { return visualLerpSpeed; }

    // Called by the cue controller at every stroke, while the balls still rest.
    void OnStrokeStarted();

    // What the reflection volumes see of the ball.
    bool IsOut() const override { return BallIsOut; }
    bool HasReflection() const override { return ballReflaction != nullptr; }
    void SetReflectionVisible(bool visible) override;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    void CheckCurrentHitBall(float velocityMagnitude, float ballShotSpeed, BallController& predicted, uint64_t substep);
    void OnSubstepContact(engine::Rigidbody& self, const engine::SubstepContact& contact) override;
    bool TouchCounts(const engine::GameObject& other) const;
    // Resting against a cushion, an obstacle or another ball.
    bool Frozen() const;
    void CheckInBall();
    engine::Routine StartMove();
    engine::Routine IBreak();
    // Slow, and not sliding on a spin that has yet to take hold.
    bool BrakeApplies() const;
    engine::Routine WaitAndUncheck();
    bool TouchCounts(const engine::Collision& collision) const;
    // A match state holder, the player's turn, and a remote peer.
    bool Relaying() const;
    engine::Routine ReplayKeyFrames();
    engine::Routine SleepAfterStep();

    bool frameDataRoutineRunning = false;
    bool keyFrameDataFinsh = false;
    std::map<int, State> keyFrameData;
    float visualLerpSpeed = MAX_VISUAL_LERP_SPEED;

    engine::Rigidbody* m_body = nullptr;
    bool m_onStartCalled = false;
    float m_savedDrag = 0.0f;
    float m_savedAngularDrag = 0.0f;
    // The first-contact correction is undone when the corrected ball meets anything else in the
    // same substep: it had already passed the energy on.
    bool m_touchedOtherSinceStroke = false;
    bool m_frozenAtStroke = false;
    bool m_ballContactSinceShot = false;
    uint64_t m_correctedAtSubstep = 0;
    engine::Vec3 m_physicsVelocity{0.0f};
    engine::Vec3 m_physicsAngularVelocity{0.0f};
};
