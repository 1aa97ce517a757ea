#include "match/ServerMessenger.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Localization.h"
#include "match/GameManager.h"
#include "match/InGameServerController.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/CueLoader.h"
#include "table/LogicAI.h"

namespace {
GameManager* RefereeOf(CueController* cue) {
    return cue ? dynamic_cast<GameManager*>(cue->gameManager.Get()) : nullptr;
}
bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}
BallController* BallInGame(CueController* cue, int id) {
    if (!cue || !cue->CheckBallInGame(id)) return nullptr;
    for (BallController* ball : cue->startBallControllers)
        if (engine::IsAlive(ball) && ball->id == id) return ball;
    return nullptr;
}
} // namespace

void ServerMessenger::Start() {
    auto& scenes = engine::Engine::Current().scenes();
    m_sceneHandle = scenes.activeSceneChanged.Add(
        [this](engine::Scene*, engine::Scene* next) {
            FindCueController(next && next->name() == "Game" ? MenuControllerGenerator::controller() : nullptr);
        },
        this);
}

void ServerMessenger::OnDestroy() {
    if (engine::Engine* running = engine::Engine::CurrentOrNull())
        running->scenes().activeSceneChanged.RemoveOwner(this);
}

CueController* ServerMessenger::SearchCue() {
    if (!cueController) cueController = engine::Engine::Current().FindObjectOfType<CueController>(true);
    return cueController.Get();
}

void ServerMessenger::FindCueController(Rackline::CustomMenu::MenuController* menuController) {
    if (m_find.IsRunning()) StopRoutine(m_find);
    if (m_enable.IsRunning()) StopRoutine(m_enable);
    if (menuController) m_find = StartRoutine(WaitAndFindCueController());
}

// The scene is built by the time it becomes active; the search goes on a frame at a time until
// its cue controller turns up.
engine::Routine ServerMessenger::WaitAndFindCueController() {
    cueController.Reset();
    engine::Log::Info("[ServerMessenger] ServerMessenger: waiting to find cue;");
    while (!SearchCue())
        co_await engine::NextFrame{};
    OnFindCueController();
}

void ServerMessenger::OnFindCueController() {
    ServerController* holder = ServerController::instance();
    if (!PlayWithAI()) {
        if (holder) holder->SendRPCToNetworkPlayer("ReadyToPlay", holder->otherNetworkPlayer, {});
        return;
    }
    OnReadyToPlay();
    if (holder && !holder->IsMyQueue) ShotWithAI();
}

void ServerMessenger::OnReadyToPlay() {
    if (m_enable.IsRunning()) StopRoutine(m_enable);
    m_enable = StartRoutine(WaitAndEnabledCueController());
}

engine::Routine ServerMessenger::WaitAndEnabledCueController() {
    for (;;) {
        ServerController* holder = ServerController::instance();
        CueController* cue = SearchCue();
        if (cue && holder && !holder->menuButtonsIsActive && (holder->otherNetworkPlayer > 0 || PlayWithAI())) break;
        co_await engine::NextFrame{};
    }
    co_await engine::EndOfFrame{};
    CueController* cue = cueController.Get();
    ServerController* holder = ServerController::instance();
    if (!cue || !holder) co_return;
    cue->SetEnabled(true);
    if (cue->fsm) cue->fsm->SetEnabled(true);
    if (holder->gameRule() == GameRule::Solo) co_return;
    auto& texts = engine::ui::Localization::Current();
    const std::string text = texts.Get(holder->IsMyQueue ? "GAME_STARTMYQUEUE" : "GAME_STARTOPPONENTQUEUE") + "\n" +
                             texts.Get("GAME_GOODLUCK");
    if (GameManager* referee = RefereeOf(cue); referee && referee->isFirstShot) referee->ShowGameInfo(text, 5.0f);
}

void ServerMessenger::ShotWithAI() {
    CueController* cue = SearchCue();
    if (LogicAI* ai = ServerController::logicAI(); ai && cue) ai->ShotCue(cue);
}

void ServerMessenger::SetMoveInTable() {
    if (CueController* cue = cueController.Get(); cue && cue->fsm) cue->fsm->setMoveInTable();
}

void ServerMessenger::OnChanghAllIsSleeping() {
    CueController* cue = cueController.Get();
    if (!cue) return;
    cue->networkAllIsSleeping = true;
    if (InGameServerController::hasInstance()) InGameServerController::instance()->ReceivedMessage();
}

engine::Routine ServerMessenger::WaitForCueAndSetHolderValue(int* field, int value) {
    while (!cueController)
        co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    *field = value;
}

void ServerMessenger::SetPrizeToOther(int value) {
    if (ServerController* holder = ServerController::instance())
        StartRoutine(WaitForCueAndSetHolderValue(&holder->prize, value));
}
void ServerMessenger::SetCoinsToOther(int value) {
    if (ServerController* holder = ServerController::instance())
        StartRoutine(WaitForCueAndSetHolderValue(&holder->otherCoins, value));
}
void ServerMessenger::SetHighScoreToOther(int value) {
    if (ServerController* holder = ServerController::instance())
        StartRoutine(WaitForCueAndSetHolderValue(&holder->otherHighScore, value));
}

void ServerMessenger::SetErrorText(const std::string& text) {
    GameManager* referee = RefereeOf(cueController.Get());
    if (!referee) return;
    if (text.empty()) engine::Log::Warning("[ServerMessenger] null string to error message;");
    referee->ShowGameInfoError(text, 5.0f);
}

void ServerMessenger::ForceSetPosition(int id, const engine::Vec3& position) {
    BallController* ball = BallInGame(cueController.Get(), id);
    if (ball && !ball->BallIsOut) ball->ForceSetPosition(position);
}

void ServerMessenger::SendFirstShotClient(bool value) {
    if (GameManager* referee = RefereeOf(cueController.Get())) referee->isFirstShot = value;
}

void ServerMessenger::SendFirstBallHit(int id, bool ballInHand) {
    GameManager* referee = RefereeOf(cueController.Get());
    BallController* ball = BallInGame(cueController.Get(), id);
    if (!referee || !ball) return;
    referee->FirstHitBall = ball;
    referee->SetMoveInTable = ballInHand;
}

void ServerMessenger::ConnectedFrequencyRefresh() {
    if (!InGameServerController::hasInstance()) return;
    InGameServerController* watchdog = InGameServerController::instance();
    watchdog->Invoke(
        "ReceivedMessage", [watchdog] { watchdog->ReceivedMessage(); }, 1.008f);
}

CueLoader* ServerMessenger::KeyFrameClock(CueController* cue) {
    return cue ? cue->GetComponent<CueLoader>() : nullptr;
}

// Without a key-frame clock the lag is its length in frame time.
engine::Routine ServerMessenger::WaitForKeyFrames(int frames) {
    if (!KeyFrameClock(cueController.Get())) {
        co_await engine::WaitSeconds{0.042 * frames};
        co_return;
    }
    auto wait = engine::WaitUntil{[this, frames] {
        const CueLoader* clock = KeyFrameClock(cueController.Get());
        return !clock || clock->keyFrameCount >= frames;
    }};
    co_await wait;
}

void ServerMessenger::OnShotCue() {
    if (cueController) StartRoutine(ReplayShotCue());
}

engine::Routine ServerMessenger::ReplayShotCue() {
    if (CueLoader* clock = KeyFrameClock(cueController.Get())) clock->keyFrameCount = 0;
    engine::Routine lag = WaitForKeyFrames(REPLAY_LAG_FRAMES);
    co_await lag;
    if (CueController* cue = cueController.Get()) cue->OnShotCue();
}

void ServerMessenger::ShotBall(const engine::Vec3& cueBallVelocity, const engine::Vec3& hitBallVelocity,
                               const engine::Vec3& secondVelocity, const engine::Vec3& angularVelocity) {
    if (cueController) StartRoutine(ReplayShotBall(cueBallVelocity, hitBallVelocity, secondVelocity, angularVelocity));
}

engine::Routine ServerMessenger::ReplayShotBall(engine::Vec3 cueBallVelocity, engine::Vec3 hitBallVelocity,
                                                engine::Vec3 secondVelocity, engine::Vec3 angularVelocity) {
    engine::Routine lag = WaitForKeyFrames(REPLAY_LAG_FRAMES);
    co_await lag;
    CueController* cue = cueController.Get();
    if (!cue) co_return;
    cue->cueDisplacement = 0.0f;
    cue->ballShotVelocity = cueBallVelocity;
    cue->hitBallVelocity = hitBallVelocity;
    cue->secondVelocity = secondVelocity;
    cue->ballShotAngularVelocity = angularVelocity;
    if (engine::IsAlive(cue->whiteBall)) cue->whiteBall->ShotBall(cueBallVelocity);
}
