#pragma once

#include "engine/core/Behaviour.h"

// Lays the UI out again once its first frame has ended, so anchors that depend on content built in
// that frame are right before anything reads them.
class QuellanAnchor final : public engine::Behaviour {
public:
    void Start() override { StartRoutine(AfterFrame()); }

private:
    engine::Routine AfterFrame();
};
