/*
 * Steps the cue once a frame according to which of three flags is up. While the table state is
 * active, MoveInTable draws the guide and watches for the balls to change between rest and motion,
 * and that change switches to the in-move state. Nothing here leaves the in-move state, so another
 * caller has to use a setter to do it.
 */
#include "table/CueFSMController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "table/CueController.h"
#include "table/InMatchInterface.h"
#include "table/MatchStateHolder.h"

// In a match the match start enables the cue state; until then the frames must not step it.
void CueFSMController::Awake() {
    if (MatchStateHolder::serverController()) SetEnabled(false);
}

void CueFSMController::setMoveInTable() {
    m_moveInTable = true;
    m_moveBall = m_inMove = false;
}

void CueFSMController::setMoveBall() {
    m_moveBall = true;
    m_moveInTable = m_inMove = false;
}

void CueFSMController::setInMove() {
    m_inMove = true;
    m_moveInTable = m_moveBall = false;
}

void CueFSMController::Update() {
    auto* menu = MenuControllerGenerator::controller();
    CueController* cue = cueController.Get();
    if (!menu || !cue) return;
    if (menu->playWithAI) cue->networkAllIsSleeping = true;
    const InMatchInterface* ui = InMatchInterface::Instance();
    if (m_moveInTable && !(ui && ui->uiInScreen()))
        MoveInTable(*cue);
    else if (m_moveBall) {
        // Holding the cue ball comes with the ball-in-hand input.
    } else if (m_inMove)
        cue->InMove();
    // Checked after the state's step, so a change that step makes to allIsSleeping counts in the
    // same frame.
    if (cue->allIsSleeping) cue->OnControlCue();
}

void CueFSMController::MoveInTable(CueController& cue) {
    // If canDrawLinesAndSphere was cleared, the guide skips one frame, because the flag is raised
    // only after the drawing test.
    if (cue.allIsSleeping == cue.oldAllIsSleeping) {
        if (cue.allIsSleeping && cue.canDrawLinesAndSphere && !cue.shotingInProgress) cue.DrawLinesAndSphere();
        cue.canDrawLinesAndSphere = true;
        return;
    }
    cue.oldAllIsSleeping = cue.allIsSleeping;
    setInMove();
}
