#pragma once

#include "engine/core/Behaviour.h"

// A timed effect: it starts with its object and finishes `m_duration` seconds of game time later.
class AbsFxInstance : public engine::Behaviour {
public:
    float m_duration = 1.0f;

    virtual void OnStart() = 0;
    virtual void OnFinish() = 0;

    void Start() override;
};

// An effect that removes its object when it finishes.
class SimpleFx : public AbsFxInstance {
public:
    void OnStart() override {}
    void OnFinish() override;
};
