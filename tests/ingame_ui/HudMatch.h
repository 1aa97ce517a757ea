#pragma once

#include "../match/MatchController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/uikit/BackManager.h"
#include "ingame_ui/InGameGuiController.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/ProfileUI.h"
#include "match/GameManager.h"
#include "match/InGameGui.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"
#include "match/ServerMessenger.h"
#include "scenes/SceneRegistry.h"
#include "support/Harness.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/LogicAI.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hudtest {

// What a start-up leaves for a match against the computer, then the real Game scene with its HUD.
class HudMatch {
public:
    explicit HudMatch(const std::function<void(ServerController&)>& setUp = {}, bool computer = true)
        : m_own(std::make_unique<testsupport::Harness>()), h(*m_own) {
        Build(setUp, computer);
    }
    // On a harness a fixture already made (a profile's, say).
    HudMatch(testsupport::Harness& harness, const std::function<void(ServerController&)>& setUp, bool computer = true)
        : h(harness) {
        Build(setUp, computer);
    }
    void Build(const std::function<void(ServerController&)>& setUp, bool computer) {
        const matchtest::MatchController made = matchtest::MakeMatchController(computer);
        menu = made.menu;
        holder = made.holder;
        this->computer = made.computer;
        holder->hasDetails = true;
        holder->otherName = "Computer";
        if (setUp) setUp(*holder);
        h.StepFrames(1, 0.02);
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Game");
        h.StepFrames(3, 0.02);
        cue = h.engine().FindObjectOfType<CueController>(true);
        referee = h.engine().FindObjectOfType<GameManager>(true);
        gui = InGameGuiController::instance();
    }
    ~HudMatch() {
        engine::Time::Get().timeScale = 1.0f;
        InGameGui::SetCurrent(nullptr);
        LogicAI::SetLogicAI(nullptr);
    }

    BallController& ball(int id) const { return *cue->startBallControllers.at(static_cast<size_t>(id)); }
    // The player may shoot: the table rests and the clock runs with time to spare.
    bool PlayerMayShoot() const {
        if (!holder->IsMyQueue || holder->menuButtonsIsActive || !cue->enabled() || !cue->allIsSleeping ||
            cue->EndOfShotRunning() || referee->GamePaused)
            return false;
        // Solo has no shot clock.
        return holder->gameRule() == GameRule::Solo || (referee->CalculateShotTime && referee->ShotCurrentTime > 1.5f);
    }
    // Only the cue ball and the listed balls stay on the table, at the given spots.
    void Lay(const engine::Vec3& cueBall, const std::vector<std::pair<int, engine::Vec3>>& balls) {
        for (int n = 1; n < 16; ++n) {
            bool kept = false;
            for (const auto& entry : balls)
                kept |= entry.first == n;
            if (kept) continue;
            BallController& b = ball(n);
            b.gameObject().SetActive(false);
            std::erase(cue->BallsInPlay, &b);
        }
        ball(0).ResetPosition(cueBall, true);
        for (const auto& [id, at] : balls)
            ball(id).ResetPosition(at, true);
        h.StepFrames(2, 0.02);
    }
    // As if the balls had gone down earlier in the match.
    void MarkPotted(const std::vector<int>& ids) {
        for (int id : ids) {
            BallController& b = ball(id);
            b.gameObject().SetActive(false);
            std::erase(cue->BallsInPlay, &b);
            cue->PottedBalls.push_back(&b);
        }
        cue->PottedCountAtShot = static_cast<int>(cue->PottedBalls.size());
    }
    // The player's answer to a popup: its negative button, as the back key gives it.
    bool AnswerPopup() {
        if (!Korvane::UI::Popup::PopupSystem::IsVisible()) return false;
        if (auto* back = Korvane::Core::BackManager::Instance()) back->Back();
        return true;
    }
    // Strikes at a ball of the player's (or any) group, from wherever the cue ball is.
    void Strike(float power) {
        auto balls = cue->PlayerBalls();
        if (balls.empty()) balls = cue->EnemyBalls();
        if (balls.empty()) return;
        cue->LookAt(balls[static_cast<size_t>(m_next++ % balls.size())]->transform().position());
        cue->cueForceValue = power;
        cue->CalculateShot(true);
        cue->ReleaseStroke(power);
    }

    std::unique_ptr<testsupport::Harness> m_own;
    testsupport::Harness& h;
    Rackline::CustomMenu::MenuController* menu = nullptr;
    ServerController* holder = nullptr;
    LogicAI* computer = nullptr;
    CueController* cue = nullptr;
    GameManager* referee = nullptr;
    InGameGuiController* gui = nullptr;

private:
    size_t m_next = 0;
};

} // namespace hudtest
