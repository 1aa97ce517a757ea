/*
 * Ties a loaded match table to the match state holder and applies messages from the other player
 * to it. A scene change to "Game" starts a search for the cue controller, and the cue found there
 * is the shared reference that later handlers go through to reach the referee, balls, hand and
 * relay. Short handlers act at once, while replayed shots, ball rests and reconnects run as
 * routines that wait for key frames, seconds or a loaded table. Since a routine can outlive the
 * objects it started with, cue and holder are looked up again after a wait. OnShotCue zeroes the
 * key-frame clock that ShotBall also waits on, so the two belong together.
 */
#include "match/ServerMessenger.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Localization.h"
#include "match/ChatGUIController.h"
#include "match/GameManager.h"
#include "match/InGameServerController.h"
#include "match/MatchStatusJson.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/BallInHand.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/CueLoader.h"
#include "table/CueRelay.h"
#include "table/HoleController.h"
#include "table/LogicAI.h"
#include "table/VectorOperator.h"

namespace {
// Yields null both for a missing cue and for a manager that is not a GameManager, so callers need
// a single check before using the referee.
GameManager* RefereeOf(CueController* cue) {
    return cue ? dynamic_cast<GameManager*>(cue->gameManager.Get()) : nullptr;
}
bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}
// The id must pass the cue's own in-game check and also match a ball that is still alive. Anything
// else gives null, and the message handlers then ignore that ball.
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
            // A change to any scene but "Game" passes null, which stops running searches without
            // starting a new one.
            FindCueController(next && next->name() == "Game" ? MenuControllerGenerator::controller() : nullptr);
        },
        this);
}

void ServerMessenger::OnDestroy() {
    // The engine may already be gone at teardown, hence CurrentOrNull. Both removals go by owner,
    // so the subscriptions made in Start and RelayCuePoses must keep passing this as their owner.
    if (engine::Engine* running = engine::Engine::CurrentOrNull())
        running->scenes().activeSceneChanged.RemoveOwner(this);
    if (CueRelay* relay = m_relay.Get()) relay->OnSendCueControl.RemoveOwner(this);
}

// The scene's cue poses go to the peer through the holder.
void ServerMessenger::RelayCuePoses(CueController* cue) {
    CueRelay* relay = cue ? cue->gameObject().GetComponent<CueRelay>() : nullptr;
    // Finding the same relay again must not subscribe twice, or one pose would go out as two
    // messages. A different relay first loses the old subscription.
    if (!relay || relay == m_relay.Get()) return;
    if (CueRelay* old = m_relay.Get()) old->OnSendCueControl.RemoveOwner(this);
    m_relay = relay;
    // The handler captures nothing and asks for the holder at the moment a pose arrives, so a pose
    // sent while no holder exists is dropped.
    relay->OnSendCueControl.Add(
        [](const CueRelay::Pose& pose) {
            if (ServerController* holder = ServerController::instance())
                holder->SendRPCToServer("SendCueControl",
                                        {pose.otherPlayer, pose.pivotLocalRotation, pose.cueLocalPosition,
                                         pose.spinDisplacement, pose.cueIndex, pose.hasCharges});
        },
        this);
}

CueController* ServerMessenger::SearchCue() {
    // The scene is searched while the reference is empty; after that the stored cue is returned
    // without another search.
    if (!cueController) cueController = engine::Engine::Current().FindObjectOfType<CueController>(true);
    return cueController.Get();
}

// Both routines are stopped before a new search begins, so a wait left from the previous scene
// cannot enable the cue or show the opening text in the next one.
void ServerMessenger::FindCueController(Rackline::CustomMenu::MenuController* menuController) {
    if (m_find.IsRunning()) StopRoutine(m_find);
    if (m_enable.IsRunning()) StopRoutine(m_enable);
    if (menuController) m_find = StartRoutine(WaitAndFindCueController());
}

// The scene is built by the time it becomes active; the search goes on a frame at a time until
// its cue controller turns up.
engine::Routine ServerMessenger::WaitAndFindCueController() {
    // Without this reset SearchCue could hand back the cue stored for an earlier table and the
    // loop would end at once.
    cueController.Reset();
    engine::Log::Info("[ServerMessenger] ServerMessenger: waiting to find cue;");
    while (!SearchCue())
        co_await engine::NextFrame{};
    OnFindCueController();
}

// Online, a turn that was stored before the table existed is applied first, and then the peer is
// told this side is ready; enabling the cue is not started here. Against the computer there is no
// peer to wait for, so the cue is readied directly and the computer shoots at once if the turn is
// not this player's.
void ServerMessenger::OnFindCueController() {
    RelayCuePoses(cueController.Get());
    ServerController* holder = ServerController::instance();
    if (!PlayWithAI()) {
        if (!holder) return;
        if (holder->pairedTurn) holder->OnChangeQueueClient(*holder->pairedTurn);
        holder->RelayToPlayer("ReadyToPlay", holder->otherNetworkPlayer, {});
        return;
    }
    OnReadyToPlay();
    if (holder && !holder->IsMyQueue) ShotWithAI();
}

void ServerMessenger::OnReadyToPlay() {
    // A second call restarts the wait, so two routines never both enable the cue and show the
    // text.
    if (m_enable.IsRunning()) StopRoutine(m_enable);
    m_enable = StartRoutine(WaitAndEnabledCueController());
}

engine::Routine ServerMessenger::WaitAndEnabledCueController() {
    for (;;) {
        ServerController* holder = ServerController::instance();
        CueController* cue = SearchCue();
        // Four things must hold in the same frame: a cue, a holder, inactive menu buttons, and an
        // opponent, meaning a peer number above 0 or a computer game. With peer number 0 online,
        // the loop keeps waiting with no time limit.
        if (cue && holder && !holder->menuButtonsIsActive && (holder->otherNetworkPlayer > 0 || PlayWithAI())) break;
        co_await engine::NextFrame{};
    }
    co_await engine::EndOfFrame{};
    CueController* cue = cueController.Get();
    ServerController* holder = ServerController::instance();
    if (!cue || !holder) co_return;
    cue->SetEnabled(true);
    if (cue->fsm) cue->fsm->SetEnabled(true);
    // A solo game has its cue enabled by now but no opponent whose turn could be announced, so it
    // leaves before the text.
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

void ServerMessenger::ShowOtherMessage(const std::string& key) {
    auto* chat = engine::Engine::Current().FindObjectOfType<Korvane::Core::ChatGUIController>();
    if (!chat) {
        engine::Log::Info("[ServerMessenger] no chat panel for the opponent's message");
        return;
    }
    chat->ShowOtherMessage(engine::ui::Localization::Current().Get(key));
}

void ServerMessenger::SendSyncShotTime(int seconds) {
    if (GameManager* referee = RefereeOf(cueController.Get())) referee->ShotCurrentTime = static_cast<float>(seconds);
}

// The cue is shot here when the peer reports it has shot (false) while this side still has
// notShoted set, which means the shot message was missed. With true from the peer, or with the
// shot already made here, nothing happens. The shot goes straight to the cue, without the replay
// lag.
void ServerMessenger::SendNoShoted(bool peerNotShoted) {
    CueController* cue = cueController.Get();
    if (!peerNotShoted && cue && cue->notShoted) cue->OnShotCue();
}

void ServerMessenger::SetMoveInTable() {
    if (CueController* cue = cueController.Get(); cue && cue->fsm) cue->fsm->setMoveInTable();
}

void ServerMessenger::OnChanghAllIsSleeping() {
    CueController* cue = cueController.Get();
    if (!cue) return;
    // ApplyMatchStatus waits for this same flag before it enables a cue after a reconnect.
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
    // An empty text is just logged; the error panel is still shown with it.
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
    // Both lookups must succeed before either field is written, so the referee never gets the
    // ball-in-hand flag of a hit whose ball is unknown here.
    if (!referee || !ball) return;
    referee->FirstHitBall = ball;
    referee->SetMoveInTable = ballInHand;
}

// The message is reported 1.008 seconds late, in step with the replay it belongs to, rather than
// at its arrival.
void ServerMessenger::ReceivedMessageAfterLag() {
    if (!InGameServerController::hasInstance()) return;
    InGameServerController* watchdog = InGameServerController::instance();
    watchdog->Invoke(
        "ReceivedMessage", [watchdog] { watchdog->ReceivedMessage(); }, REPLAY_LAG_SECONDS);
}

void ServerMessenger::ConnectedFrequencyRefresh() {
    ReceivedMessageAfterLag();
}

void ServerMessenger::OnWantToPlayAgain() {
    StartRoutine(WaitForCueAndWantToPlayAgain());
}

// The flag lives on the cue, so a request that comes while the table is still loading is held
// until there is a cue to carry it.
engine::Routine ServerMessenger::WaitForCueAndWantToPlayAgain() {
    while (!cueController)
        co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    if (CueController* cue = cueController.Get()) cue->otherWantToPlayAgain = true;
}

namespace {
BallInHand* HandOf(CueController* cue) {
    return cue ? cue->gameObject().GetComponent<BallInHand>() : nullptr;
}
} // namespace

void ServerMessenger::OnSelectBall(const engine::Vec3& position) {
    if (BallInHand* hand = HandOf(cueController.Get())) hand->MoveWhiteBall(position);
}

void ServerMessenger::OnUnselectBall() {
    if (BallInHand* hand = HandOf(cueController.Get())) hand->OnUnselectBall();
}

void ServerMessenger::SetOnMoveBall(const engine::Vec3& position) {
    if (BallInHand* hand = HandOf(cueController.Get())) hand->ballMovePosition = position;
}

// Answers with this side's own view of the ball: position, velocity and spin go back to the peer
// through the holder. A ball in a forced move is left out, as is one without a rigidbody.
void ServerMessenger::SetBallMoveRequest(int id, double) {
    BallController* ball = BallInGame(cueController.Get(), id);
    ServerController* holder = ServerController::instance();
    if (!ball || ball->InForceMove || !holder || !ball->rigidbody()) return;
    const engine::Rigidbody& body = *ball->rigidbody();
    holder->ForceSetBallMove(holder->otherNetworkPlayer, id, body.position(), body.velocity(), body.angularVelocity());
}

void ServerMessenger::ForceSetBallMove(int id, const engine::Vec3& position, const engine::Vec3& velocity,
                                       const engine::Vec3& angularVelocity, int keyFrame) {
    BallController* ball = BallInGame(cueController.Get(), id);
    if (!ball) return;
    // Reported before the turn check, so a message still counts as received when its motion is
    // then ignored because the ball is out or the turn is this player's. An unknown ball id is not
    // reported.
    ReceivedMessageAfterLag();
    const ServerController* holder = ServerController::instance();
    if (ball->BallIsOut || (holder && holder->IsMyQueue)) return;
    ball->ForceSetMove(position, velocity, angularVelocity, keyFrame);
}

engine::Routine ServerMessenger::WaitReplayLag() {
    co_await engine::WaitSeconds{REPLAY_LAG_SECONDS};
}

// No contact sound replays for the peer's shot; the wait keeps the message in step with the replay.
void ServerMessenger::OnPlayBallAudio(int id, float) {
    if (BallInGame(cueController.Get(), id)) StartRoutine(WaitReplayLag());
}

void ServerMessenger::SetBallSleeping(int id, const engine::Vec3& position) {
    const ServerController* holder = ServerController::instance();
    if (holder && holder->IsMyQueue) return;
    if (BallInGame(cueController.Get(), id)) StartRoutine(WaitAndSetBallSleeping(id, position));
}

// The position is taken by value because the caller's reference may be gone when the routine
// resumes 1.008 seconds later. The ball is looked up again for the same reason: it may have been
// potted or removed during the lag.
engine::Routine ServerMessenger::WaitAndSetBallSleeping(int id, engine::Vec3 position) {
    co_await engine::WaitSeconds{REPLAY_LAG_SECONDS};
    BallController* ball = BallInGame(cueController.Get(), id);
    if (!ball || ball->BallIsOut) co_return;
    ball->SetBallSleeping(position);
    if (InGameServerController::hasInstance()) InGameServerController::instance()->ReceivedMessage();
}

void ServerMessenger::SendCueControl(const engine::Quat& rotation, const engine::Vec3& position,
                                     const engine::Vec3& spinOffset, int cueId, bool hasCharges) {
    CueController* cue = cueController.Get();
    CueRelay* relay = cue ? cue->gameObject().GetComponent<CueRelay>() : nullptr;
    if (relay)
        relay->SetCueControlFromNetwork(rotation, position, engine::Vec3(spinOffset.x, spinOffset.y, 0.0f), cueId,
                                        hasCharges);
}

void ServerMessenger::SendOnTriggerEnter(int ballId, float volume, float runPathPosition, int pocketId) {
    GameManager* referee = RefereeOf(cueController.Get());
    if (HoleController* pocket = referee ? referee->FindHoleById(pocketId) : nullptr)
        pocket->SendOnTriggerEnter(ballId, volume, runPathPosition, pocketId);
}

CueLoader* ServerMessenger::KeyFrameClock(CueController* cue) {
    return cue ? cue->GetComponent<CueLoader>() : nullptr;
}

// Without a key-frame clock the lag is its length in frame time.
engine::Routine ServerMessenger::WaitForKeyFrames(int frames) {
    if (!KeyFrameClock(cueController.Get())) {
        // For the usual 24 frames this is 0.042 * 24 = 1.008 seconds, the same as
        // REPLAY_LAG_SECONDS. Change one of these numbers and the others must follow, or replays
        // with and without a clock drift apart.
        co_await engine::WaitSeconds{0.042 * frames};
        co_return;
    }
    auto wait = engine::WaitUntil{[this, frames] {
        const CueLoader* clock = KeyFrameClock(cueController.Get());
        // The clock is fetched anew on each check. If it disappears, the wait ends instead of
        // hanging, so callers must test the cue again afterwards.
        return !clock || clock->keyFrameCount >= frames;
    }};
    co_await wait;
}

void ServerMessenger::OnShotCue() {
    if (cueController) StartRoutine(ReplayShotCue());
}

engine::Routine ServerMessenger::ReplayShotCue() {
    // The count starts over with the shot. If it still stood at 300 from the previous one, the
    // test for 24 frames would pass at once and the lag would vanish. ReplayShotBall does not
    // reset it and relies on this having been done.
    if (CueLoader* clock = KeyFrameClock(cueController.Get())) clock->keyFrameCount = 0;
    if (CueController* cue = cueController.Get())
        for (BallController* ball : cue->startBallControllers)
            if (engine::IsAlive(ball)) ball->ClearFrameData();
    engine::Routine lag = WaitForKeyFrames(REPLAY_LAG_FRAMES);
    co_await lag;
    if (CueController* cue = cueController.Get()) cue->OnShotCue();
}

void ServerMessenger::ShotBall(const engine::Vec3& cueBallVelocity, const engine::Vec3& hitBallVelocity,
                               const engine::Vec3& secondVelocity, const engine::Vec3& angularVelocity) {
    // Without a cue the shot is dropped, not queued. The routine copies the four vectors, since
    // these references need not outlive the call.
    if (cueController) StartRoutine(ReplayShotBall(cueBallVelocity, hitBallVelocity, secondVelocity, angularVelocity));
}

engine::Routine ServerMessenger::ReplayShotBall(engine::Vec3 cueBallVelocity, engine::Vec3 hitBallVelocity,
                                                engine::Vec3 secondVelocity, engine::Vec3 angularVelocity) {
    engine::Routine lag = WaitForKeyFrames(REPLAY_LAG_FRAMES);
    co_await lag;
    CueController* cue = cueController.Get();
    if (!cue) co_return;
    // The cue gets all the shot's values before the white ball is launched, so code that runs from
    // the launch finds this shot's numbers on the cue and not the last one's.
    cue->cueDisplacement = 0.0f;
    cue->ballShotVelocity = cueBallVelocity;
    cue->hitBallVelocity = hitBallVelocity;
    cue->secondVelocity = secondVelocity;
    cue->ballShotAngularVelocity = angularVelocity;
    if (engine::IsAlive(cue->whiteBall)) cue->whiteBall->ShotBall(cueBallVelocity);
}

namespace {
double Now() {
    return engine::Time::Get().realtimeSinceStartup;
}
bool InMatchScene() {
    const engine::Scene* active = engine::Engine::Current().scenes().GetActiveScene();
    return active && active->name() == "Game";
}
void ReceivedMessageNow() {
    if (InGameServerController::hasInstance()) InGameServerController::instance()->ReceivedMessage();
}
} // namespace

void ServerMessenger::CheckMatchStatus(const std::string& record) {
    StartRoutine(ApplyMatchStatus(record));
}

// Rebuilds the table from a peer's record in a fixed order: wait for the table, set turn and rule
// flags, set the ball type, pot the balls that are gone, rest the others, tell the peer, and
// finally enable the cue and pick its state. The text is a copy because the routine outlives the
// call that passed it.
engine::Routine ServerMessenger::ApplyMatchStatus(std::string text) {
    engine::Log::Info("[ServerMessenger] ServerMessenger.CheckMatchStatus: DataJson received on reconect:\n" + text);
    const std::optional<MatchStatusJson> parsed = MatchStatusJson::Parse(text);
    // A record that cannot be parsed ends the routine before anything on the table has changed.
    if (!parsed) co_return;
    const MatchStatusJson& record = *parsed;
    const double deadline = Now() + RECONNECT_TIMEOUT;
    while (!(InMatchScene() && cueController)) {
        // Real time is compared, so a wait begun at 50.0 gives up once the clock passes 60.0, and
        // the record is then discarded.
        if (Now() > deadline) {
            engine::Log::Warning("[ServerMessenger] ServerMessenger.CheckMatchStatus: no match table, timed out;");
            co_return;
        }
        co_await engine::NextFixedStep{};
    }
    co_await engine::EndOfFrame{};

    ServerController* holder = ServerController::instance();
    CueController* cue = cueController.Get();
    GameManager* referee = RefereeOf(cue);
    if (!holder || !cue || !referee) co_return;
    holder->IsMyQueue = record.oQ;
    holder->isFirstPlayer = record.fP;
    referee->isFirstShot = record.fS;
    referee->TableIsOpened = record.tO;
    cue->isFirstTime = record.fT;
    // The balls count as resting from here on. This satisfies the networkAllIsSleeping test
    // further down and lets a SendResumeData that is waiting for allIsSleeping go on.
    cue->networkAllIsSleeping = cue->allIsSleeping = cue->othersSleeping = true;
    if (InGameServerController::hasInstance()) InGameServerController::instance()->opponentConnected(true);
    co_await engine::EndOfFrame{};

    // A frame has passed, so cue and referee are read again rather than trusted from before the
    // wait.
    cue = cueController.Get();
    referee = RefereeOf(cue);
    if (!cue || !referee) co_return;
    if (static_cast<int>(referee->ballType) != record.bT) {
        if (record.bT == 0)
            engine::Log::Error(
                "[ServerMessenger] ServerMessenger.CheckMatchStatus: this should never happen, bll type mismatch;");
        referee->SetBallType(static_cast<BallType>(record.bT));
        engine::Log::Info("[ServerMessenger] ServerMessenger.CheckMatchStatus: balltype syncronized;");
    }
    // The potted list holds ball ids without pockets, so pocket 1 takes them all. An empty list
    // skips the block.
    if (HoleController* pocket = record.pB.empty() ? nullptr : referee->FindHoleById(1)) {
        bool changed = false;
        for (int id : record.pB) {
            BallController* ball = BallInGame(cue, id);
            // A ball already in PottedBalls is passed over, which makes the record repeatable:
            // with 3 and 5 listed and 3 already potted here, just 5 is processed and the spline
            // length changes once.
            if (!ball || std::find(cue->PottedBalls.begin(), cue->PottedBalls.end(), ball) != cue->PottedBalls.end())
                continue;
            // Must come before SplineLength is read, so that two balls potted in this loop are not
            // given the same length.
            pocket->DecreaseSplineLength();
            ball->OnSetHoleSpline(pocket->SplineLength, pocket->holeId);
            ball->BallIsOut = true;
            ball->OnBallIsOut(pocket->SplineLength);
            ball->OnCheckHolle();
            changed = true;
        }
        if (changed) engine::Log::Info("[ServerMessenger] ServerMessenger.CheckMatchStatus: pottedBalls syncronized;");
    }
    for (int i = 0; i < record.bC; ++i) {
        // Entry i of bPI names the ball and entry i of bP gives its resting place, so the two
        // lists must stay in the same order.
        BallController* ball = BallInGame(cue, record.bPI[static_cast<size_t>(i)]);
        if (!ball) {
            engine::Log::Error("[ServerMessenger] ServerMeesenger.CheckMatchStatus: this should never happen, received "
                               "a ball id that is no in game;");
            continue;
        }
        if (ball->BallIsOut)
            engine::Log::Error("[ServerMessenger] ServerMeesenger.CheckMatchStatus: this should never happen, trying "
                               "to set sleep when ball is out;");
        // A peer's position off the bed would put the ball where no shot can reach it.
        const engine::Vec3& rest = record.bP[static_cast<size_t>(i)];
        // The bounds test needs the table's MoveCube; without one the position is taken as sent. A
        // rejected ball is skipped on its own and the loop goes on with the next.
        if (cue->MoveCube && !VectorOperator::sphereInCube(rest, 0.0f, *cue->MoveCube)) {
            engine::Log::Warning("[ServerMessenger] CheckMatchStatus: ball " + std::to_string(ball->id) +
                                 " would rest off the table; it stays where it is");
            continue;
        }
        ball->SetBallSleeping(rest);
    }
    ReceivedMessageNow();
    co_await engine::EndOfFrame{};

    engine::Log::Info("[ServerMessenger] ServerMessenger.CheckMatchStatus: finished");
    holder = ServerController::instance();
    if (!holder) co_return;
    // Sent after the balls are in place, since the first message tells the peer that this side's
    // table is at rest.
    holder->RelayToPlayer("OnChanghAllIsSleeping", holder->otherNetworkPlayer, {});
    holder->RelayToPlayer("SendResponseRequest", holder->otherNetworkPlayer, {});

    cue = cueController.Get();
    // A cue that is already enabled skips this whole block, including the ChangeQueue call.
    // Otherwise a new 10 second limit starts, separate from the one for finding the table.
    if (!cue || !cue->enabled()) {
        const double enableDeadline = Now() + RECONNECT_TIMEOUT;
        for (;;) {
            holder = ServerController::instance();
            cue = SearchCue();
            // The same conditions as in WaitAndEnabledCueController, plus resting balls on the
            // network side, so the cue does not come alive over a table still in motion.
            if (cue && holder && !holder->menuButtonsIsActive && (holder->otherNetworkPlayer > 0 || PlayWithAI()) &&
                cue->networkAllIsSleeping)
                break;
            if (Now() > enableDeadline) {
                engine::Log::Warning("[ServerMessenger] ServerMessenger.CheckMatchStatus: cue not enabled, timed out;");
                co_return;
            }
            co_await engine::NextFrame{};
        }
        co_await engine::EndOfFrame{};
        cue = cueController.Get();
        holder = ServerController::instance();
        if (!cue || !holder) co_return;
        cue->SetEnabled(true);
        if (cue->fsm) cue->fsm->SetEnabled(true);
        // The turn was written straight into the field earlier; passing it through ChangeQueue now
        // runs the turn change itself, with a cue that is enabled.
        holder->ChangeQueue(holder->IsMyQueue);
    }
    holder = ServerController::instance();
    cue = cueController.Get();
    // The cue state is chosen just for the player whose turn it is: placing the ball when the
    // record's mIT is set, the ordinary move state otherwise.
    if (!holder || !cue || !holder->IsMyQueue || !cue->fsm) co_return;
    if (record.mIT)
        cue->fsm->setMoveInTable();
    else
        cue->fsm->setInMove();
}

void ServerMessenger::RequestOnResumeData() {
    StartRoutine(SendResumeData());
}

// Sends the peer what it needs to catch up: first whether this side has shot, then, once the balls
// rest, the rest signal and the ball positions one at a time.
engine::Routine ServerMessenger::SendResumeData() {
    ServerController* holder = ServerController::instance();
    CueController* cue = cueController.Get();
    if (!holder || !cue) co_return;
    // Goes out before the wait for resting balls, because the peer may have to start the missed
    // shot from it while the balls here are still rolling.
    holder->RelayToPlayer("SendNoShoted", holder->otherNetworkPlayer, {cue->notShoted});
    const double deadline = Now() + RECONNECT_TIMEOUT;
    for (;;) {
        cue = cueController.Get();
        // Losing the table ends the routine at once; the 10 second limit is for balls that keep
        // moving.
        if (!cue) co_return;
        if (cue->allIsSleeping) break;
        if (Now() > deadline) {
            engine::Log::Warning(
                "[ServerMessenger] ServerMessenger.RequestOnResumeData: balls still moving, timed out;");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    co_await engine::EndOfFrame{};
    holder = ServerController::instance();
    if (!holder) co_return;
    holder->RelayToPlayer("OnChanghAllIsSleeping", holder->otherNetworkPlayer, {});
    // The list is copied: a frame passes between two balls.
    const std::vector<BallController*> balls =
        cueController ? cueController->BallsInPlay : std::vector<BallController*>{};
    for (BallController* ball : balls) {
        holder = ServerController::instance();
        if (!holder) co_return;
        // The copied list keeps plain pointers while frames pass, so a ball may be gone by its
        // turn and has to be checked before use.
        if (engine::IsAlive(ball) && ball->rigidbody())
            holder->RelayToPlayer("SetBallSleeping", holder->otherNetworkPlayer,
                                  {ball->id, ball->rigidbody()->position()});
        // Spreads the messages to one ball per frame: 16 balls take 16 frames.
        co_await engine::NextFrame{};
    }
}
