/*
 * Moves the game between scenes and tells the splash, the listeners and the menus about it. Either
 * LoadLevel stores the target and starts Load, which hands the change to SceneLoader and then
 * awaits UpdateLoader; that routine polls the active scene until the target or a deadline is
 * reached. The target lives in levelName and levelNumber, where a non-empty name wins, and
 * loadIsComplite tells other routines that a change has ended. Awake publishes the host the menus
 * use, and OnDestroy withdraws it.
 */
#include "boot/MenuController.h"

#include "boot/LoadingSplash.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "foundation/framework/SceneLoader.h"
#include "foundation/framework/SceneLoaderTransitionFade.h"
#include "foundation/uikit/Menu.h"

namespace Rackline::CustomMenu {

namespace {

// May be null, so callers test the result before reading it.
const engine::Scene* ActiveScene() {
    return engine::Engine::Current().scenes().GetActiveScene();
}

double Now() {
    return engine::Engine::Current().time().realtimeSinceStartup;
}

} // namespace

void MenuController::Host::SetGuiCamera(engine::Camera* camera) {
    m_owner.guiCamera = camera;
}

void MenuController::Awake() {
    if (auto* camera = loaderCamera.Get()) engine::Destroy(&camera->gameObject());
    MenuHost::SetCurrent(&m_host, this);
}

void MenuController::OnDestroy() {
    // Cleared only if it still points here, so destroying another controller leaves the registered
    // one in place. The host below follows the same rule.
    if (MenuControllerGenerator::controller() == this) MenuControllerGenerator::SetController(nullptr);
    if (MenuHost::Current() == &m_host) MenuHost::SetCurrent(nullptr, nullptr);
}

void MenuController::OnStart() {
    // Offline play goes straight to the scene in `game`; with the network on, only the server
    // object is made and no scene change starts here.
    if (!useNetwork) {
        LoadLevel(game);
        return;
    }
    engine::GameObject* server = engine::Templates::Get().Instantiate(masterServerGUIPrefab, &transform());
    masterServerGUI = server;
}

void MenuController::LoadLevel(const std::string& name) {
    engine::Log::Info("Load " + name);
    // The name must not be empty: Load takes an empty levelName to mean that levelNumber is the
    // target, and that is -1 here.
    levelName = name;
    levelNumber = -1;
    StartRoutine(Load());
}

void MenuController::LoadLevel(int number) {
    levelNumber = number;
    // A name left from an earlier change would win over the number in Load.
    levelName.clear();
    StartRoutine(Load());
}

engine::Routine MenuController::Load() {
    if (preloader) preloader->SetState(true);
    if (OnLoadLevel.HasListeners()) OnLoadLevel.Fire(this);
    loadIsComplite = false;
    if (auto* camera = guiCamera.Get()) camera->SetEnabled(false);
    if (preloader) preloader->UpdateLoader(0.0f);
    const auto* fade = &typeid(SceneLoaderTransitionFade);
    if (levelName.empty())
        SceneLoader::LoadScene(levelNumber, fade);
    else
        SceneLoader::LoadScene(levelName, fade);
    engine::Routine waitTarget = UpdateLoader();
    co_await waitTarget;
    co_await engine::EndOfFrame{};
    if (preloader) preloader->UpdateLoader(1.0f);
    // The splash gets its full progress one frame before loadIsComplite releases the waiting
    // routines.
    co_await engine::NextFrame{};
    loadIsComplite = true;
}

engine::Routine MenuController::UpdateLoader() {
    // The target is copied: a later LoadLevel changes the fields while this change still runs.
    const std::string name = levelName;
    const int number = levelNumber;
    // One deadline covers both waits below: if the loader scene takes 10 of the 30 seconds to
    // appear, 20 are left for the target.
    const double giveUpAt = Now() + kLoadTimeoutSeconds;
    // Wraps a scene test so that it also turns true at the deadline and never sees a null scene. A
    // finished wait therefore doesn't prove arrival, which is why the target is tested again
    // afterwards.
    auto reached = [giveUpAt](auto test) {
        return [giveUpAt, test] {
            const engine::Scene* active = ActiveScene();
            return (active && test(*active)) || Now() >= giveUpAt;
        };
    };
    // Waiting for the loader scene first matters when the target is the scene already active: the
    // second wait would otherwise be met at once by the old scene.
    auto onLoader = reached([](const engine::Scene& s) { return s.name() == SceneLoader::LOADERLEVEL; });
    co_await engine::WaitUntil{onLoader};
    auto onTarget = reached(
        [name, number](const engine::Scene& s) { return name.empty() ? s.buildIndex() == number : s.name() == name; });
    co_await engine::WaitUntil{onTarget};
    const engine::Scene* active = ActiveScene();
    const bool arrived = active && (name.empty() ? active->buildIndex() == number : active->name() == name);
    if (!arrived)
        engine::Log::Error("[MenuController] the scene change to '" + (name.empty() ? std::to_string(number) : name) +
                           "' did not arrive; going on from where the game is");
    // In the scene with build index 1 the GUI camera and the splash are left as Load set them.
    // Anywhere else, also after a timeout, both are restored so the player isn't stuck behind the
    // splash.
    if (!active || active->buildIndex() != 1) {
        if (auto* camera = guiCamera.Get()) camera->SetEnabled(true);
        if (preloader) preloader->SetState(false);
    }
}

engine::Routine MenuController::WaitAndActivateMasterServerGUI() {
    auto loaded = [this] { return loadIsComplite; };
    co_await engine::WaitUntil{loaded};
    // OnStart makes this object only with useNetwork on, so the reference can be empty.
    if (auto* server = masterServerGUI.Get()) server->SetActive(true);
}

void MenuController::OnGoBack() {
    if (auto* controller = MenuControllerGenerator::controller()) controller->LoadLevel("GameStart");
    StartRoutine(WaitAndActivateMasterServerGUI());
}

void MenuController::Pause(bool pause) {
    isPaused = pause;
    // Resuming sets the scale to 1, whatever it was before the pause.
    engine::Engine::Current().time().timeScale = pause ? 0.0f : 1.0f;
}

Menu* MenuController::CreatedMenu(const std::string& menuRes) {
    engine::GameObject* object = engine::Templates::Get().Instantiate(menuRes);
    Menu* menu = object ? object->GetComponent<Menu>() : nullptr;
    // Null when the template can't be made or carries no Menu, so callers must check.
    if (!menu) return nullptr;
    menu->guiCamera = guiCamera.Get();
    if (auto* camera = guiCamera.Get()) object->transform().SetParent(&camera->transform());
    return menu;
}

Menu* MenuController::CreatedMenuFromResources(const std::string& path) {
    return CreatedMenu(path);
}

} // namespace Rackline::CustomMenu
