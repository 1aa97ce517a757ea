#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "match/GameManager.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/LogicAI.h"
#include "table/TargetsAI.h"

namespace matchtest {

// Plays the player's side with the computer opponent's own search, seen from the player's group:
// the search picks for the side whose group is not the referee's, so the driver swaps the two
// views around it.
class SearchPlayer {
public:
    SearchPlayer(engine::Engine& engine, CueController& cue, GameManager& referee, int seed)
        : m_cue(cue), m_referee(referee), m_random(seed) {
        m_search = engine::GameObject::Create("PlayerSearch")->AddComponent<LogicAI>();
        m_search->random = &m_random;
        m_search->targetsAI = engine.FindObjectOfType<TargetsAI>(true);
    }

    // One step of the player's turn, once a frame while the table rests; true once a stroke went
    // off. The search, the cue-ball placement and the aim each get their frame before the stroke.
    bool Step() {
        CueController& cue = m_cue;
        if (m_aimed) {
            m_aimed = false;
            cue.cueForceValue = m_power;
            cue.CalculateShot(true);
            cue.ReleaseStroke(m_power);
            return cue.shotingInProgress || cue.EndOfShotRunning();
        }
        if (!m_placed) {
            Search(cue);
            if (cue.fsm && cue.fsm->moveInTable() && m_search->targetBallController &&
                m_search->cueBallStartPosition != cue.whiteBall->transform().position()) {
                cue.startBallControllers.at(0)->ResetPosition(m_search->cueBallStartPosition, true);
                m_placed = true;
                return false;
            }
        } else {
            m_placed = false;
            Search(cue);
        }
        engine::Vec3 aim = m_search->targetPoint;
        if (!m_search->haveBallTarget && !m_search->haveWallTarget) {
            auto balls = cue.PlayerBalls();
            if (balls.empty()) balls = cue.EnemyBalls();
            if (balls.empty()) return false;
            aim = balls[static_cast<size_t>(m_random.Range(0, static_cast<int>(balls.size())))]->transform().position();
        }
        cue.LookAt(aim);
        m_power = m_search->ShotPower(cue);
        m_aimed = true;
        return false;
    }

private:
    void Search(CueController& cue) {
        const BallType group = m_referee.ballType;
        const bool black = m_referee.OtherRemainedBlackBall;
        m_referee.ballType = Opposite(group);
        m_referee.OtherRemainedBlackBall = m_referee.RemainedBlackBall;
        m_search->SearchShot(cue);
        m_referee.ballType = group;
        m_referee.OtherRemainedBlackBall = black;
    }

    CueController& m_cue;
    GameManager& m_referee;
    engine::Random m_random;
    LogicAI* m_search = nullptr;
    bool m_placed = false;
    bool m_aimed = false;
    float m_power = 0.0f;
};

} // namespace matchtest
