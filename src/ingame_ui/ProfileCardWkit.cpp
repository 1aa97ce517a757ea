/*
 * Runs a player card: labels, points, shot clock, turn highlight and ball tray. OnAwakeGameManager
 * fills the labels, resets the clock and subscribes to the ServerController's queue event, which
 * recolours the card until OnDestroy. The tray has two forms: when `balls` has entries they are
 * lit by Start and hidden one by one, otherwise `guiBalls` shrinks from its end and shares the
 * black-ball flags with GameManager.
 */
#include "ingame_ui/ProfileCardWkit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ingame_ui/BallUI.h"
#include "ingame_ui/GuiBallWkit.h"
#include "match/GameManager.h"
#include "match/ServerController.h"

namespace {
void Number(engine::ui::Text* label, int value) {
    // A negative value means there is nothing to show and blanks the label; the shorter
    // OnAwakeGameManager passes -1 for coins and high score.
    if (label) label->SetText(value < 0 ? std::string() : std::to_string(value));
}
} // namespace

void ProfileCardWkit::OnAwakeGameManager(GameManager* reference, const std::string& name, int level, int coinsValue,
                                         int highscore) {
    gameManager = reference;
    timeSliderValue(1.0f);
    guiBalls.clear();
    if (!wkitBallsRoot) wkitBallsRoot = transform().Find("Balls");
    if (wkitBallsRoot)
        for (int k = 1; k <= wkitBallsRoot->childCount(); ++k)
            if (engine::Transform* child = wkitBallsRoot->Find("Ball_" + std::to_string(k)))
                if (auto* ball = child->gameObject().GetComponent<GuiBallWkit>()) {
                    ball->Hide();
                    ball->HideBall();
                }
    if (playerName) playerName->SetText(name);
    if (playerNameTMP) playerNameTMP->SetText(name);
    Number(playerLevel, level);
    Number(coins, coinsValue);
    Number(highScore, highscore);
    timeSliderValue(1.0f);
    UpdatePoints(0);
    ServerController* holder = ServerController::instance();
    // Points appear only on the main card, under the Solo rule and with a target above zero.
    if (playerPoints)
        playerPoints->gameObject().SetActive(holder && holder->PointsTarget > 0 &&
                                             holder->gameRule() == GameRule::Solo && IsMain);
    // The labels are filled by now, so a card without a ServerController still shows its data but
    // doesn't follow turns.
    if (!holder) return;
    SetActive(holder->IsMyQueue == IsMain);
    holder->OnChangeQueueEvent.Add([this](bool mine) { ChangeBack(mine); }, this);
    m_subscribed = true;
}

void ProfileCardWkit::OnDestroy() {
    if (!m_subscribed) return;
    if (ServerController* holder = ServerController::instance()) holder->OnChangeQueueEvent.RemoveOwner(this);
}

void ProfileCardWkit::Start() {
    const ServerController* holder = ServerController::instance();
    if (!holder) return;
    const GameRule rule = holder->gameRule();
    const int inPlay = holder->ballsInPlay;
    for (size_t k = 0; k < balls.size(); ++k) {
        if (!balls[k]) continue;
        const int at = static_cast<int>(k);
        // With 16 balls in play, Standard lights indices 0 to 7 and Solo 0 to 14. Under any other
        // rule every slot is disabled.
        balls[k]->EnableBall((rule == GameRule::Standard && at < inPlay / 2) ||
                             (rule == GameRule::Solo && at < inPlay - 1));
    }
}

float ProfileCardWkit::timeSliderValue() const {
    return m_timeSlider ? m_timeSlider->fillAmount : 0.0f;
}

void ProfileCardWkit::timeSliderValue(float value) {
    if (m_timeSlider) m_timeSlider->fillAmount = value;
    if (!m_timeSliderTween) return;
    // Exactly PULSE_BELOW counts as not low. The activeSelf checks make the object switch only on
    // a crossing, so frequent updates don't restart the pulse, and the colour is restored just
    // once, when it stops.
    if (value < PULSE_BELOW) {
        if (!m_timeSliderTween->activeSelf()) m_timeSliderTween->SetActive(true);
    } else if (m_timeSliderTween->activeSelf()) {
        m_timeSliderTween->SetActive(false);
        if (m_timeSlider && !colors.empty()) m_timeSlider->color = colors[0];
    }
}

void ProfileCardWkit::UpdatePoints(int points) {
    if (!playerPoints) return;
    // The label's own text is the template and is saved before the first overwrite; otherwise the
    // second call would find no {0} left. With "{0}/50" and 12 points the label reads "12/50".
    if (PointStructure.empty()) PointStructure = playerPoints->text;
    std::string text = PointStructure;
    const std::string value = std::to_string(points);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    playerPoints->SetText(text);
}

void ProfileCardWkit::SetActive(bool value) {
    // Both looks are needed, so with fewer than two colours the card keeps its current one.
    if (colors.size() < 2) return;
    const engine::Color& look = value ? colors[0] : colors[1];
    if (levelIcon) levelIcon->color = look;
    if (m_timeSlider) m_timeSlider->color = look;
}

void ProfileCardWkit::ChangeBack(bool myTurn) {
    SetActive(myTurn == IsMain);
}

GuiBallWkit* ProfileCardWkit::FaindGuiBallById(int id) const {
    for (GuiBallWkit* ball : guiBalls)
        if (ball && ball->id() == id) return ball;
    return nullptr;
}

void ProfileCardWkit::RemoveGuiBall(int id) {
    // In this form balls keep their places: each match among the first BallsOnUI entries is
    // hidden, the list keeps its size and the black-ball flags aren't touched.
    if (!balls.empty()) {
        for (int k = 0; k < BallsOnUI && k < static_cast<int>(balls.size()); ++k)
            if (balls[static_cast<size_t>(k)] && balls[static_cast<size_t>(k)]->ID == id)
                balls[static_cast<size_t>(k)]->HideBall();
        return;
    }
    if (guiBalls.empty()) return;
    GameManager* referee = gameManager.Get();
    if (guiBalls.size() == 1 && referee) {
        // A reference, so setting it below writes to GameManager's own field. That makes the last
        // ball turn black once and be removed on the following call.
        bool& onTheBlack = IsMain ? referee->RemainedBlackBall : referee->OtherRemainedBlackBall;
        if (!onTheBlack) {
            guiBalls.front()->id(8);
            guiBalls.front()->ShowBall(blackBall, false);
            onTheBlack = true;
            return;
        }
    }
    GuiBallWkit* last = guiBalls.back();
    if (last->id() != id) {
        GuiBallWkit* shown = FaindGuiBallById(id);
        if (!shown) return;
        // The gap takes over the last ball's id and colour. The flag passed to ShowBall is false
        // for ids 1 to 7 and true otherwise, so 12 gives true.
        const int lastId = last->id();
        shown->ShowBall(last->color(), lastId <= 0 || lastId > 7);
        shown->id(lastId);
    }
    // The slot is hidden, not destroyed, so its object stays in the tray.
    last->HideBall();
    guiBalls.pop_back();
}
