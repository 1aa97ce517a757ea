/*
 * Boots the game to its menu and drives it as a player would, by finding widgets by name and
 * pressing them with scripted input. A test calls BootToMenu first, then looks up widgets with
 * Widget and Shown and hands them to Tap; ReopenMenu loads the menu scene afresh, so widget
 * pointers must be looked up again after it. Both menus keep static state that outlives a test,
 * and for that reason it is forgotten before and after each one.
 */
#pragma once

#include "boot/BootFixture.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuGUI2.h"

namespace menustest {

// The game booted to its menu, with taps on named widgets through the real pointer path.
class MenuFlow : public boottest::BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        Korvane::UI::MainMenu::ForgetForTests();
        MainMenuGUI2::ForgetForTests();
        // A fixed size keeps layout and tap positions the same on every machine.
        h.engine().Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(1280, 720));
    }
    void TearDown() override {
        // The base tears down first, so that objects going away cannot write to the menus' statics
        // after they are cleared.
        BootFixture::TearDown();
        Korvane::UI::MainMenu::ForgetForTests();
        MainMenuGUI2::ForgetForTests();
        engine::ui::Localization::Current().SetLanguage("en");
    }

    engine::ScriptedInput& script() { return engine::Input::Get().script(); }

    // Boots and waits out the older menu's opening fade, so starts are not refused as busy.
    void BootToMenu() {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(RunUntil(
            [] {
                // hasInstance comes first because the condition is also polled while the menu does
                // not exist yet.
                return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->canPerformUIAction() &&
                       MainMenuGUI2::instance()->state() == MenuStates::MainMenu;
            },
            10.0));
    }

    // The menu scene opened again through the controller, at rest.
    void ReopenMenu() {
        MenuControllerGenerator::controller()->LoadLevel(std::string(Consts::menuSceneName));
        // Gives the load time to begin, so that the wait below is less likely to be met by the
        // scene being left.
        h.StepFrames(2);
        ASSERT_TRUE(RunUntil([this] { return AtRestInTheMenu(); }, 20.0));
        ASSERT_TRUE(RunUntil(
            [] {
                return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->canPerformUIAction() &&
                       MainMenuGUI2::instance()->state() == MenuStates::MainMenu;
            },
            10.0));
        h.StepFrames(30);
    }

    // The first active object of that name under an active panel.
    engine::GameObject* Widget(const std::string& name, engine::GameObject* under = nullptr) {
        if (!under) return h.engine().Find(name);
        // Searches depth first: a child is tested, then its whole subtree, then its next sibling.
        // The panel itself is not tested, and no match gives null. A null panel never gets here,
        // as it searches the whole scene instead.
        std::function<engine::GameObject*(engine::Transform&)> find = [&](engine::Transform& t) -> engine::GameObject* {
            for (engine::Transform* c : t.children()) {
                if (c->gameObject().name() == name && c->gameObject().activeInHierarchy()) return &c->gameObject();
                if (auto* f = find(*c)) return f;
            }
            return nullptr;
        };
        return find(under->transform());
    }

    void Tap(engine::GameObject* widget) {
        ASSERT_NE(widget, nullptr);
        auto& rt = engine::ui::RectTransform::Of(*widget);
        // Canvas units become screen pixels: a centre of (400, 300) at a scale of 2 is pressed at
        // (800, 600).
        const engine::Vec2 at = rt.CanvasCenter() * rt.canvas()->scaleFactor();
        // Press and release fall in different frames, so the UI sees a complete click.
        script().Press(at).NextFrame().Release().NextFrame();
        while (!script().empty())
            h.StepFrames(1);
        // One more frame lets the click's effects settle before the caller looks.
        h.StepFrames(1);
    }

    Korvane::UI::MainMenu* Menu() { return h.engine().FindObjectOfType<Korvane::UI::MainMenu>(); }
    engine::GameObject* Shown() {
        auto* menu = Menu();
        return menu ? menu->CurrentScreen.Get() : nullptr;
    }
};

} // namespace menustest
