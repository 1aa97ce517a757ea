#pragma once

#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Camera;
}

namespace Rackline::CustomMenu {

// What the touch menu and its widgets need from the match-scene controller, which lives further up
// the build chain: the controller registers itself here while it exists.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    virtual bool isPaused() const = 0;
    virtual void SetCanRotateCue(bool value) = 0;
    virtual bool IsFirstTimeStarted() const = 0;
    virtual void SetGuiCamera(engine::Camera* camera) = 0;

    // The registered controller, or null (none yet, or its object is gone).
    static MenuHost* Current();
    // `lifetime` is the controller's own engine object: the host reads as gone once it dies.
    static void SetCurrent(MenuHost* host, const engine::Object* lifetime);
};

} // namespace Rackline::CustomMenu
