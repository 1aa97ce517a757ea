#pragma once

#include "MatchController.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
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
#include "table/HoleController.h"
#include "table/LogicAI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace matchtest {

using engine::Vec3;
constexpr float R = 0.35f;

// The in-match interface as a recorder.
class RecordingGui : public InGameGui {
public:
    std::vector<std::string> infos, errors;
    int postMatches = 0;
    bool postMatchWon = false;
    int datesSynced = 0;
    void DateSynced() override { ++datesSynced; }
    bool uiInScreen() const override { return false; }
    bool NeedToPause() const override { return false; }
    void OnChageQueue(bool) override {}
    void ShowGameInfo(const std::string& text, float, bool isError) override {
        (isError ? errors : infos).push_back(text);
    }
    void HideGameInfo() override {}
    void UpdateShotsCounterUI() override {}
    void ShotsCounterAnimation(int) override {}
    void UpdatePointLimit() override {}
    void UpdateSubText(const std::string&) override {}
    void ShowPostMatch(GameManager&, bool won) override {
        ++postMatches;
        postMatchWon = won;
    }
};

// The persistent controller and server object a start-up makes, then the real match scene.
class MatchTable {
public:
    // `setUp` fills the holder before the match scene loads.
    // With `computer` the server object carries the computer opponent, which then plays its turns.
    explicit MatchTable(const std::function<void(ServerController&)>& setUp = {}, bool computer = false)
        : m_own(std::make_unique<testsupport::Harness>()), h(*m_own), m_computer(computer) {
        Build(setUp);
    }
    // On a harness a fixture already made (a profile's, say).
    MatchTable(testsupport::Harness& harness, const std::function<void(ServerController&)>& setUp) : h(harness) {
        Build(setUp);
    }
    void Build(const std::function<void(ServerController&)>& setUp) {
        InGameGui::SetCurrent(&gui);
        const matchtest::MatchController made = matchtest::MakeMatchController(m_computer);
        menu = made.menu;
        holder = made.holder;
        computer = made.computer;
        if (setUp) setUp(*holder);
        h.StepFrames(1, 0.02);
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Game");
        h.StepFrames(3, 0.02);
        cue = h.engine().FindObjectOfType<CueController>(true);
        referee = h.engine().FindObjectOfType<GameManager>(true);
        if (cue) cue->OnEndShot.Add([this](const CueController::HitBallEvent&) { ++endShots; });
    }
    ~MatchTable() {
        InGameGui::SetCurrent(nullptr);
        LogicAI::SetLogicAI(nullptr);
    }

    BallController& ball(int id) const { return *cue->startBallControllers.at(static_cast<size_t>(id)); }

    // Only the cue ball and the listed balls stay on the table, at the given spots.
    void Lay(const Vec3& cueBall, const std::vector<std::pair<int, Vec3>>& balls) {
        for (int n = 1; n < 16; ++n) {
            bool kept = false;
            for (const auto& [id, at] : balls)
                kept |= id == n;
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
    // Groups were assigned earlier in the match: the player holds `group`.
    void CloseTableAs(BallType group) {
        referee->TableIsOpened = false;
        referee->SetBallType(group);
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

    // Strikes the cue ball towards a point, then runs until the shot was handed on or the match ended.
    bool Shoot(const Vec3& aim, float power) {
        h.StepFrames(2, 0.02);
        cue->LookAt(aim);
        h.StepFrames(1, 0.02);
        cue->ReleaseStroke(power);
        if (!cue->shotingInProgress && !cue->EndOfShotRunning()) return false;
        const int before = endShots;
        return h.RunUntil(
            [&] { return holder->menuButtonsIsActive || (endShots > before && !cue->EndOfShotRunning()); }, 60.0, 0.02);
    }

    std::unique_ptr<testsupport::Harness> m_own;
    testsupport::Harness& h;
    bool m_computer = false;
    LogicAI* computer = nullptr;
    RecordingGui gui;
    Rackline::CustomMenu::MenuController* menu = nullptr;
    ServerController* holder = nullptr;
    CueController* cue = nullptr;
    GameManager* referee = nullptr;
    int endShots = 0;
};

} // namespace matchtest
