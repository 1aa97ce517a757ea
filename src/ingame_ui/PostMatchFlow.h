#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CueData;
class GameManager;
class MatchCardData;

// From the result to the next step: the level-failed popup with its retry, the level-complete
// popup with the next career level or the menu, the cue a won level unlocks, the offer held for
// the menu, and the review prompt or an interstitial. Lives on the match screen's object and is
// bound to InGameGuiController::postMatch.
class PostMatchFlow final : public engine::Behaviour {
public:
    // What the menu side takes over; the menus bind these, the match screen can't see them.
    struct MenuHandOver {
        std::function<void(bool open, float delay)> autoOpenPopup;
        std::function<void()> startOnCareer;
        // Back from a club match against the computer the older menu opens on its club list.
        std::function<void()> startOnClassic;
        std::function<void(int index)> playSound;
    };
    inline static MenuHandOver Menu;
    // Asks one bundle offer whether it is due (showing it when autoShow); no offers when unset.
    inline static std::function<bool(const std::string& packID, bool autoShow)> OfferCheck;

    // The review prompt and the interstitial; the services' own when unset.
    inline static std::function<bool(int level)> ReviewCheck;
    inline static std::function<void()> ReviewShow;
    inline static std::function<int()> ReviewFirstStage;
    inline static std::function<void()> Interstitial;

    static constexpr int SOUND_WIN = 1;
    static constexpr int SOUND_LOSS = 2;

    void ShowPostMatch(GameManager& referee, bool winner);
    bool CheckForPopupOffer(bool autoShow);
    void CheckCueReward(std::function<void()> confirm);
    void NextLevel();
    void NextLevel(const MatchCardData& match);
    void MainMenuFocusOnNext();
    void NextLevelWithDelay(float delay) { MainMenuFocusOnNextWithDelay(delay); }
    void MainMenuFocusOnNextWithDelay(float delay);

    int RetryCost() const { return m_retryCost; }
    const MatchCardData* NextCard() const { return m_nextCard; }
    // The retry cost of a failed level: the stake past the free levels, else nothing.
    static int RetryCostFor(int careerLevel, int freeReplayLevels, int stake);

    void OnDestroy() override;

private:
    void ShowLevelFailed(GameManager& referee);
    void ShowLevelComplete(GameManager& referee);
    void Retry();
    void GiveUp();
    void BuyChips();
    void ToMenu();
    void Next();
    void ReplayFromStore(int chips);
    void StopStoreWatch();
    std::function<void()> Bound(void (PostMatchFlow::*action)());
    static void HidePopups();
    static void AskReviewOrInterstitial(int level);
    static const MatchCardData* FollowingCard(int careerLevel);
    bool LeadsOn(GameManager& referee) const;

    engine::Ref<GameManager> m_referee;
    int m_retryCost = 0;
    const MatchCardData* m_nextCard = nullptr;
    bool m_watchingStore = false;
    engine::Event<>::Handle m_storeHandle = 0;
    // The cue popups show these; kept alive while their popups may be on screen.
    std::vector<std::shared_ptr<CueData>> m_shownCues;
};
