/*
 * A pocket combines its open or closed state with a count of free gutter length. Start measures
 * the gutter along the nodes, pots take slots from its far end, and every pot, local or replayed,
 * goes through PotBall.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "table/AnimationSpline.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine
namespace engine::ui {
class Text;
}

class BallController;
class CueController;

// A pocket: notices balls falling in, gives each a slot in its gutter and hands the pot on.
class HoleController : public engine::Behaviour {
public:
    int holeId = 1;
    engine::GameObject* m_blockerObject = nullptr;
    engine::GameObject* m_forbiddenSprite = nullptr;
    // The gutter's path, in order; Awake hides their renderers and Start builds the spline from
    // them.
    std::vector<engine::Transform*> nodes;
    std::vector<HoleController*> neighbors;
    engine::ui::Text* pointLabel = nullptr;
    engine::GameObject* particle = nullptr;

    AnimationSpline BallSpline{engine::WrapMode::Clamp};
    // Free gutter length, kept between 0 and BaseSplineLength; one slot is a ball's diameter.
    float SplineLength = 0.0f;
    // Resting place of the last ball potted here: the free length before its own slot was taken.
    float SplinePosition = 0.0f;
    float BaseSplineLength = 0.0f;
    // The label's text with its "{0}" still in place, kept so that every update starts from it.
    std::string PointLabelStructure;
    engine::Vec3 Velocity{0.0f};
    engine::Ref<CueController> cueController;
    // Set by EnableForbidden; UpdatePointLabel then shows no number.
    bool Forbidden = false;
    engine::AudioSource* Audio = nullptr;

    int HoleId() const { return holeId; }
    bool IsBlocked() const;
    bool IsForbiddden() const;
    bool IsOpen() const { return !IsBlocked() && !IsForbiddden(); }

    void PotBall(BallController& ball);
    void EnableForbidden();
    void EnableBlocker();
    void OnPotValid(BallController& ball);
    void OnPotInvalid(BallController& ball);
    void DecreaseSplineLength();
    void IncreaseSplineLength();
    void UpdatePointLabel(int points);
    // A pot the peer saw, played here a little later unless the ball left by then.
    void SendOnTriggerEnter(int ballId, float audioVolume, float currentLungth, int holleId);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine PracticeReset(BallController* ball);
    engine::Routine ReplayPot(int ballId, float audioVolume, float currentLungth, int holleId);
    void PlaySound(float volume);
    float BallRadius() const;
};
