/*
 * Declares the sub-step's scene-facing events, its small step commands and the tables that stand
 * for its animator's parameters. Handlers for the cue and the referee are thin filters: they
 * reduce each report to the event or flag a scene listener needs. The conditional step methods
 * take a bool so that a bool event such as onShotEnd can be connected to them directly. Raw
 * m_followed pointers record what was subscribed to and are cleared on disable.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "table/CueController.h"

#include <map>
#include <string>

namespace Rackline::CustomMenu {
class Menu;
}
namespace engine::ui {
class Button;
}
class GameManager;

namespace Korvane::Core {

class TutorialController;

// One sub-step of the tutorial (a hand, an arrow, a text): shown while its step is current, it
// relays the player's touches, the shots, the pots and the end of the match to events that the
// tutorial's scene connects to step changes.
class TutorialAction : public engine::Behaviour {
public:
    ::Rackline::CustomMenu::Menu* menu = nullptr;
    engine::Ref<CueController> cueController;
    // When false, the controller leaves this object's active state alone on step changes, but
    // still calls ChangeStep on it.
    bool disableOnOtherStep = true;
    engine::ui::Button* nextStepButton = nullptr;
    engine::ui::Button* prevStepButton = nullptr;
    // The key in animatorInts under which the current step number is stored.
    std::string stepName = "step";

    // Fired with the new step number after ChangeStep, when the controller enters a step that is
    // not yet completed.
    engine::Event<int> onReproduceAction;
    engine::Event<int, int> onChangeStep;
    engine::Event<engine::Vec3> onDrag;
    engine::Event<> onTouch, onRelease;
    engine::Event<> onGameWin, onGameExit;
    // Carries whether the cue's aimed ball is pointed at a hole, repeated on each late update.
    engine::Event<bool> willBeValidPot;
    engine::Event<> havePotAValidBall;
    engine::Event<> onShot;
    engine::Event<bool> onShotEnd;

    // The animator's parameters, as a plain table the sub-step's look reads.
    std::map<std::string, int> animatorInts;
    std::map<std::string, bool> animatorBools;
    std::string lastTrigger;

    bool DisableOnOtherStep() const { return disableOnOtherStep; }
    TutorialController* Controller() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void NextStep();
    void PrevStep();
    void NextClicked() { NextStep(); }
    void PrevClicked() { PrevStep(); }
    void NextStepIfTrue(bool value) {
        if (value) NextStep();
    }
    void NextStepIfFalse(bool value) {
        if (!value) NextStep();
    }
    void PrevStepIfTrue(bool value) {
        if (value) PrevStep();
    }
    void PrevStepIfFalse(bool value) {
        if (!value) PrevStep();
    }
    void Reproduce(int step) { onReproduceAction.Fire(step); }
    void ChangeStep(int oldStep, int newStep);
    void SetAnimationStep(int step) { animatorInts[stepName] = step; }
    // A name not seen before starts as false, so its first toggle makes it true.
    void ToggleAnimatorBool(const std::string& name) { animatorBools[name] = !animatorBools[name]; }
    void ToggleAnimatorBoolOn(const std::string& name) { animatorBools[name] = true; }
    void ToggleAnimatorBoolOff(const std::string& name) { animatorBools[name] = false; }
    // A new name starts at 0, so the first call here gives 1 and a first RemoveAnimatorInt gives
    // -1.
    void AddAnimatorInt(const std::string& name) { ++animatorInts[name]; }
    void RemoveAnimatorInt(const std::string& name) { --animatorInts[name]; }
    // Just the latest trigger is kept; a second one overwrites the first.
    void SetAnimatorTrigger(const std::string& name) { lastTrigger = name; }

    void Touch();
    void Release();
    void Drag(const engine::Vec3& position);
    void OnShot() { onShot.Fire(); }
    void OnEndShot(const CueController::HitBallEvent& shot) { onShotEnd.Fire(shot.isHitValid); }
    // A pot in a shot that was not valid is dropped silently, unlike the end of a shot, which is
    // reported with its validity.
    void OnPotBall(const CueController::PotBallEvent& pot) {
        if (pot.isHitValid) havePotAValidBall.Fire();
    }
    // A loss raises no event here.
    void OnGameEnd(bool isWinner) {
        if (isWinner) onGameWin.Fire();
    }
    void OnGameExit() { onGameExit.Fire(); }
    // The first-time-user landmarks, by the sub-step's name.
    void SendEvent();

private:
    bool MatchFinished() const;
    void Leave();

    // The nearest controller above this object, found in Awake; null when there is none.
    TutorialController* m_cache = nullptr;
    CueController* m_followedCue = nullptr;
    GameManager* m_followedReferee = nullptr;
    ::Rackline::CustomMenu::Menu* m_followedMenu = nullptr;
};

} // namespace Korvane::Core
