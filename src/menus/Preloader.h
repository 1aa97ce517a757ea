#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace Rackline::CustomMenu {
class MenuController;
}

// The loading screen of the persistent match-scene controller: whether a scene load is done.
class Preloader final : public engine::Behaviour {
public:
    bool isDone = false;
    engine::Ref<engine::GameObject> splash;
    Rackline::CustomMenu::MenuController* controller = nullptr;

    void SetState(bool loading) { isDone = !loading; }
    void UpdateLoader(float /*progress*/) {}

    void Start() override;
};
