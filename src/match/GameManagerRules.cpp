// Contacts and pots: the break count, the first contact, and what each pot means for groups,
// turns, points and the result.
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Localization.h"
#include "match/GameManager.h"
#include "match/InGameGui.h"
#include "match/PotComboController.h"
#include "match/ServerController.h"
#include "match/UndoOffer.h"
#include "table/BallController.h"
#include "table/BallManager.h"
#include "table/CueController.h"
#include "table/HoleController.h"

#include <algorithm>

namespace {
using Korvane::Core::Combo::PotComboController;

// A missing menu controller counts as no computer opponent, so callers then take the online path.
bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}
std::string GroupName(BallType group) {
    return engine::ui::Localization::Current().Get("GAME_BALLTYPE" + std::to_string(static_cast<int>(group)));
}
// The search resumes behind the inserted value, so a value that itself contains the key cannot
// loop forever.
void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}
} // namespace

// Clears what the foul checks remember about one stroke. m_blackPottedBy is left alone because
// CountFor still needs it after the shot.
void GameManager::OnShot() {
    ShotInProgress = true;
    m_cuePottedThisShot = m_firstContactLegal = m_groupsSetThisShot = m_blackPottedThisShot = false;
}

// During a shot the pot belongs to the side at the table. Outside one the comparison flips:
// IsMyQueue true with ShotInProgress false credits the opponent. Without a holder the pot is the
// opponent's too.
GameManager::Pot GameManager::Attribute() const {
    const ServerController* holder = Holder();
    return Pot{holder && holder->IsMyQueue == ShotInProgress, ShotInProgress};
}

// Serves two purposes: cushion contacts feed the break count, and the cue ball's first contact
// with another ball decides whether the shot is legal. PotStandard and PotOtherRules later read
// that verdict from m_firstContactLegal.
void GameManager::BallCollision(BallController& ball, const engine::Collision& collision) {
    ServerController* holder = Holder();
    CueController* cue = cueController.Get();
    if (!collision.gameObject || !holder || !cue) return;
    // The layer becomes a single bit and is compared for equality, so WallMask and BallMask match
    // only while each holds exactly one layer.
    const uint32_t bit = 1u << collision.gameObject->layer();
    if (bit == cue->WallMask) {
        // IsFirstHit makes a ball count once, however many cushions it touches during the break.
        if (isFirstShot && !ball.IsMain() && !ball.IsBlack() && !ball.IsFirstHit) {
            ball.IsFirstHit = true;
            ++FirstShotHitCount;
        }
        return;
    }
    // Once FirstHitBall is set, later contacts are ignored; it has to be cleared before another
    // stroke can be judged.
    if (!ball.IsMain() || bit != cue->BallMask || FirstHitBall) return;
    BallController* other = collision.gameObject->GetComponent<BallController>();
    if (!other) return;
    FirstHitBall = other;
    const bool myTurn = holder->IsMyQueue;
    bool legal = false;
    switch (gameRule) {
    case GameRule::Solo:
        legal = myTurn;
        // Touching a ball is enough to keep the table in Solo, so a pending change of turn is
        // dropped here.
        if (myTurn) NeedToChangeQueue = NeedToForceChangeQueue = false;
        break;
    case GameRule::Simple:
        legal = true;
        break;
    default:
        // The opponent is judged by the mirrored data: the opposite group and their own flag for
        // being on the black.
        legal = myTurn ? ValidateMovement(other, AfterRemainedBlackBall, ballType)
                       : ValidateMovement(other, AfterOtherRemainedBlackBall, Opposite(ballType));
        break;
    }
    m_firstContactLegal = legal;
    // True when the pot list has changed size since PottedCountAtShot was taken, meaning a ball
    // went down before this contact was handled.
    const bool pottedSince = static_cast<int>(cue->PottedBalls.size()) != cue->PottedCountAtShot;
    if (legal) {
        SetMoveInTable = false;
        cue->FirstHit(other, true, !(cue->whiteBall && cue->whiteBall->BallIsOut), pottedSince);
    } else {
        // Only the first error text of a shot is kept. An open table gets none, since no group has
        // been given out that could be named.
        const BallType group = myTurn ? ballType : Opposite(ballType);
        if (GameInfoErrorText.empty() && !TableIsOpened && other->ballType != group)
            GameInfoErrorText =
                engine::ui::Localization::Current().Format("GAME_NEEDTOHITBALLTYPENOBLACK", {GroupName(group)});
        cue->FirstHit(other, false, false, pottedSince);
    }
    // Only the side at the table reports the contact, so the receiving side does not send it back.
    if (myTurn && !PlayWithAI())
        holder->SendRPCToServer("SendFirstBallHit", {holder->otherNetworkPlayer, other->id, SetMoveInTable});
}

// On an open table any ball but the black may be hit first. After that it must be the shooter's
// group, or the black once remainedBlackBall is true. A null ball is illegal.
bool GameManager::ValidateMovement(BallController* ball, bool remainedBlackBall, BallType ballTarget) const {
    if (!ball) return false;
    if (TableIsOpened) return !ball->IsBlack();
    return ball->ballType == ballTarget || (remainedBlackBall && ball->IsBlack());
}

bool GameManager::LegalForShooter(const BallController& ball, bool playerShoots) const {
    switch (gameRule) {
    case GameRule::Standard:
        if (TableIsOpened) return !ball.IsBlack();
        return ball.ballType == (playerShoots ? ballType : Opposite(ballType));
    default:
        return true;
    }
}

// The rules run first because their verdict is passed on to the combo, cue, hole and event. As a
// result the score worked out inside the rules reads Combo() before this pot is reported to the
// combo controller. A cue ball skips the combo and is always reported as invalid.
void GameManager::PotBall(HoleController& hole, BallController& ball) {
    const Pot pot = Attribute();
    bool valid = false;
    if (ball.IsMain()) {
        PotCueBall(ball, pot);
    } else {
        valid = gameRule == GameRule::Standard ? PotStandard(ball, pot) : PotOtherRules(&hole, ball, pot);
        if (PotComboController::hasInstance()) PotComboController::instance()->OnBallPotted(&hole, valid);
    }
    if (CueController* cue = cueController.Get()) cue->PotBall(&ball, &hole, valid);
    if (valid)
        hole.OnPotValid(ball);
    else
        hole.OnPotInvalid(ball);
    (valid ? onPotValid : onPotInvalid).Fire(&ball);
}

// The glove hands its ball straight to the rows of potted balls: the player's own pot, as if the
// player's shot had put it down.
void GameManager::PotBallWithoutHole(BallController& ball) {
    const Pot pot{true, true};
    // No stroke came before it, so nothing in this "shot" was a foul.
    const bool legal = m_firstContactLegal, cuePotted = m_cuePottedThisShot;
    // With these two values the rule methods see a legal stroke, so a foul left over from the last
    // real shot cannot spoil this pot.
    m_firstContactLegal = true;
    m_cuePottedThisShot = false;
    bool valid = false;
    if (ball.IsMain()) {
        PotCueBall(ball, pot);
    } else {
        // Without a hole, PotOtherRules adds no points per hole and checks the points immediately.
        valid = gameRule == GameRule::Standard ? PotStandard(ball, pot) : PotOtherRules(nullptr, ball, pot);
        if (PotComboController::hasInstance()) PotComboController::instance()->OnBallPotted(nullptr, valid);
    }
    if (CueController* cue = cueController.Get()) cue->PotBall(&ball, nullptr, valid);
    // Restores what the last real stroke left behind, which also undoes the flag PotCueBall may
    // just have set.
    m_firstContactLegal = legal;
    m_cuePottedThisShot = cuePotted;
    (valid ? onPotValid : onPotInvalid).Fire(&ball);
}

// Handles the loss or respot first, then the turn, then a black potted earlier in the same shot.
// The black comes last because it overrides a result that CountGroups may already have noted.
void GameManager::PotCueBall(BallController& ball, const Pot& pot) {
    if (pot.duringShot) m_cuePottedThisShot = true;
    // A cue ball down in the shot that also put the black down loses that black, in either order.
    const bool shooterBlack = m_blackPottedThisShot && m_blackPottedBy == (pot.player ? 1 : -1);
    if (pot.player && loseIfPotWhiteBall) {
        LoseByFoul();
    } else {
        StartRoutine(RespotRoutine(&ball));
    }
    // Whatever the order of the pots, the other side comes to the table with the ball in hand.
    if (!pot.player) {
        NeedToChangeQueue = NeedToForceChangeQueue = true;
        SetMoveInTable = true;
    } else if (!BlackBallInHolle && !OtherBlackBallInHolle) {
        SetMoveInTable = true;
        // Solo has nobody to hand the table to, so the player stays on and only gets the ball in
        // hand.
        NeedToChangeQueue = NeedToForceChangeQueue = gameRule != GameRule::Solo;
        GameInfoErrorText = engine::ui::Localization::Current().Get("GAME_POTTEDCUE");
    }
    MainBallIsOut = pot.player;
    OtherMainBallIsOut = !pot.player;
    if (shooterBlack && gameRule == GameRule::Standard) {
        if (pot.player) {
            // CountGroups may have set ForceWin when the black completed the player's count; it
            // must go before the loss is declared. The opponent's branch drops ForceLose for the
            // same reason.
            ForceWin = false;
            LoseByFoul();
        } else {
            ForceLose = false;
            WinNow();
        }
    }
}

// Works in a fixed order: points, turn, pot list, then the two possible endings, a cleared table
// and a reached target. The result is true for a pot made during a shot, even if that shot was a
// foul; fouls only affect the turn.
bool GameManager::PotOtherRules(HoleController* hole, BallController& ball, const Pot& pot) {
    ServerController* holder = Holder();
    CueController* cue = cueController.Get();
    if (!holder || !cue) return false;
    const int target = holder->PointsTarget;
    if (target >= 1) {
        if (hole)
            for (const auto& entry : holder->PointsPerHole)
                if (entry.id == hole->HoleId()) (pot.player ? PlayerPoints : OtherPoints) += entry.points;
        // Limits only the displayed score, not PlayerPoints. With a target of 100 and 120 points
        // the display runs to 100 after at least one miss, but to 120 without one.
        const float to = cue->MissCount >= 1 && PlayerPoints >= target ? static_cast<float>(target)
                                                                       : static_cast<float>(PlayerPoints);
        LerpScore(m_score, to, 1.0f);
        if (!hole) ValidatePoolPoints();
    }
    // A match without a points target counts as reached, so clearing the table is enough to end
    // it.
    const bool reached = target < 1 || PlayerPoints >= target || OtherPoints >= target;
    bool valid = false;
    if (pot.duringShot) {
        valid = true;
        // The turn is kept only if no foul has happened so far. A cue ball that drops later in the
        // same shot sets both flags again in PotCueBall.
        if (!m_cuePottedThisShot && m_firstContactLegal && LegalForShooter(ball, pot.player))
            NeedToChangeQueue = NeedToForceChangeQueue = false;
    } else if (invertTurnIfPottedOnWrongTurn) {
        NeedToChangeQueue = NeedToForceChangeQueue = true;
        cue->NextTurn();
    }
    ball.OnCheckHolle();
    // Must come before the score and the cleared-table test below, as both count this ball.
    cue->PottedBalls.push_back(&ball);
    if (gameRule == GameRule::Solo && target < 1) {
        if (InGameGui* gui = InGameGui::Current()) gui->HideBarBall(true, ball);
        LerpScore(m_score,
                  CalcScore(static_cast<int>(cue->PlayerPottedBalls().size()), PotComboController::Combo(), 0, false),
                  1.0f);
    }

    // Decides whether an ending shows immediately or waits in the queue that OnTurnEvent runs. A
    // pot outside a shot does not wait.
    const bool now = !pot.duringShot || invertTurnIfPottedOnWrongTurn;
    if (static_cast<int>(cue->PottedBalls.size()) >= cue->BallsInPlayCount()) {
        const bool player = pot.player;
        if (reached) {
            // Without a points target the side that clears the table wins.
            if (target < 1 || gameRule == GameRule::Solo) {
                ForceWin = player;
                ForceLose = !player;
            }
            if (gameRule == GameRule::Solo && !hole) {
                // The glove's pot has no stroke, so no end of shot would ever come.
                OtherBlackBallInHolle = player;
                ActivateMenuButtons(true, true);
            } else if (gameRule == GameRule::Solo) {
                OtherBlackBallInHolle = player;
                // Once the balls rest, the player's bar counts the shots left into the score first.
                cue->OnEndShot.Add(
                    [this, player](const CueController::HitBallEvent&) {
                        // Removing the handler makes it run once; otherwise each later shot would
                        // end the match again.
                        if (CueController* c = cueController.Get()) c->OnEndShot.RemoveOwner(this);
                        InGameGui* gui = InGameGui::Current();
                        const engine::Ref<GameManager> self(this);
                        GamePaused = true;
                        // Lifts the pause and opens the result. The reference is checked because
                        // the bar may call this after the manager is gone.
                        const auto end = [self] {
                            if (!self) return;
                            self->GamePaused = false;
                            self->ActivateMenuButtons(true, true);
                        };
                        // If there is no bar, or it returns false, the result is opened directly,
                        // since otherwise the game would stay paused.
                        if (!gui || !gui->SliderPosAdd(end, player)) end();
                    },
                    this);
            } else if (now) {
                ActivateMenuButtons(true, player);
            } else {
                OnceAtNextTurnEvent([this, player] { ActivateMenuButtons(true, player); });
            }
        } else if (now) {
            // The table is empty but neither side has the points, so there is no winner to
            // announce.
            ShowNoBalls();
        } else {
            OnceAtNextTurnEvent([this] { ShowNoBalls(); });
        }
    }
    if (target >= 1 && reached) {
        ValidatePoolPoints();
        const bool player = pot.player;
        if (now)
            ActivateMenuButtons(true, player);
        else
            OnceAtNextTurnEvent([this, player] { ActivateMenuButtons(true, player); });
    }
    return valid;
}

// Records the pot first, then takes one of three paths: the black, the pot that gives out the
// groups, or an ordinary group ball. The black returns false on every path, so it never counts as
// a valid pot, even when it wins.
bool GameManager::PotStandard(BallController& ball, const Pot& pot) {
    CueController* cue = cueController.Get();
    if (!cue) return false;
    ball.OnCheckHolle();
    cue->PottedBalls.push_back(&ball);
    ServerController* holder = Holder();
    if (!holder) return false;
    // The ball is already in the pot list here, so the count handed to CalcScore includes it. The
    // black adds no score.
    if (pot.player && !ball.IsBlack())
        LerpScore(m_score,
                  CalcScore(static_cast<int>(cue->PlayerPottedBalls().size()), PotComboController::Combo(), 0,
                            holder->PointsTarget > 0),
                  1.0f);
    // Reflects the shot so far: a stroke is under way, the first contact was legal and the cue
    // ball is still up.
    const bool keepsTurn = pot.duringShot && !m_cuePottedThisShot && m_firstContactLegal;
    if (ball.IsBlack()) {
        m_blackPottedBy = pot.player ? 1 : -1;
        m_blackPottedThisShot = pot.duringShot;
        // CountGroups sets these flags as soon as a group is complete, so a black that drops after
        // the last group ball in the same shot counts as being on the black.
        const bool onTheBlack = pot.player ? RemainedBlackBall : OtherRemainedBlackBall;
        if (!onTheBlack) {
            if (pot.player) {
                // PotCueBall reads this flag: when it is set, a cue ball the player pots
                // afterwards brings neither ball in hand nor a change of turn.
                if (!TableIsOpened) BlackBallInHolle = true;
                LoseByFoul();
            } else {
                NeedToChangeQueue = NeedToForceChangeQueue = false;
                OtherBlackBallInHolle = true;
                WinNow();
            }
            if (TableIsOpened) return false;
        } else if (!m_firstContactLegal || m_cuePottedThisShot) {
            // The black on a foul shot loses the match.
            if (pot.player) {
                ForceWin = false;
                LoseByFoul();
            } else {
                OtherBlackBallInHolle = true;
                WinNow();
            }
        }
        // When neither branch above has decided the match, the result comes from here: the black
        // lifts the shooter's count to the full number.
        CountGroups();
        return false;
    }
    if (TableIsOpened) {
        TableIsOpened = false;
        // The groups follow the first ball down: the player gets its type if the player potted it,
        // otherwise the opposite one. This happens even on a foul shot.
        SetBallType(pot.player ? ball.ballType : Opposite(ball.ballType));
        if (InGameGui* gui = InGameGui::Current()) gui->HideBarBall(pot.player, ball);
        // Remembered so that an opposing ball dropping later in this shot is not punished under
        // loseIfPotEnemyBall.
        if (pot.duringShot) m_groupsSetThisShot = true;
        if (keepsTurn)
            NeedToChangeQueue = NeedToForceChangeQueue = false;
        else if (!pot.duringShot && invertTurnIfPottedOnWrongTurn)
            cue->NextTurn();
        return true;
    }
    const bool online = !PlayWithAI();
    bool valid = false;
    // The bar is chosen by the ball's group, not by who potted it: a ball of the player's group
    // leaves the player's bar even when the opponent sinks it.
    if (InGameGui* gui = InGameGui::Current()) gui->HideBarBall(ball.ballType == ballType, ball);
    if (ball.ballType == ballType) {
        valid = pot.player;
        // A forced change of turn marks a foul from earlier in the shot and survives; only an
        // unforced one is cancelled by this pot.
        if ((pot.duringShot || online) && pot.player && keepsTurn && !NeedToForceChangeQueue) NeedToChangeQueue = false;
        if (!pot.duringShot && !online && invertTurnIfPottedOnWrongTurn) {
            NeedToChangeQueue = NeedToForceChangeQueue = true;
            cue->NextTurn();
        }
    } else {
        // A ball of the other group is a valid pot only for the opponent. For the player it can
        // cost the match when loseIfPotEnemyBall is on.
        valid = !pot.player;
        // The group was only just given in this shot: the other group's balls that follow are no foul.
        if (pot.player && loseIfPotEnemyBall && !m_groupsSetThisShot) {
            if (pot.duringShot) {
                LoseByFoul();
            } else if (invertTurnIfPottedOnWrongTurn) {
                NeedToChangeQueue = NeedToForceChangeQueue = false;
                cue->NextTurn();
            }
        } else if (pot.duringShot && !online && !pot.player && keepsTurn && !NeedToForceChangeQueue) {
            NeedToChangeQueue = false;
        }
    }
    CountGroups();
    return valid;
}

// The black is counted only for the side noted in m_blackPottedBy, whichever potted list it turns
// up in. All other balls in the side's list count.
int GameManager::CountFor(bool player) const {
    CueController* cue = cueController.Get();
    if (!cue) return 0;
    const auto potted = player ? cue->PlayerPottedBalls() : cue->EnemyPottedBalls();
    int n = 0;
    for (BallController* b : potted)
        if (!b->IsBlack() || m_blackPottedBy == (player ? 1 : -1)) ++n;
    return n;
}

// Compares both sides with the number of balls needed to win. With 14 normal balls and a black,
// need is 14 / 2 + 1 = 8: at 7 a side is on the black, at 8 it has finished. The pot must already
// be in the list when this runs.
void GameManager::CountGroups() {
    CueController* cue = cueController.Get();
    ServerController* holder = Holder();
    if (!cue || !holder) return;
    const int need = cue->NormalBallsInPlayCount() / 2 + (holder->HasBlackBall ? 1 : 0);
    const int mine = CountFor(true);
    const int theirs = CountFor(false);
    if (need == mine || need == theirs) {
        NeedToChangeQueue = NeedToForceChangeQueue = false;
        // The opponent is tested first, so their full count goes before the player's. The loss
        // waits for the next turn event.
        if (need == theirs) {
            ForceLose = true;
            OnceAtNextTurnEvent([this] { ActivateMenuButtons(true, false); });
        } else {
            ForceWin = true;
            OtherBlackBallInHolle = true;
            // Decided when the shot is over: a cue ball that follows the black still loses it.
            if (ShotInProgress)
                OnceAtNextTurnEvent([this] { ActivateMenuButtons(true, true); });
            else
                ActivateMenuButtons(true, true);
        }
    } else if (holder->HasBlackBall && (need - 1 == mine || need - 1 == theirs)) {
        // Both flags are rewritten together, so with 7 balls each both sides are on the black. If
        // neither count is one short of need, the flags keep their values.
        RemainedBlackBall = AfterRemainedBlackBall = need - 1 == mine;
        OtherRemainedBlackBall = AfterOtherRemainedBlackBall = need - 1 == theirs;
    }
}

// Does nothing once the result menu is active, so several fouls in one shot cannot end the match
// twice. If UndoOrLost returns true, the loss is not declared here and ForceLose stays unset.
void GameManager::LoseByFoul() {
    ServerController* holder = Holder();
    if (!holder || holder->menuButtonsIsActive) return;
    if (undoController && undoController->UndoOrLost()) return;
    ForceLose = true;
    ActivateMenuButtons(true, true);
}

// Unlike LoseByFoul, this asks for no undo and declares the result immediately.
void GameManager::WinNow() {
    ForceWin = true;
    ActivateMenuButtons(true, true);
}

void GameManager::OnceAtNextTurnEvent(std::function<void()> action) {
    m_atNextTurnEvent.push_back(std::move(action));
}

void GameManager::OnTurnEvent() {
    std::vector<std::function<void()>> due;
    // The queue is emptied before anything runs, so each action runs once and one that queues
    // another neither disturbs this loop nor runs until the next event.
    due.swap(m_atNextTurnEvent);
    for (auto& action : due)
        action();
}

// Sets the player's group; the opponent's is derived through Opposite wherever it is needed. Bars
// are refreshed for Solo and Standard, while the message is built for Standard only and keeps its
// old text if the format is empty.
void GameManager::SetBallType(BallType type) {
    ballType = type;
    if (gameRule == GameRule::Solo || gameRule == GameRule::Standard) ShowGroupsOnBars();
    if (gameRule != GameRule::Standard) return;
    if (ballTypeMessageRoot) ballTypeMessageRoot->SetActive(true);
    if (BallTypeMessageFormat.empty()) return;
    auto& texts = engine::ui::Localization::Current();
    const std::string group = GroupName(type);
    std::string text = BallTypeMessageFormat;
    ReplaceAll(text, "{BALL_TITLE}", texts.Format("GAME_YOUARETYPE", {group}));
    ReplaceAll(text, "{BALL_MESSAGE}", texts.Format("GAME_OBJECTIVE", {group}));
    // A negative type would give no usable index, so it is raised to 0: a type of -1 becomes "0".
    ReplaceAll(text, "{BALL_EMOJI}", std::to_string(std::max(static_cast<int>(type), 0)));
    ballTypeMessage = text;
}

// Rebuilds the bars from the balls the match started with. Solo puts every living ball except the
// cue ball on the player's bar; otherwise a ball that belongs to neither group is left out.
void GameManager::ShowGroupsOnBars() {
    InGameGui* gui = InGameGui::Current();
    CueController* cue = cueController.Get();
    if (!gui || !cue || cue->startBallControllers.empty()) return;
    std::vector<BallController*> mine, theirs;
    for (BallController* b : cue->startBallControllers) {
        if (!engine::IsAlive(b) || b->IsMain()) continue;
        if (gameRule == GameRule::Solo)
            mine.push_back(b);
        else if (b->ballType == ballType)
            mine.push_back(b);
        else if (b->ballType == Opposite(ballType))
            theirs.push_back(b);
    }
    gui->ShowBarBalls(true, mine);
    if (gameRule == GameRule::Standard) gui->ShowBarBalls(false, theirs);
}

// Under Standard this uses the same formula for need as CountGroups, and the two must change
// together. Under other rules the last ball is down when the pot list reaches the number in play.
bool GameManager::IsLastBall() const {
    CueController* cue = cueController.Get();
    const ServerController* holder = Holder();
    if (!cue || !holder) return false;
    if (gameRule != GameRule::Standard) return static_cast<int>(cue->PottedBalls.size()) >= cue->BallsInPlayCount();
    const int need = cue->NormalBallsInPlayCount() / 2 + (holder->HasBlackBall ? 1 : 0);
    return need == CountFor(true) || need == CountFor(false);
}

void GameManager::ResetBall(BallController& ball) {
    StartRoutine(RespotRoutine(&ball));
}

engine::Routine GameManager::RespotRoutine(BallController* target) {
    // The ball can be destroyed during the waits, so it is held by reference and tested again
    // before use after them.
    engine::Ref<BallController> ball(target);
    co_await engine::NextFixedStep{};
    if (!ball) co_return;
    ball->SetReflectionVisible(false);
    if (CueController* cue = cueController.Get()) cue->OnBallIsOut(true);
    co_await engine::WaitSeconds{2.0};
    // A vanished cue controller also ends the wait, which would otherwise never finish; the check
    // after it then leaves.
    auto rests = engine::WaitUntil{[this] { return !cueController || cueController->othersSleeping; }};
    co_await rests;
    CueController* cue = cueController.Get();
    if (!ball || !cue) co_return;
    // The table centre is the default for any ball. A cue ball prefers its original position from
    // the ball manager, then mainBallPoint.
    engine::Vec3 spot = cue->centerPoint ? cue->centerPoint->position() : engine::Vec3(0.0f);
    if (ball->IsMain() && cue->ballManager)
        spot = cue->ballManager->GetOriginalPosition(*ball);
    else if (ball->IsMain() && cue->mainBallPoint)
        spot = cue->mainBallPoint->position();
    ball->ResetPosition(spot, false);
    ball->SetReflectionVisible(true);
    co_await engine::NextFixedStep{};
    if (!ball) co_return;
    // Switched off and on only after another fixed step, so the physics has run once since the
    // ball was moved.
    ball->gameObject().SetActive(false);
    ball->gameObject().SetActive(true);
}
