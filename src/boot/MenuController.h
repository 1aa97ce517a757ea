#pragma once

#include "engine/core/Behaviour.h"

namespace Rackline::CustomMenu {

// The persistent match-scene controller: the match flags the table reads and the two cue gates.
class MenuController : public engine::Behaviour {
public:
    bool useNetwork = true;
    bool playWithAI = false;
    int AISkill = 1;
    bool tutorial = false;
    bool isTouchScreen = false;
    bool isPaused = false;

    bool canControlCue() const { return m_canControlCue; }
    void SetCanControlCue(bool value) { m_canControlCue = value; }
    bool canRotateCue() const { return m_canRotateCue; }
    void SetCanRotateCue(bool value) { m_canRotateCue = value; }

    void OnDestroy() override;

private:
    bool m_canRotateCue = true;
    bool m_canControlCue = true;
};

} // namespace Rackline::CustomMenu
