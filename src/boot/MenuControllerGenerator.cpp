/*
 * Makes the match-scene controller from its template, registers it, and starts it once the
 * project's layers and scenes check out. Setup returns early while a registered controller is
 * alive, which keeps a reloaded boot scene from making a second one.
 */
#include "boot/MenuControllerGenerator.h"

#include "boot/MenuController.h"
#include "boot/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/storage/PreferenceStore.h"

engine::Ref<Rackline::CustomMenu::MenuController> MenuControllerGenerator::s_controller;

Rackline::CustomMenu::MenuController* MenuControllerGenerator::controller() {
    return s_controller.Get();
}

void MenuControllerGenerator::SetController(Rackline::CustomMenu::MenuController* value) {
    s_controller = value;
}

bool MenuControllerGenerator::CheckLayers() {
    const auto& layers = engine::Engine::Current().layers();
    // Index 0 counts as missing too, so each of these layers needs a positive index.
    for (const char* name : {"Ball", "Canvas", "Wall", "MainBall", "Graund", "GUI"})
        if (layers.NameToLayer(name) <= 0) return false;
    return true;
}

void MenuControllerGenerator::Setup() {
    using Rackline::CustomMenu::MenuController;
    if (controller()) return;
    // Checked first but acted on only after the controller is registered: with a layer missing,
    // the controller exists and keeps its layerHelp object, but OnStart isn't called.
    const bool layersOk = CheckLayers();
    engine::GameObject* object = engine::Templates::Get().Instantiate(controllerPrefab);
    MenuController* made = object ? object->GetComponent<MenuController>() : nullptr;
    if (!made) {
        engine::Log::Error("[MenuControllerGenerator] the controller template '" + controllerPrefab +
                           "' makes no controller");
        return;
    }
    SetController(made);
    object->SetName("Controller");
    made->isPaused = false;
    engine::DontDestroyOnLoad(object);

    auto& prefs = engine::PreferenceStore::Current();
    // A missing key reads as 0, so the first run takes this branch and stores 1; later runs find
    // the 1 and clear the flag.
    if (prefs.GetInt(PrefKeys::ISFIRSTTIMESTARTED, 0) != 1) {
        prefs.SetInt(PrefKeys::ISFIRSTTIMESTARTED, 1);
        made->IsFirstTimeStarted = true;
    } else {
        made->IsFirstTimeStarted = false;
    }

    if (!layersOk) {
        engine::Log::Error(LAYERS_ERROR);
        return;
    }
    if (auto* help = made->layerHelp.Get()) engine::Destroy(help);
    // A desktop player has no touch screen, so the screen-sleep setting stays the platform's.
    made->isTouchScreen = false;
    // With fewer than three scenes the controller stays registered but idle.
    if (engine::Engine::Current().scenes().registeredCount() >= 3)
        made->OnStart();
    else
        engine::Log::Error(SCENES_ERROR);
}
