#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/uikit/MenuHost.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace Rackline::CustomMenu {

class LoadingSplash;
class Menu;

// The persistent match-scene controller: the match flags the menus set and the table reads, the
// two cue gates, and the scene changes through the scene loader.
class MenuController : public engine::Behaviour {
public:
    using LoadLevelHandler = engine::Event<MenuController*>;

    // A scene change that has not reached its target after this long is given up (no wait blocks).
    static constexpr double kLoadTimeoutSeconds = 30.0;

    bool useNetwork = true;
    bool playWithAI = false;
    int AISkill = 1;
    LoadLevelHandler OnLoadLevel;
    engine::Ref<engine::GameObject> masterServerGUI;
    std::string masterServerGUIPrefab; // template of the online-transport object
    LoadingSplash* preloader = nullptr;
    std::string game = "Game";
    engine::Ref<engine::Camera> loaderCamera;
    engine::Ref<engine::Camera> guiCamera;
    bool IsFirstTimeStarted = false;
    bool isPaused = false;
    std::string levelName;
    int levelNumber = -1;
    bool tutorial = false;
    bool loadIsComplite = false;
    std::string aiAvatar; // the sprite of the computer opponent
    bool isTouchScreen = false;
    engine::Ref<engine::GameObject> layerHelp;

    // What the controller reads of panels and matches that live further up the build; start-up binds
    // them. Unbound, no panel is on screen and no match is held.
    inline static std::function<bool()> panelOnScreen;
    inline static std::function<int()> heldMatchTable;

    void Awake() override;
    void OnDestroy() override;

    void OnStart();
    void LoadLevel(const std::string& name);
    void LoadLevel(int number);
    engine::Routine Load();
    engine::Routine UpdateLoader();
    engine::Routine WaitAndActivateMasterServerGUI();
    void OnGoBack();
    void Pause(bool pause);
    Menu* CreatedMenu(const std::string& menuRes);
    Menu* CreatedMenuFromResources(const std::string& path);

    int table() const { return heldMatchTable ? heldMatchTable() : 0; }
    float tableStatusMultiplier() const { return 1.0f; }

    // Closed while an in-match panel is on screen, whatever was set.
    bool canControlCue() const { return m_canControlCue && !(panelOnScreen && panelOnScreen()); }
    void SetCanControlCue(bool value) { m_canControlCue = value; }
    bool canRotateCue() const { return m_canRotateCue && !(panelOnScreen && panelOnScreen()); }
    void SetCanRotateCue(bool value) { m_canRotateCue = value; }

private:
    // What the touch menu below reaches of this controller; its field names are the controller's own.
    class Host final : public MenuHost {
    public:
        explicit Host(MenuController& owner) : m_owner(owner) {}
        bool isPaused() const override { return m_owner.isPaused; }
        void SetCanRotateCue(bool value) override { m_owner.SetCanRotateCue(value); }
        bool IsFirstTimeStarted() const override { return m_owner.IsFirstTimeStarted; }
        void SetGuiCamera(engine::Camera* camera) override;

    private:
        MenuController& m_owner;
    };

    bool m_canRotateCue = true;
    bool m_canControlCue = true;
    Host m_host{*this};
};

} // namespace Rackline::CustomMenu
