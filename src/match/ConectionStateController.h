#pragma once

#include "foundation/framework/Singleton.h"

class CueController;

// The online match's connection-state singleton: only an online match scene keeps it.
class ConectionStateController final : public Plimber::Singleton<ConectionStateController> {
public:
    CueController* m_cue = nullptr;

    void Awake() override;
};
