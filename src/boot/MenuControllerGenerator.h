#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace Rackline::CustomMenu {
class MenuController;
}

// The boot scene's maker of the one persistent match-scene controller of the app run.
class MenuControllerGenerator : public engine::Behaviour {
public:
    static constexpr const char* LAYERS_ERROR =
        "Please add the layers \n Ball, Canvas, Wall, MainBall, Graund, GUI \nas shown in the image ";
    static constexpr const char* SCENES_ERROR = "Please add the scenes (GameStart, Game and Loader) in the File/Build "
                                                "Settings as shown in the image  Assets/Rackline/TagAndLayers.png";

    std::string controllerPrefab; // template of the controller object

    // Empty before start-up made the controller, and once it is destroyed.
    static Rackline::CustomMenu::MenuController* controller();
    static void SetController(Rackline::CustomMenu::MenuController* value);

    // Makes the controller once per app run, also when the boot scene loads again.
    void Setup();
    static bool CheckLayers();
    void SetPhysics() {}

private:
    static engine::Ref<Rackline::CustomMenu::MenuController> s_controller;
};
