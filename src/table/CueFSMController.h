/*
 * Holds three state flags whose setters each raise one and clear the other two, so at most one is
 * up; all start down, and Update then steps no state until a setter has run.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CueController;

// The cue's three exclusive states, stepped once a frame.
class CueFSMController : public engine::Behaviour {
public:
    engine::Ref<CueController> cueController;

    bool moveInTable() const { return m_moveInTable; }
    bool moveBall() const { return m_moveBall; }
    bool inMove() const { return m_inMove; }
    void setMoveInTable();
    void setMoveBall();
    void setInMove();

    void Awake() override;
    void Update() override;

private:
    void MoveInTable(CueController& cue);

    bool m_moveInTable = false;
    bool m_moveBall = false;
    bool m_inMove = false;
};
