/*
 * Runs the match panel: it fills in the level text, switches on the objects of the current rule
 * and slides the power control in and out. OnEnable hooks the referee's turn change and the player
 * bar's OnStartCalc; both lead to the Show and Hide methods. PowerVisible makes repeated calls
 * harmless, and PowerTo with PowerControlSliding lets a new slide take over from one still under
 * way.
 */
#include "ingame_ui/InGameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ingame_ui/ProfileUI.h"
#include "match/GameManager.h"
#include "match/ServerController.h"

namespace Korvane::UI::InGame {

void InGameUI::ByRule::Apply() const {
    for (engine::GameObject* object : dovras)
        if (object) object->SetActive(true);
}

// A rule without an entry changes nothing. Apply only switches objects on, so whatever belongs to
// other rules has to start inactive.
void InGameUI::EnableByRule::Apply(GameRule rule) const {
    if (auto it = entries.find(rule); it != entries.end()) it->second.Apply();
}

void InGameUI::Start() {
    const ServerController* holder = ServerController::instance();
    if (!holder) return;
    // Club tables and the tutorial are no career level: no "Lv. -1" or "Lv. 0".
    if (levelCount)
        levelCount->SetText(holder->careerLevel >= 1 ? "Lv. " + std::to_string(holder->careerLevel) : std::string());
    // Sets the flag without moving the control: if it starts true, a first ShowPowerControl
    // returns at once; if false, a first HidePowerControl does.
    PowerVisible = holder->IsMyQueue;
    if (GameManager* referee = gameManager.Get()) enableByRule.Apply(referee->GetGameRule());
}

void InGameUI::OnEnable() {
    if (menu) menu->SetActive(false);
    if (ballPivotControl) ballPivotControl->SetActive(false);
    if (GameManager* referee = gameManager.Get())
        referee->onTurnChange.Add([this](bool player) { OnTurnChange(player); }, this);
    if (playerUI) playerUI->OnStartCalc.Add([this] { HidePowerControl(); }, this);
}

void InGameUI::OnDisable() {
    // The handlers capture a raw this, so they are removed by owner here; otherwise enabling the
    // panel again would add them twice.
    if (GameManager* referee = gameManager.Get()) referee->onTurnChange.RemoveOwner(this);
    if (playerUI) playerUI->OnStartCalc.RemoveOwner(this);
}

void InGameUI::UpdateSubText(const std::string& text) {
    if (subText) subText->SetText(text);
}

void InGameUI::OnTurnChange(bool isPlayerTurn) {
    if (isPlayerTurn)
        ShowPowerControl();
    else
        HidePowerControl();
}

void InGameUI::ShowPowerControl() {
    if (PowerVisible) return;
    SlidePowerControl(-hideDirection);
    PowerVisible = true;
}

void InGameUI::HidePowerControl() {
    if (!PowerVisible) return;
    SlidePowerControl(hideDirection);
    PowerVisible = false;
}

void InGameUI::SlidePowerControl(engine::Vec2 direction) {
    if (!powerControl && findPowerControl) powerControl = findPowerControl();
    if (!powerControl) return;
    auto* rect = powerControl->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // UI objects are placed by their anchored position, so the slide moves that.
    if (PowerControlSliding.IsRunning()) {
        StopRoutine(PowerControlSliding);
        PowerControlSliding = {};
        // Slides are relative, so an interrupted one is first finished. Hiding from 0 to 200 and
        // cut off at 80, the control jumps to 200 and returns to 0; starting from 80 it would end
        // at -120.
        rect->anchoredPosition = engine::Vec2(PowerTo.x, PowerTo.y);
    }
    const engine::Vec3 scale = powerControl->transform().localScale();
    const engine::Vec2 offset(rect->size().x * scale.x * direction.x, rect->size().y * scale.y * direction.y);
    const engine::Vec2 from = rect->anchoredPosition;
    PowerControlSliding = StartRoutine(SlideRoutine(powerControl, from, from + offset));
}

engine::Routine InGameUI::SlideRoutine(engine::GameObject* control, engine::Vec2 from, engine::Vec2 to) {
    // The object may be destroyed while the routine waits, so this Ref is tested before each use
    // of rect, a plain reference.
    engine::Ref<engine::GameObject> object(control);
    auto& rect = engine::ui::RectTransform::Of(*control);
    PowerTo = engine::Vec3(to.x, to.y, 0.0f);
    float elapsed = 0.0f;
    while (object && elapsed < powerControlSlideDuration) {
        rect.anchoredPosition = from + (to - from) * (elapsed / powerControlSlideDuration);
        elapsed += engine::Time::Get().deltaTime;
        co_await engine::EndOfFrame{};
    }
    // The last pass of the loop stops short of the target, so the exact end is written here.
    if (object) rect.anchoredPosition = to;
    PowerControlSliding = {};
}

void InGameUI::ToggleMenu() {
    if (menu) menu->SetActive(!menu->activeInHierarchy());
}

void InGameUI::ToggleBallPivotControl() {
    if (ballPivotControl) ballPivotControl->SetActive(!ballPivotControl->activeInHierarchy());
}

} // namespace Korvane::UI::InGame
