#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
class Random;
}

class BallController;
class CueController;
class HoleController;
class TargetsAI;

// The computer opponent: on its turn it waits for the table to rest, searches a shot over every
// pocket aim point and every ball it may play, misses by its skill, then turns, pulls back and
// strikes through the same cue operations as the player.
class LogicAI : public engine::Behaviour {
public:
    static constexpr float TABLE_DISTANCE = 35.0f;

    // The ball radius of the table and the sizes the search derives from it.
    class SphereRadius {
    public:
        SphereRadius() = default;
        explicit SphereRadius(float radius) : m_radius(radius) {}
        float radius() const { return m_radius; }
        operator float() const { return m_radius; }
        float diameter() const { return 2.0f * m_radius; }
        float skinLessRadius() const;
        float skinLessDiameter() const;
        float GetMultipliedSkinlessRadius(float multiplier) const;
        float GetMultipliedSkinlessDiameter(float multiplier) const;

    private:
        float m_radius = 0.35f;
    };

    // The table scene owns it: a scene change leaves this empty.
    engine::Ref<TargetsAI> targetsAI;
    engine::Vec3 targetPoint{0.0f};
    engine::Ref<BallController> targetBallController;
    engine::Vec3 cueBallStartPosition{0.0f};
    float holleDistance = 0.0f;
    float ballDistance = 0.0f;
    float allDistance = TABLE_DISTANCE;
    float realHitAngle = 0.1f;
    SphereRadius sphereCastRadius;
    bool haveBallTarget = false;
    bool haveWallTarget = false;
    engine::Quat cueRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool shotIsStarted = false;
    engine::RoutineHandle CalculatingShotCoroutine;
    // Set from the match definition: a bot hesitates, turns its cue slowly and pulls back at its own pace.
    bool aiBot = false;
    // The source of the aim error, the waits and the power change; the shared one when unset.
    engine::Random* random = nullptr;

    // The opponent of the running match against the computer, or null; the match publishes it.
    static LogicAI* logicAI();
    static void SetLogicAI(LogicAI* ai);

    // Miss factor of a skill from 1 (weakest) to 3: 0.28, 0.14, 0.
    static float MissFactor(int skill);
    static int Skill();

    void ShotCue(CueController* cueController);
    void Update() override;

    // The shot search on the table as it stands; fills the shot fields above.
    void SearchShot(CueController& cue);
    // The power the stroke gets for the chosen shot, with the skill's random change.
    float ShotPower(const CueController& cue);

    // The ghost-ball point of the first pocket the ball has a free line to, plus a random miss;
    // negative infinities without a ball, positive infinities when no pocket is free.
    static engine::Vec3 FindShotPoint(CueController& cueController, BallController* ballController,
                                      const std::vector<HoleController*>& holes, float missPercentage);

    static constexpr float NEG_INF = -std::numeric_limits<float>::infinity();
    static constexpr float POS_INF = std::numeric_limits<float>::infinity();

private:
    struct Masks {
        uint32_t walls = 0, balls = 0, obstacles = 0, cueBall = 0, holes = 0;
    };
    static Masks MasksOf(const CueController& cue);

    engine::Routine WaitAndShotCue(CueController* cueController);
    engine::Routine PlaceCueBall(CueController* cueController, bool isBreak);
    engine::Routine StretchCue(CueController* cueController);
    engine::Routine RotateCue(CueController* cueController);
    void SetShot(CueController& cue, BallController& ball, const engine::Vec3& holeTarget,
                 const engine::Vec3& shotTargetPoint, float distance, float angle);
    void CheckSetCueBallPivot(CueController& cue, const engine::Vec2& localPosition);
    void CheckCueBallHit(CueController& cue, const engine::Vec2& localPosition);
    bool CheckAllWalls(CueController& cue, const engine::Vec3& c, const engine::Vec3& g, BallController& ball,
                       const engine::Vec3& t, float& hitAngle);
    bool CheckWall(int axis, CueController& cue, const engine::Vec3& c, const engine::Vec3& g, BallController& ball,
                   const engine::Vec3& t, float& hitAngle);
    bool IsCandidate(const CueController& cue, const BallController& ball) const;
    bool CueBallInHand(const CueController& cue) const;
    engine::Random& Rng() const;
    void PointAtBreak(CueController& cue);

    engine::Vec3 m_aimError{0.0f};
    uint32_t m_axisChecked = 0;
    bool m_axisHasCushion[4] = {};
    engine::RaycastHit m_axisCushion[4];
    engine::Ref<CueController> m_cue;
};
