/*
 * Opens the platform's achievements and leaderboards, and switches its own object off in Awake
 * when neither Google Play Games nor Game Center is in use.
 */
#include "menus/PlayServicesButton.h"

#include "boot/Consts.h"
#include "engine/core/GameObject.h"
#include "services/GameServices.h"

void PlayServicesButton::Awake() {
    if (Consts::useGPGS || Consts::useGameCenter)
        InitSinglenton(false);
    else
        gameObject().SetActive(false);
}

void PlayServicesButton::ShowAchievements() {
    Plimber::Game::GameServices::AchievementShow();
}

void PlayServicesButton::ShowLeaderboards() {
    Plimber::Game::GameServices::LeaderboardShow();
}
