/*
 * Decides what follows a finished match. ShowPostMatch keeps a reference to the referee and, from
 * the result and QuickEnd, either moves on at once or raises the failed or the complete popup. The
 * popup's buttons come back later through Bound callbacks, which work from m_retryCost and
 * m_nextCard, so both must be set before the popup is built. The two ways out of the complete
 * popup pass through CheckCueReward, which unlocks a due cue and shows it before the next level or
 * the menu. A retry the player can't pay leads to the store, which is watched until a large enough
 * pack is bought.
 */
#include "ingame_ui/PostMatchFlow.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/CueData.h"
#include "data/Currency.h"
#include "data/GameDataBase.h"
#include "data/MatchCardData.h"
#include "data/Profile.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/PopupSystem.h"
#include "match/BundleShopData.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "services/AdsManager.h"
#include "services/AppReview.h"
#include "table/BallManager.h"
#include "table/CueController.h"

namespace {

using Korvane::UI::Popup::ButtonData;
using Korvane::UI::Popup::CurrencyButtonData;
using Korvane::UI::Popup::PopupSystem;
using Bets = Korvane::UI::CurrencyCore::CurrencyUI::Currency;

std::string Text(const char* key) {
    return engine::ui::Localization::Current().Get(key);
}

bool AgainstComputer(const ServerController& holder) {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI && !holder.aiBot();
}

// Gives 0 without a database, which makes FollowingCard return null for every level.
int CareerCardCount() {
    return Consts::gameDB ? static_cast<int>(Consts::gameDB->CarreerMatchData().size()) : 0;
}

} // namespace

// With 5 free levels and a stake of 100, level 5 costs 0 and level 6 costs 100. Outside the career
// the level is -1, which stays free as long as freeReplayLevels is not below -1.
int PostMatchFlow::RetryCostFor(int careerLevel, int freeReplayLevels, int stake) {
    return careerLevel > freeReplayLevels ? stake : 0;
}

// The level itself is the index, with nothing added: among 10 cards, level 3 gives index 3, the
// fourth card, and level 10 gives null. A level of -1 gives null too. The pointer belongs to the
// database.
const MatchCardData* PostMatchFlow::FollowingCard(int careerLevel) {
    if (careerLevel < 0 || careerLevel >= CareerCardCount()) return nullptr;
    return Consts::gameDB->CarreerMatchData()[static_cast<size_t>(careerLevel)].get();
}

bool PostMatchFlow::LeadsOn(GameManager& referee) const {
    const CueController* cue = referee.CueControllerOrNull();
    // A table without a placed formation has nothing holding it back.
    return !cue || !cue->ballManager || cue->ballManager->goToNextLevel;
}

// The popup view outlives the match scene: its buttons must not reach a flow that is gone.
std::function<void()> PostMatchFlow::Bound(void (PostMatchFlow::*action)()) {
    // The Ref is tested when the button is tapped, not when the callback is made, so a late tap
    // does nothing.
    return [self = engine::Ref<PostMatchFlow>(this), action] {
        if (PostMatchFlow* flow = self.Get()) (flow->*action)();
    };
}

// Static, so the callbacks can close the popups even when the flow itself is already gone.
void PostMatchFlow::HidePopups() {
    if (PopupSystem* view = PopupSystem::Instance()) view->ChangeScreen(false, true, true);
}

void PostMatchFlow::ShowPostMatch(GameManager& referee, bool winner) {
    // Stored first, because NextLevel and MainMenuFocusOnNext reach the table through it, and the
    // quick ways out below call them right away.
    m_referee = engine::Ref<GameManager>(&referee);
    ServerController* holder = ServerController::instance();
    const int level = holder ? holder->careerLevel : -1;
    if (Menu.playSound && level > 0) Menu.playSound(winner ? SOUND_WIN : SOUND_LOSS);
    referee.PauseCalculatingTime();
    if (holder) holder->LastGameWinner = winner;

    if (!winner) {
        if (referee.QuickEnd) {
            MainMenuFocusOnNext();
            return;
        }
        ShowLevelFailed(referee);
        return;
    }
    if (referee.QuickEnd) {
        if (Menu.autoOpenPopup) Menu.autoOpenPopup(referee.openPopupWhenBack, referee.openPopupWhenBackDelay);
        // A quick win starts the following card at once. Otherwise the empty callback makes
        // CheckCueReward end in the menu.
        if (LeadsOn(referee) && FollowingCard(level))
            NextLevel();
        else
            CheckCueReward({});
        return;
    }
    ShowLevelComplete(referee);
}

void PostMatchFlow::ShowLevelFailed(GameManager& referee) {
    const ServerController* holder = ServerController::instance();
    const int level = holder ? holder->careerLevel : -1;
    const int stake = holder && holder->Details ? holder->Details->Cost() : 0;
    // Kept in the field because Retry and ReplayFromStore test against it long after this popup
    // was built. With no holder or details the stake is 0 and the retry is free.
    m_retryCost = RetryCostFor(level, referee.freeReplayLevels, stake);
    auto confirm = std::make_shared<CurrencyButtonData>(Text("GENERIC_OKAY"), Bound(&PostMatchFlow::Retry), Bets::Bets,
                                                        m_retryCost, true);
    auto close = std::make_shared<ButtonData>(Text("GENERIC_CANCEL"), Bound(&PostMatchFlow::GiveUp));
    PopupSystem::LevelFail(Text("LEVEL_FAILED"), Text("LEVEL_TRY_AGAIN"), confirm, close, referee.StarsComplete());
}

void PostMatchFlow::ShowLevelComplete(GameManager& referee) {
    ServerController* holder = ServerController::instance();
    const int level = holder ? holder->careerLevel : -1;
    Profile* profile = Profile::current();

    // The first due offer waits for the menu, so this win goes there instead of on.
    if (CheckForPopupOffer(false) && profile && !profile->ShowedPopupOffer()) {
        // Must come before LeadsOn reads the flag below; the other way round, the popup would
        // still offer the next level.
        if (CueController* cue = referee.CueControllerOrNull(); cue && cue->ballManager)
            cue->ballManager->goToNextLevel = false;
        profile->ShowedPopupOffer(true);
    }

    AskReviewOrInterstitial(level);

    // Null means there is no next level to offer: close then stays empty and the popup gets a
    // single button to the menu.
    m_nextCard = LeadsOn(referee) ? FollowingCard(level) : nullptr;
    std::shared_ptr<ButtonData> close;
    std::shared_ptr<ButtonData> confirm;
    if (m_nextCard) {
        close = std::make_shared<ButtonData>(Text("GENERIC_MAINMENU"), Bound(&PostMatchFlow::ToMenu));
        confirm = std::make_shared<CurrencyButtonData>(Text("GENERIC_NEXT"), Bound(&PostMatchFlow::Next), Bets::Bets,
                                                       m_nextCard->details().Cost(), true);
    } else {
        // Unpriced: it leads to the menu, and a price would read as the cost of a level.
        confirm = std::make_shared<ButtonData>(Text("GENERIC_NEXT"), Bound(&PostMatchFlow::ToMenu));
    }
    const int gold = holder && holder->Reward ? holder->Reward->goldReward : 0;
    // Any blank before the number belongs to the localised text.
    PopupSystem::LevelComplete(Text("LEVEL_COMPLETE"), Text("POP_REWARD") + std::to_string(gold), level,
                               holder ? holder->prize : 0, referee.AchievePrecision(), referee.StarsComplete(), confirm,
                               close);
}

// The static hooks, when set, replace the review and ads services one by one.
void PostMatchFlow::AskReviewOrInterstitial(int level) {
    using Korvane::Mobile::Review::AppReview;
    const bool due = ReviewCheck ? ReviewCheck(level) : AppReview::CheckReviewShow(level);
    // Never both: the review prompt when it is due, else an interstitial from its stage on.
    if (due) {
        if (ReviewShow)
            ReviewShow();
        else
            AppReview::ShowReview();
        return;
    }
    const int firstStage = ReviewFirstStage ? ReviewFirstStage() : AppReview::FirstStage();
    // With a first stage of 5, level 4 is the first to get an interstitial and level 3 gets none.
    if (level < firstStage - 1) return;
    if (Interstitial)
        Interstitial();
    else if (AdsManager::hasInstance())
        AdsManager::instance()->Show("");
}

// Stops at the first offer that is due, so with autoShow the later ones in the list are not asked
// in the same call.
bool PostMatchFlow::CheckForPopupOffer(bool autoShow) {
    if (!OfferCheck || !Consts::gameDB) return false;
    for (const std::string& id : Consts::gameDB->BundleOffers)
        if (OfferCheck(id, autoShow)) return true;
    return false;
}

void PostMatchFlow::Retry() {
    const Profile* profile = Profile::current();
    // A free retry needs no profile. With a price, a missing profile counts as not having the gold
    // and leads to the store question.
    const bool held = m_retryCost <= 0 || (profile && profile->HaveCurrency(::Currency::Gold, m_retryCost));
    if (held) {
        HidePopups();
        // Nothing is charged here; the referee is only told whether this replay is a paid one.
        if (GameManager* referee = m_referee.Get()) referee->PlayAgain(m_retryCost > 0);
        return;
    }
    PopupSystem::Confirm(Text("MENU_INSUFICIENT_CHIPS_TITLE"), Text("MENU_INSUFICIENT_CHIPS_DESC"),
                         std::make_shared<ButtonData>(Text("GENERIC_CANCEL"), Bound(&PostMatchFlow::GiveUp)),
                         std::make_shared<ButtonData>(Text("GENERIC_YES"), Bound(&PostMatchFlow::BuyChips)), true,
                         false, "");
}

void PostMatchFlow::GiveUp() {
    HidePopups();
    MainMenuFocusOnNext();
}

void PostMatchFlow::BuyChips() {
    HidePopups();
    GameManager* referee = m_referee.Get();
    if (!referee) return;
    // One handler is enough for several visits to the store. Adding another each time would start
    // the replay more than once for a single purchase.
    if (!m_watchingStore) {
        // The handler holds a plain this, so it has to be removed before the flow is destroyed. A
        // null pack counts as 0 chips.
        m_storeHandle = referee->onStoreBuy.Add(
            [this](const BundleShopData* pack) { ReplayFromStore(pack ? pack->ChipQuantity : 0); }, this);
        m_watchingStore = true;
    }
    referee->ShowChipsStore();
}

// With a retry of 500, a pack of 300 returns early and keeps the watch, while one of 500 ends it
// and replays.
void PostMatchFlow::ReplayFromStore(int chips) {
    // A pack too small to pay the retry leaves the player in the store.
    if (chips < m_retryCost) return;
    // Ends the watch before the replay, so a later purchase does not restart the match.
    StopStoreWatch();
    if (GameManager* referee = m_referee.Get()) referee->PlayAgain(m_retryCost > 0);
}

// Does nothing without a watch, so OnDestroy can call it in any state. The flag is cleared even
// when the referee is gone.
void PostMatchFlow::StopStoreWatch() {
    if (!m_watchingStore) return;
    if (GameManager* referee = m_referee.Get()) referee->onStoreBuy.Remove(m_storeHandle);
    m_watchingStore = false;
}

void PostMatchFlow::ToMenu() {
    if (const GameManager* referee = m_referee.Get(); referee && Menu.autoOpenPopup)
        Menu.autoOpenPopup(referee->openPopupWhenBack, referee->openPopupWhenBackDelay);
    CheckCueReward({});
}

void PostMatchFlow::Next() {
    // Copied now, so the callback starts the card the player chose even if m_nextCard changes
    // while a cue popup is open.
    const MatchCardData* card = m_nextCard;
    CheckCueReward([self = engine::Ref<PostMatchFlow>(this), card] {
        HidePopups();
        if (PostMatchFlow* flow = self.Get(); flow && card) flow->NextLevel(*card);
    });
}

// Runs confirm at once when no cue was shown; otherwise the Continue button of the cue popup runs
// it. An empty confirm is replaced by the way to the menu.
void PostMatchFlow::CheckCueReward(std::function<void()> confirm) {
    if (!confirm)
        confirm = [self = engine::Ref<PostMatchFlow>(this)] {
            HidePopups();
            if (PostMatchFlow* flow = self.Get()) flow->MainMenuFocusOnNext();
        };
    const ServerController* holder = ServerController::instance();
    const int level = holder ? holder->careerLevel : -1;
    Profile* profile = Profile::current();
    bool shown = false;
    if (Consts::gameDB)
        for (const auto& cue : Consts::gameDB->Cues) {
            // The test for a negative unlock level is needed because the level is -1 outside the
            // career: without it, a cue marked -1 would match there and be given away.
            if (!cue || cue->LevelToUnlock < 0 || cue->LevelToUnlock != level || cue->IsUnlocked()) continue;
            // Read before Equip, which changes the equipped cue; afterwards the popup would show
            // the new cue on both sides.
            std::shared_ptr<CueData> previous = profile ? profile->equipedCue() : nullptr;
            // A failed unlock is logged and passed over. If no other cue is shown, confirm still
            // runs and the player is not stuck.
            if (!cue->Purchase()) {
                engine::Log::Error("[PostMatch] The cue " + cue->ID + " could not be unlocked");
                continue;
            }
            cue->Equip();
            m_shownCues.push_back(previous);
            m_shownCues.push_back(cue);
            PopupSystem::Cue(Text("CUE_UNLOCK"), "", previous.get(), cue.get(), nullptr,
                             std::make_shared<ButtonData>(Text("GENERIC_CONTINUE"), confirm));
            shown = true;
        }
    if (!shown) confirm();
}

// Looks the card up from the current level instead of m_nextCard, which is set only when the
// complete popup is built.
void PostMatchFlow::NextLevel() {
    if (const ServerController* holder = ServerController::instance())
        if (const MatchCardData* card = FollowingCard(holder->careerLevel)) NextLevel(*card);
}

void PostMatchFlow::NextLevel(const MatchCardData& match) {
    if (GameManager* referee = m_referee.Get()) referee->SoftReset(match, -1, true);
}

// The two hand-overs exclude each other: a level from 0 up opens the career, a negative one
// against the computer the older menu. They run before GoToMenu so the menu knows where to open.
void PostMatchFlow::MainMenuFocusOnNext() {
    const ServerController* holder = ServerController::instance();
    if (holder && holder->careerLevel >= 0 && Menu.startOnCareer) Menu.startOnCareer();
    if (holder && holder->careerLevel < 0 && AgainstComputer(*holder) && Menu.startOnClassic) Menu.startOnClassic();
    if (GameManager* referee = m_referee.Get()) referee->GoToMenu(true);
}

void PostMatchFlow::MainMenuFocusOnNextWithDelay(float delay) {
    Invoke(
        "MainMenuFocusOnNext", [this] { MainMenuFocusOnNext(); }, delay);
}

void PostMatchFlow::OnDestroy() {
    // The store event belongs to the referee, which may live on with a handler that points to this
    // object.
    StopStoreWatch();
}
