/*
 * Keeps a player card's turn highlight and ball tray up to date. OnAwakeGameManager empties the
 * tray and subscribes to the ServerController's queue event, which then drives the highlight until
 * OnDestroy unsubscribes. AddGuiBall fills the numbered slots in order and RemoveGuiBall empties
 * them from the end, sharing the black-ball flags with GameManager. The static preference calls
 * need no card at all.
 */
#include "ingame_ui/ProfileCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ingame_ui/GuiBall.h"
#include "match/GameManager.h"
#include "match/ServerController.h"

namespace {
engine::ui::Image* LookOf(GuiBall* ball) {
    return ball ? ball->gameObject().GetComponent<engine::ui::Image>() : nullptr;
}
} // namespace

void ProfileCard::SetUserDate(const std::string& key, int value) {
    engine::PreferenceStore::Current().SetInt(key, value);
}

int ProfileCard::GetUserDate(const std::string& key) {
    // A key that was never stored reads as 0, the same as a stored 0.
    return engine::PreferenceStore::Current().GetInt(key, 0);
}

void ProfileCard::OnAwakeGameManager() {
    if (winner) winner->gameObject().SetActive(false);
    if (WantToPlayAgain) WantToPlayAgain->gameObject().SetActive(false);
    guiBalls.clear();
    if (!balls) balls = transform().Find("Balls");
    // Slots are named from Ball_1 upwards. Only their images are disabled, so AddGuiBall can still
    // find the objects and turn them on.
    if (balls)
        for (int k = 1; k <= balls->childCount(); ++k)
            if (engine::Transform* child = balls->Find("Ball_" + std::to_string(k)))
                if (auto* image = child->gameObject().GetComponent<engine::ui::Image>()) image->SetEnabled(false);
    ServerController* holder = ServerController::instance();
    if (!holder) return;
    // The event reports later changes only, so the first state is set by hand. Comparing the two
    // flags lights the main card on my turn and the other card when both are false.
    SetActive(holder->IsMyQueue == isMain);
    // The handler captures a raw pointer, so `this` is also given as owner for OnDestroy to remove
    // it by.
    holder->OnChangeQueueEvent.Add([this](bool mine) { ChangeBack(mine); }, this);
    m_subscribed = true;
}

void ProfileCard::OnDestroy() {
    if (!m_subscribed) return;
    if (ServerController* holder = ServerController::instance()) holder->OnChangeQueueEvent.RemoveOwner(this);
}

void ProfileCard::SetActive(bool value) {
    if (back) back->color = value ? activeBack : inactiveBack;
}

void ProfileCard::ChangeBack(bool myTurn) {
    SetActive(myTurn == isMain);
}

void ProfileCard::AddGuiBall(int id, engine::Color look) {
    if (!balls) return;
    // The slot follows from the count: with three balls held, the next goes to Ball_4. Without
    // such a slot the ball is dropped and the list stays unchanged.
    engine::Transform* slot = balls->Find("Ball_" + std::to_string(guiBalls.size() + 1));
    if (!slot) return;
    GuiBall* ball = slot->gameObject().GetComponent<GuiBall>();
    if (!ball) ball = slot->gameObject().AddComponent<GuiBall>();
    guiBalls.push_back(ball);
    ball->id = id;
    if (engine::ui::Image* image = LookOf(ball)) {
        image->color = look;
        image->SetEnabled(true);
    }
}

GuiBall* ProfileCard::FaindGuiBallById(int id) const {
    for (GuiBall* ball : guiBalls)
        if (ball && ball->id == id) return ball;
    return nullptr;
}

// The tray holds what the side still has to pot; it shrinks from its end.
void ProfileCard::RemoveGuiBall(int id) {
    if (guiBalls.empty()) return;
    GameManager* referee = gameManager.Get();
    if (guiBalls.size() == 1 && referee) {
        bool& onTheBlack = isMain ? referee->RemainedBlackBall : referee->OtherRemainedBlackBall;
        // The first call that finds one ball left turns it into the black, whatever `id` was
        // passed, and records that in GameManager. The next call removes it.
        if (!onTheBlack) {
            GuiBall* last = guiBalls.front();
            last->id = 8;
            if (engine::ui::Image* image = LookOf(last)) image->color = blackBall;
            onTheBlack = true;
            return;
        }
    }
    GuiBall* last = guiBalls.back();
    // The last ball moves into the gap: removing 2 from 1, 2, 3, 4 leaves 1, 4, 3. An unknown id
    // changes nothing.
    if (last->id != id) {
        GuiBall* shown = FaindGuiBallById(id);
        if (!shown) return;
        if (engine::ui::Image* from = LookOf(last))
            if (engine::ui::Image* to = LookOf(shown)) to->color = from->color;
        shown->id = last->id;
    }
    guiBalls.pop_back();
    engine::Destroy(&last->gameObject());
}
