/*
 * Keeps one player's bar of the match HUD in step with the match. LateUpdate polls
 * ServerController and GameManager each frame and rewrites the clocks, the ball count and the
 * shots left; the referee's turn events, bound from OnEnable to OnDisable, add the lost-shot
 * animation. After a match SliderPosAdd takes the shots label away from the manager and starts a
 * coroutine that flies hearts to the score bar, each raising the score. That coroutine and the
 * hearts share CurrentHeart and CurrentPercentage, which lets the next heart leave before the last
 * one has landed.
 */
#include "ingame_ui/ProfileUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ingame_ui/BallUI.h"
#include "ingame_ui/ClockText.h"
#include "match/GameManager.h"
#include "match/PotComboController.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/CueController.h"

#include <cstdio>

namespace Korvane::UI::InGame {

namespace {
// A missing label is skipped, so a bar may leave parts unset.
void WriteNumber(engine::ui::Text* label, int value) {
    if (!label) return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    label->SetText(buffer);
}
} // namespace

// Steps by one up to 5, then by two, then by three from 12 on, so many shots don't take long to
// count. From a heart below movesLeft the result never passes movesLeft: 20 shots give 1, 2, 3, 4,
// 5, 7, 9, 11, 13, 16, 19, 20.
int ProfileUI::NextHeart(int heart, int movesLeft) {
    if (heart <= 4) return heart + 1;
    if (heart <= 11) return heart + 1 < movesLeft ? heart + 2 : heart + 1;
    return heart + 3 > movesLeft ? movesLeft : heart + 3;
}

std::vector<int> ProfileUI::HeartSequence(int movesLeft) {
    std::vector<int> hearts;
    for (int i = 1; i <= movesLeft; i = NextHeart(i, movesLeft)) {
        hearts.push_back(i);
        // The last heart must end the loop here: NextHeart(20, 20) is 20 again, so the loop
        // condition alone would never fail. Zero moves never enter the loop and give an empty
        // list.
        if (i >= movesLeft) break;
    }
    return hearts;
}

void ProfileUI::Start() {
    const ServerController* holder = ServerController::instance();
    if (!holder) return;
    // A limit of zero or less hides its part of the bar.
    if (turnRoot) turnRoot->SetActive(holder->maxShots > 0);
    if (timerRoot) timerRoot->SetActive(holder->timeLimit > 0.0f);
    const GameRule rule = holder->gameRule();
    const int inPlay = holder->ballsInPlay;
    for (size_t k = 0; k < ballsUI.size(); ++k) {
        BallUI* icon = ballsUI[k];
        if (!icon) continue;
        const int at = static_cast<int>(k);
        // Standard splits the balls between two bars: 15 in play enable 7 icons here. Solo leaves
        // one ball out, so 10 in play enable 9, but none if the bar has fewer than 10 icons.
        const bool enable = (rule == GameRule::Standard && at < inPlay / 2) ||
                            (rule == GameRule::Solo && static_cast<int>(ballsUI.size()) >= inPlay && at < inPlay - 1);
        if (enable) icon->EnableBall(true);
        // Solo fills the player's icons at the referee's start, which may have run first.
        if (rule == GameRule::Standard && gameManager && gameManager->TableIsOpened) icon->HideBall();
    }
}

void ProfileUI::OnEnable() {
    if (GameManager* referee = gameManager.Get()) {
        // The lambdas hold a raw this, so they are registered under this as owner and OnDisable
        // can remove them together.
        referee->onTurnChange.Add([this](bool player) { OnTurnChange(player); }, this);
        referee->onTurnContinue.Add([this](bool player) { OnTurnContinue(player); }, this);
        if (MovesFromManager) WriteTurns(referee->ShotsCount());
    }
    RefreshUI();
}

void ProfileUI::OnDisable() {
    if (GameManager* referee = gameManager.Get()) {
        referee->onTurnChange.RemoveOwner(this);
        referee->onTurnContinue.RemoveOwner(this);
    }
}

void ProfileUI::LateUpdate() {
    RefreshUI();
}

void ProfileUI::WriteTurns(int shots) {
    WriteNumber(turnCount, shots);
}

void ProfileUI::RefreshTurn() {
    if (GameManager* referee = gameManager.Get(); referee && MovesFromManager) WriteTurns(referee->ShotsCount());
}

void ProfileUI::RefreshUI() {
    const ServerController* holder = ServerController::instance();
    GameManager* referee = gameManager.Get();
    if (!holder || !referee) return;
    const GameRule rule = holder->gameRule();
    if (turnTimerRoot) turnTimerRoot->SetActive(rule != GameRule::Solo && holder->IsMyQueue);
    if (turnTimerCount) {
        // Both clocks share m_scratch to spare a string per frame, so each text must be set before
        // the next one is built.
        ClockText(m_scratch, referee->ShotCurrentTime);
        turnTimerCount->SetText(m_scratch);
    }
    if (timerCount) {
        // The match clock counts down: a limit of 60 with 45 used shows 15.
        ClockText(m_scratch, holder->timeLimit - referee->TotalPlayerTime);
        timerCount->SetText(m_scratch);
    }
    if (rule == GameRule::Solo && ballsRoot) ballsRoot->SetActive(IsPlayerBar);
    WriteBallsCount();
    RefreshTurn();
}

void ProfileUI::WriteBallsCount() {
    if (!ballsCount) return;
    const ServerController* holder = ServerController::instance();
    GameManager* referee = gameManager.Get();
    const CueController* cue = referee ? referee->CueControllerOrNull() : nullptr;
    if (!holder || !cue) return;
    // Half of the normal balls make one side's group, rounded down: 15 give 7.
    const int half = cue->NormalBallsInPlayCount() / 2;
    const int target = holder->PointsTarget;
    const int points = IsPlayerBar ? referee->PlayerPoints : referee->OtherPoints;
    const auto potted = [&] {
        return static_cast<int>(IsPlayerBar ? cue->PlayerPottedBalls().size() : cue->EnemyPottedBalls().size());
    };
    int shown = 0, of = 0;
    switch (holder->gameRule()) {
    case GameRule::Simple:
        if (target > 0) {
            shown = points;
            of = target;
        } else {
            const int left = static_cast<int>(IsPlayerBar ? cue->PlayerBalls().size() : cue->EnemyBalls().size());
            // Without a points target the potted count is derived from what is left: a half of 7
            // with 3 left shows 4/7. It is held at 0 when more balls are left than half.
            shown = half - left < 0 ? 0 : half - left;
            of = half;
        }
        break;
    case GameRule::Standard:
        shown = potted();
        // The black ball is one more to pot after the group, so 7 becomes 8.
        of = half + (holder->HasBlackBall ? 1 : 0);
        break;
    default:
        if (target > 0) {
            shown = points;
            of = target;
        } else {
            shown = potted();
            of = holder->ballsInPlay - 1;
        }
        break;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", shown, of);
    ballsCount->SetText(buffer);
}

void ProfileUI::OnTurnChange(bool isPlayerTurn) {
    GameManager* referee = gameManager.Get();
    const ServerController* holder = ServerController::instance();
    if (!referee || !holder) return;
    // PrevTurns holds the count at the last turn event, so the animation plays only if a shot was
    // really used up. It must be compared before it is updated below. Here it plays as the turn
    // passes to the other side.
    if (animator && holder->maxShots > 0 && !isPlayerTurn && referee->ShotsCount() != PrevTurns)
        animator->SetTrigger("MinusTurn");
    RefreshTurn();
    PrevTurns = referee->ShotsCount();
}

void ProfileUI::OnTurnContinue(bool isPlayerTurn) {
    (void)isPlayerTurn;
    GameManager* referee = gameManager.Get();
    const ServerController* holder = ServerController::instance();
    if (!referee || !holder) return;
    // In solo the turn may continue with the same player, so a used shot is animated here too.
    if (animator && holder->maxShots > 0 && holder->gameRule() == GameRule::Solo && referee->ShotsCount() != PrevTurns)
        animator->SetTrigger("MinusTurn");
    RefreshTurn();
    PrevTurns = referee->ShotsCount();
}

void ProfileUI::SetTurnTimer(const std::string& time, float normalizedTime) {
    (void)time;
    // Only the fill is set; the digits of the shot clock come from RefreshUI.
    if (turnTimerFill) turnTimerFill->fillAmount = normalizedTime;
}

void ProfileUI::ShowBalls(const std::vector<BallController*>& balls) {
    if (ballsUI.empty()) return;
    for (size_t k = 0; k < balls.size() && k < ballsUI.size(); ++k) {
        BallUI* icon = ballsUI[k];
        const BallController* ball = balls[k];
        if (!icon || !ball) continue;
        // A negative ID turns into a huge size_t, so the range checks below reject it as well.
        const auto id = static_cast<size_t>(ball->ID());
        if (use3DBall) {
            if (id < ball3DMaterials.size()) icon->ShowBall3D(*ball, ball3DMaterials[id]);
        } else if (id < ball2DColors.size()) {
            icon->ShowBall2D(*ball, ball2DColors[id]);
        }
    }
}

void ProfileUI::ShowBall(const BallController& ball) {
    const auto id = static_cast<size_t>(ball.ID());
    for (BallUI* icon : ballsUI) {
        // Takes the first hidden icon that already carries this ID. Icons get their IDs elsewhere,
        // so a ball that was never given one changes nothing.
        if (!icon || icon->IsVisible || icon->ID != ball.ID()) continue;
        if (use3DBall && id < ball3DMaterials.size())
            icon->ShowBall3D(ball, ball3DMaterials[id]);
        else if (!use3DBall && id < ball2DColors.size())
            icon->ShowBall2D(ball, ball2DColors[id]);
        // Stops at the first match even when no material or colour exists for the ID.
        return;
    }
}

void ProfileUI::HideBall(const BallController& ball) {
    for (BallUI* icon : ballsUI)
        if (icon && icon->IsVisible && icon->ID == ball.ID()) {
            icon->HideBall();
            return;
        }
}

void ProfileUI::ChangeDarkness(bool isDark) {
    // Undimming sets alpha to 1, not to what the image had before, so a half-transparent image
    // would come back opaque.
    for (engine::ui::Graphic* image : darkImages)
        if (image) image->color.a = isDark ? alpha : 1.0f;
}

void ProfileUI::SliderPosAdd(std::function<void()> onEndAddMoves, bool isWinner) {
    // Must be off before the count starts, or RefreshTurn would write the manager's number over
    // the countdown in every frame.
    MovesFromManager = false;
    m_calculating = true;
    StartRoutine(AddMovesRoutine(std::move(onEndAddMoves), isWinner));
}

// Waits for the running score animation, flies the hearts if the match was won with shots left,
// waits for the score to settle and then reports. A loss or a missing referee skips the hearts,
// but OnFinishCalc and onEnd still run.
engine::Routine ProfileUI::AddMovesRoutine(std::function<void()> onEnd, bool isWinner) {
    auto scoring = engine::WaitWhile{[this] { return gameManager && gameManager->ScoreAnimating(); }};
    co_await scoring;
    OnStartCalc.Fire();
    GameManager* referee = gameManager.Get();
    const int moves = referee ? referee->ShotsCount() : 0;
    if (referee) referee->PauseCalculatingTime();
    // moves > 0 also guards the division by moves below.
    if (referee && isWinner && moves > 0) {
        const CueController* cue = referee->CueControllerOrNull();
        const int potted = cue ? static_cast<int>(cue->PlayerPottedBalls().size()) : 0;
        const float heartScore = referee->CalcScore(potted, Core::Combo::PotComboController::Combo(), moves, true) /
                                 static_cast<float>(moves);
        // Each heart tops up from the score the count started with, so the hearts add up exactly.
        const float base = referee->Score();
        // Skipped numbers lose no score, since each target is computed from i. With 10 moves, a
        // base of 1000 and 50 per heart, the fifth heart aims at 1250, the next (i = 7) at 1350
        // and the last at 1500.
        for (int i = 1; i <= moves; i = NextHeart(i, moves)) {
            engine::GameObject* heart = MakeHeart();
            WriteTurns(moves - i);
            CurrentHeart = heart;
            // Reset before the heart's routine starts, or the wait below could pass on the value
            // left by the previous heart.
            CurrentPercentage = 0.0f;
            if (heart) {
                const engine::Vec2 from = engine::ui::RectTransform::Of(*heart).anchoredPosition;
                StartRoutine(HeartRoutine(heart, from, turnIconCurveDuration));
            } else {
                // No heart will report progress, so it counts as landed and the wait below ends at
                // once.
                CurrentPercentage = 1.0f;
            }
            // The manager may be gone after a wait; the loop ends, but the finish below is still
            // reported.
            if (!gameManager) break;
            gameManager->LerpScore(gameManager->Score(), base + heartScore * static_cast<float>(i),
                                   turnIconCurveDuration + 1.0f);
            // With a rate of 0.5 the next heart leaves when this one is halfway.
            auto flying = engine::WaitWhile{[this] { return CurrentPercentage < heartProgressRate; }};
            co_await flying;
            co_await engine::EndOfFrame{};
            if (turnIconDelay > 0.0f) co_await engine::WaitSeconds{turnIconDelay};
            if (i >= moves) break;
        }
    }
    auto settling = engine::WaitWhile{[this] { return gameManager && gameManager->ScoreAnimating(); }};
    co_await settling;
    co_await engine::EndOfFrame{};
    if (gameManager) gameManager->ResumeCaulculatingTime();
    // Cleared before the event and the callback, so that handlers already see Calculating() as
    // false.
    m_calculating = false;
    OnFinishCalc.Fire();
    if (onEnd) onEnd();
}

// Builds a copy of the shots icon under the same parent, at the icon's place. Null means there is
// no icon or parent to copy from.
engine::GameObject* ProfileUI::MakeHeart() {
    if (!turnIcon) return nullptr;
    engine::ui::RectTransform& icon = turnIcon->rectTransform();
    engine::ui::RectTransform* parent = icon.parentRect();
    if (!parent) return nullptr;
    engine::GameObject* heart = engine::GameObject::Create("Heart", &parent->gameObject().transform());
    auto& rect = engine::ui::RectTransform::Of(*heart);
    // With both anchors on one point, sizeDelta is the full size rather than a margin.
    rect.anchorMin = rect.anchorMax = parent->pivot;
    rect.sizeDelta = icon.size();
    // Local to the parent, whose origin is its pivot: where the shots icon is now.
    rect.anchoredPosition = parent->CanvasToLocal(icon.CanvasCenter());
    auto* image = heart->AddComponent<engine::ui::Image>();
    image->sprite = turnIcon->sprite;
    image->color = turnIcon->color;
    // The flying copy must not catch taps meant for what lies under it.
    image->raycastTarget = false;
    return heart;
}

engine::Routine ProfileUI::HeartRoutine(engine::GameObject* heart, engine::Vec2 from, float duration) {
    // The heart can be destroyed during any wait, so this reference is tested before rect or heart
    // is touched again.
    engine::Ref<engine::GameObject> object(heart);
    auto& rect = engine::ui::RectTransform::Of(*heart);
    const engine::ui::RectTransform* parent = rect.parentRect();
    // Worked out anew each frame, so the flight follows a target that moves. Without a target the
    // heart stays where it started.
    const auto target = [&] {
        return sliderIconTarget && parent ? parent->CanvasToLocal(sliderIconTarget->CanvasCenter()) : from;
    };
    float elapsed = 0.0f;
    float p = 0.0f;
    // Stops about one frame early and lets the line after the loop put the heart exactly on the
    // target. A duration of zero gives p = 1 at once and ends after a single frame.
    while (object && p < 1.0f - engine::Time::Get().deltaTime) {
        p = duration > 0.0f ? elapsed / duration : 1.0f;
        const engine::Vec3 curve = turnIconCurve.Vector3(p);
        const engine::Vec2 at = from + (target() - from) * p;
        // The curve multiplies the whole position, not an offset, so a value of 1 on both axes
        // gives a straight line.
        rect.anchoredPosition = engine::Vec2(at.x * curve.x, at.y * curve.y);
        const engine::Vec3 scale = turnIconScale.Vector3(p);
        heart->transform().SetLocalScale(scale);
        // Once a newer heart has left, the older one flies on but no longer reports, so it can't
        // release the newer heart's wait.
        if (CurrentHeart == heart) CurrentPercentage = p;
        elapsed += engine::Time::Get().deltaTime;
        co_await engine::NextFrame{};
    }
    if (!object) co_return;
    rect.anchoredPosition = target();
    if (CurrentHeart == heart) {
        CurrentPercentage = 1.0f;
        CurrentHeart = nullptr;
    }
    engine::Destroy(heart);
}

} // namespace Korvane::UI::InGame
