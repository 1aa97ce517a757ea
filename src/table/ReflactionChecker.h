#pragma once

#include "engine/core/Behaviour.h"

// Hides a ball's reflection while the ball is inside this trigger.
class ReflactionChecker : public engine::Behaviour {
protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
