/*
 * Plays the result screen after a match and settles which buttons it offers. Show comes first: it
 * fills the labels and sets the tween lengths, and PostMatchRoutine then reveals the panels,
 * counts up currency and experience, and brings in the buttons. The counters start from the number
 * a label shows and end at the profile's value, so they move only if the profile changed after the
 * label was written. The video button runs m_rewardAction, which leads through RewardedVideo to
 * GiveVideoReward. PlayAgainRoutine takes the stake, plays the panels back out and loads the match
 * again. Server, profile and widgets may be missing, and most steps then fall back to a default or
 * do nothing.
 */
#include "ingame_ui/PostMatchGUI.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/GameMath.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/framework/FxController.h"
#include "foundation/framework/GameValues.h"
#include "foundation/framework/TweenAlpha.h"
#include "foundation/framework/TweenScaleU.h"
#include "foundation/uikit/InternetChecker.h"
#include "ingame_ui/PopupMan.h"
#include "match/InGameServerController.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"
#include "services/AdsManager.h"

#include <cmath>
#include <span>

namespace {

engine::ui::Localization& Loc() {
    return engine::ui::Localization::Current();
}

void SetText(engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Play(Plimber::AbsTweener* tween, bool forward) {
    if (tween) tween->Play(forward);
}

// Reads the amount back from the label's text. An empty text, one that doesn't start with a number
// or one too large for an int makes stoi throw, and the result is 0.
int Shown(const engine::Ref<engine::ui::Text>& label) {
    if (!label) return 0;
    try {
        return std::stoi(label->text);
    } catch (...) {
        return 0;
    }
}

} // namespace

// Acts on the component's whole object, not just the component, and ignores null.
void PostMatchGUI::SetActive(engine::Component* c, bool value) {
    if (c) c->gameObject().SetActive(value);
}

// Without a server controller there is no bot to rule out, so playWithAI alone decides.
bool PostMatchGUI::AgainstComputer() {
    const auto* menu = MenuControllerGenerator::controller();
    const ServerController* sv = ServerController::instance();
    return menu && menu->playWithAI && !(sv && sv->aiBot());
}

// From 100 to 200 over 0.84 s, t = 0.21 gives k = 0.25 and so 125; a falling count works the same
// way. At the end the target itself is returned, free of float rounding, and a duration of 0 lands
// there at once without a division.
int PostMatchGUI::CountAt(int start, int target, float t, float duration) {
    if (duration <= 0.0f || t >= duration) return target;
    const float k = engine::Mathf::Clamp01(t / duration);
    return static_cast<int>(std::nearbyint(static_cast<float>(start) + (static_cast<float>(target - start)) * k));
}

void PostMatchGUI::Show(bool winner) {
    // A second call while the screen is up would reset the labels and the tween in the middle of
    // the animation.
    if (m_inScreen) return;
    m_inScreen = true;
    m_finished = false;
    // The waits in PostMatchRoutine and PlayAgainRoutine are fixed numbers chosen apart from these
    // lengths, so a change here has to be matched there.
    if (m_containerTween) m_containerTween->duration = 0.315f;
    if (m_buttonsTween) m_buttonsTween->duration = 0.315f;
    for (auto& t : m_playAgainTween)
        if (t) t->duration = 0.63f;
    // Puts the container back at its start, so that the forward play in PostMatchRoutine has its
    // full way to go.
    if (m_containerTween) m_containerTween->ResetToBeginning();
    for (auto& t : m_positionsTween)
        if (t) t->duration = 0.84f;
    if (m_expTween) m_expTween->duration = 0.84f;
    if (m_levelTween) m_levelTween->duration = 0.84f;
    for (auto& t : m_rematchTween)
        if (t) t->duration = 0.21f;
    (void)winner; // the panels' side: they fade in where the layout put them

    const ServerController* sv = ServerController::instance();
    const Profile* profile = Profile::current();
    const std::string me = sv ? sv->myName : std::string();
    SetText(m_levelName, me);
    SetText(m_playerName, me);
    SetText(m_levelNumber, std::to_string(profile ? profile->level() : 1));
    SetText(m_playerRank, profile ? profile->rank() : std::string());
    SetText(m_opponentName, sv ? sv->otherName : std::string());
    // The opponent's rank is worked out from their level and then translated by its key. Without a
    // server the level counts as 1.
    SetText(m_opponentRank, Loc().Get(Profile::RankKey(GameMath::GetRank(sv ? sv->otherLevel : 1))));
    SetText(m_prize, std::to_string(GameMath::MatchPrize(sv ? sv->prize : 0, AgainstComputer())));
    // Label 0 is gold and label 1 gems. CurrencyAnimationRoutine relies on this order and on these
    // numbers as its starting point.
    SetText(m_currencyLabels[0], std::to_string(profile ? profile->GetCurrency(::Currency::Gold) : 0));
    SetText(m_currencyLabels[1], std::to_string(profile ? profile->GetCurrency(::Currency::Gem) : 0));
    // The bets start from 0 because UpdateBets counts them up from there on a rematch.
    SetText(m_playerBet, "0");
    SetText(m_opponentBet, "0");
    gameObject().SetActive(true);
}

engine::Routine PostMatchGUI::PostMatchRoutine(bool winner) {
    co_await engine::EndOfFrame{};
    const ServerController* sv = ServerController::instance();
    Profile* profile = Profile::current();
    // The bar and the level are noted before the long waits. The comparison further down finds the
    // levels gained since, as the profile is updated elsewhere in the meantime.
    const float lastFill = profile ? profile->expPercent() : 0.0f;
    if (m_levelFill) m_levelFill->fillAmount = lastFill;
    const int lastLevel = profile ? profile->level() : 1;
    // MatchExp takes its extras as a span, so even a single value needs an array: 2 with premium,
    // 1 without.
    const float extra[] = {Consts::isPremium ? 2.0f : 1.0f};
    const int prize = sv ? sv->prize : 0;
    const int matchExp = GameMath::MatchExp(winner, lastLevel, sv ? sv->otherLevel : 1, sv ? sv->matchXP : 0, prize,
                                            std::span<const float>(extra));
    const auto* menu = MenuControllerGenerator::controller();
    const bool tutorial = menu && menu->tutorial;
    SetText(m_xp, "+" + std::to_string(matchExp) + Loc().Get("GENERIC_EXP"));
    // The referee books its own end: this screen only shows the result.
    gameObject().SetActive(true);
    Play(m_containerTween.Get(), true);
    // The container's tween lasts 0.315 s, so the panel stands still for 0.84 s before the next
    // ones move.
    co_await engine::WaitSeconds{1.155f};

    for (auto& t : m_positionsTween)
        Play(t.Get(), true);
    co_await engine::WaitSeconds{1.008f};
    co_await engine::WaitSeconds{0.21f};
    // Started without waiting, so gold and gems count side by side while this routine goes on.
    // After a loss the labels stay as Show wrote them.
    if (winner) {
        StartRoutine(CurrencyAnimationRoutine(0, 0.84f));
        StartRoutine(CurrencyAnimationRoutine(1, 0.84f));
    }
    co_await engine::WaitSeconds{0.21f};
    Play(m_expTween.Get(), true);
    Play(m_levelTween.Get(), true);
    co_await engine::WaitSeconds{1.008f};
    // About 3.6 s after the level was noted. A profile that went from 6 to 8 gives 2, and the bar
    // then fills to the top twice before it settles.
    const int levelsUp = (profile ? profile->level() : 1) - lastLevel;
    // Awaited, unlike the currency counts: the buttons must not come in until the last level-up
    // has been shown.
    co_await ExpAnimationRoutine(lastFill, levelsUp, 2.646f);
    Play(m_levelTween.Get(), false);
    co_await engine::WaitSeconds{0.42f};

    m_finished = true;
    const bool computer = AgainstComputer();
    // A rematch takes the same stake again, so with 150 gold and a stake of 200 the button goes.
    // The branches below may hide it for other reasons but do not bring it back.
    if (profile && m_rematchButton && profile->GetCurrency(::Currency::Gold) < prize)
        SetActive(m_rematchButton.Get(), false);
    const int extraOrRecover = GameMath::MatchExtraOrRecover(prize, winner, computer);
    if (extraOrRecover > 0 && Consts::useAds()) {
        // The plain this is fine to hold here because the function is stored in a field of the
        // same object and goes with it.
        m_rewardAction = [this, extraOrRecover] { RewardedVideo(extraOrRecover); };
    } else {
        m_rewardAction = nullptr;
        if (m_rewardVideoLabel)
            SetActive(m_rewardVideoLabel->transform().parent()->gameObject().GetComponent<engine::ui::Button>(), false);
    }
    const int prize2 = GameMath::MatchPrize(prize, computer);
    // If the adjusted prize is 400, an extra of 400 is offered as a doubling, while 200 is offered
    // as an extra amount.
    const std::string offerA = extraOrRecover >= prize2 ? "POP_DOUBLEVIDEO" : "POP_EXTRAVIDEO";
    const int level = sv ? sv->careerLevel : -1;
    // The button is the label's parent object, so a label without a parent leaves this null and
    // the later steps skip it.
    engine::GameObject* videoButton = m_rewardVideoLabel && m_rewardVideoLabel->transform().parent()
                                          ? &m_rewardVideoLabel->transform().parent()->gameObject()
                                          : nullptr;
    const auto label = [&](const std::string& key) {
        m_rewardKey = key;
        // The doubling text takes no number; the other texts get the amount filled in.
        SetText(m_rewardVideoLabel,
                key == "POP_DOUBLEVIDEO" ? Loc().Get(key) : Loc().Format(key, {std::to_string(extraOrRecover)}));
    };
    const bool network = Korvane::Core::InternetChecker::IsInternetAvailable(true);
    // The order of the cases matters. A match outside the career comes first, whatever the
    // tutorial says; then the tutorial's second flow, and only then a plain win or loss.
    if (level < 0) {
        SetActive(m_nextLevelButton.Get(), false);
        SetActive(m_rematchButton.Get(), false);
        OtherCantPlay();
        label(winner ? offerA : "POP_RECOVERVIDEO");
    } else if (tutorial && Consts::tutorialFlow == TutorialFlow::FLOW_2 && network) {
        SetActive(m_nextLevelButton.Get(), false);
        SetActive(m_rematchButton.Get(), false);
        SetActive(m_menuButton.Get(), false);
        if (videoButton) videoButton->SetActive(false);
        SetActive(m_gotoMPButton.Get(), true);
        m_rewardKey.clear();
    } else if (winner) {
        SetActive(m_rematchButton.Get(), false);
        if (!Consts::useAds()) {
            if (videoButton) videoButton->SetActive(false);
        } else {
            label(offerA);
        }
    } else {
        SetActive(m_nextLevelButton.Get(), false);
        if (!Consts::useAds()) {
            if (videoButton) videoButton->SetActive(false);
        } else {
            label("POP_RECOVERVIDEO");
        }
    }
    RepositionGrid();
    // Gives the layout group a frame to arrange the buttons that are left before they come in.
    co_await engine::EndOfFrame{};
    Play(m_buttonsTween.Get(), true);
}

// Fills the bar to the top once for each level gained, then up to the current share. From last =
// 0.5 with one level gained, the first pass runs from 0.5 to 1 in half the duration; the bar then
// drops to 0, and with a share now at 0.25 the second pass takes a quarter of it.
engine::Routine PostMatchGUI::ExpAnimationRoutine(float last, int levelsup, float duration) {
    Profile* profile = Profile::current();
    while (true) {
        const float target = levelsup > 0 ? 1.0f : (profile ? profile->expPercent() : last);
        // Time grows with the distance, so a short stretch doesn't crawl. A span of 0 or less
        // skips the fill, which also avoids dividing by zero.
        const float span = duration * (target - last);
        float t = 0.0f;
        float p = span <= 0.0f ? 1.0f : 0.0f;
        while (p < 1.0f) {
            t += engine::Time::Get().unscaledDeltaTime;
            p = engine::Mathf::Clamp01(t / span);
            // Eases in and out: at p = 0.25 the factor is 0.0625 x 2.5, about 0.16, and at p = 1
            // it is exactly 1.
            if (m_levelFill) m_levelFill->fillAmount = last + (target - last) * (p * p * (3.0f - 2.0f * p));
            if (p < 1.0f) co_await engine::NextFrame{};
        }
        // Reached with a negative count when the level fell: the bar has had its one pass and no
        // level-up is shown.
        if (levelsup < 0) {
            co_await engine::NextFrame{};
            co_await engine::WaitSeconds{1.0f};
            co_return;
        }
        --levelsup;
        if (levelsup < 0) {
            co_await engine::WaitSeconds{0.42f};
            co_await engine::NextFrame{};
            co_await engine::WaitSeconds{1.0f};
            co_return;
        }
        last = 0.0f;
        if (m_levelFill) m_levelFill->fillAmount = 0.0f;
        // levelsup has already been lowered, so it holds the levels still to come. At level 8 with
        // two gained, the first round shows 8 - 1 = 7 and the second 8.
        const int shownLevel = (profile ? profile->level() : 1) - levelsup;
        SetText(m_levelNumber, std::to_string(shownLevel));
        if (PopupMan::hasInstance()) PopupMan::instance()->ShowLevelUp(shownLevel, 2.1f);
        StartRoutine(CurrencyAnimationRoutine(1, 0.84f));
        // As long as the level-up popup stays, so the bar goes on only after it has closed.
        co_await engine::WaitSeconds{2.1f};
        co_await engine::WaitSeconds{0.42f};
        co_await engine::NextFrame{};
    }
}

// The number picks the label and is also cast to Currency, so labels and enum must keep the same
// order; anything but 0 and 1 ends at once. Without a profile the target equals the start and the
// label keeps its value.
engine::Routine PostMatchGUI::CurrencyAnimationRoutine(int currency, float duration) {
    if (currency < 0 || currency > 1) co_return;
    engine::Ref<engine::ui::Text>& label = m_currencyLabels[static_cast<size_t>(currency)];
    const int start = Shown(label);
    const Profile* profile = Profile::current();
    const int target = profile ? profile->GetCurrency(static_cast<::Currency>(currency)) : start;
    float t = 0.0f;
    while (true) {
        // Unscaled time keeps the count running even if the game's time is slowed or stopped.
        t += engine::Time::Get().unscaledDeltaTime;
        SetText(label, std::to_string(CountAt(start, target, t, duration)));
        // Tested after the label is written, so the exact target is on screen before the loop
        // ends, even with a duration of 0.
        if (duration <= 0.0f || t / duration >= 1.0f) break;
        co_await engine::NextFrame{};
    }
}

// Counts both bets from 0 to the stake in step, since each side puts in the same amount.
engine::Routine PostMatchGUI::UpdateBets(float duration) {
    const ServerController* sv = ServerController::instance();
    const int target = sv ? sv->prize : 0;
    float t = 0.0f;
    while (true) {
        t += engine::Time::Get().unscaledDeltaTime;
        const std::string shown = std::to_string(CountAt(0, target, t, duration));
        SetText(m_playerBet, shown);
        SetText(m_opponentBet, shown);
        if (duration <= 0.0f || t / duration >= 1.0f) break;
        co_await engine::NextFrame{};
    }
}

engine::Routine PostMatchGUI::PlayAgainRoutine() {
    m_finished = false;
    const ServerController* sv = ServerController::instance();
    const int prize = sv ? sv->prize : 0;
    Plimber::Game::GameValues::AddValue(1, {AgainstComputer() ? "c_mp" : "c_omp"});
    // Charged before anything moves. The label still shows the old sum, so the count started
    // further down runs from it to the reduced one.
    if (Profile* profile = Profile::current()) profile->ChargeCurrency(::Currency::Gold, prize, true, "");
    Play(m_buttonsTween.Get(), false);
    Play(m_playAgainTween[0].Get(), false);
    Play(m_playAgainTween[1].Get(), false);
    Play(m_expTween.Get(), false);
    for (auto& t : m_positionsTween)
        Play(t.Get(), false);
    co_await engine::WaitSeconds{0.84f};
    for (auto& t : m_rematchTween)
        Play(t.Get(), true);
    co_await engine::WaitSeconds{0.84f};
    StartRoutine(UpdateBets(0.84f));
    StartRoutine(CurrencyAnimationRoutine(0, 0.84f));
    co_await engine::WaitSeconds{0.42f};
    // Falls halfway through the 0.84 s counts, so the effects appear while the bets are still
    // rising.
    if (m_playerBet) FxController::Create(1, &m_playerBet->transform(), engine::Vec3(0.0f), engine::Vec3(0, 90, 0));
    if (m_opponentBet)
        FxController::Create(1, &m_opponentBet->transform(), engine::Vec3(0.0f), engine::Vec3(0, -90, 0));
    co_await engine::WaitSeconds{1.68f};
    // Comes about 3.8 s after the start. Loading sooner would cut off the bets and their effects.
    if (auto* menu = MenuControllerGenerator::controller()) menu->LoadLevel("Game");
}

// Slot 0 is this player and slot 1 the opponent; slot 2 belongs to OtherCantPlay. The object is
// switched on before its tween plays, as it may be inactive until then.
void PostMatchGUI::PlayAgain(bool me) {
    Plimber::TweenScaleU* tween = m_playAgainTween[me ? 0 : 1].Get();
    if (!tween) return;
    tween->gameObject().SetActive(true);
    tween->PlayForward();
}

void PostMatchGUI::OtherCantPlay() {
    if (Plimber::TweenScaleU* tween = m_playAgainTween[2].Get()) {
        tween->gameObject().SetActive(true);
        tween->PlayForward();
    }
    SetActive(m_rematchButton.Get(), false);
    RepositionGrid();
}

void PostMatchGUI::ShowRewardedVideo() {
    // Empty when there is nothing to win or ads are off, and a tap then does nothing.
    if (m_rewardAction) m_rewardAction();
}

void PostMatchGUI::RewardedVideo(int) {
    if (!Consts::useAds()) return;
    AdsManager* ads = AdsManager::hasInstance() ? AdsManager::instance() : nullptr;
    if (ads && ads->hasRewardedVideo()) {
        // The video ends long after this call, and the screen may be gone by then, so the callback
        // holds a Ref and tests it.
        engine::Ref<PostMatchGUI> self(this);
        AdsManager::ShowRewarded([self](bool success) {
            if (PostMatchGUI* gui = self.Get()) gui->GiveVideoReward(success);
        });
        return;
    }
    if (PopupMan::hasInstance())
        PopupMan::instance()->ShowMessage(Loc().Get("GENERIC_SORRY"), Loc().Get("POP_NOVIDEOTEXT"),
                                          Loc().Get("GENERIC_OKAY"));
}

void PostMatchGUI::GiveVideoReward(bool success) {
    if (!success) return;
    if (PopupMan::hasInstance())
        PopupMan::instance()->ShowMessage("", Loc().Format("POPUP_FREECOINTEXT", {std::to_string(VIDEO_REWARD)}),
                                          Loc().Get("GENERIC_OKAY"));
    FxController::Create(0, nullptr, transform().position(), engine::Vec3(0.0f));
    // Has to come before the count below, which reads its target from the profile as it starts.
    if (Profile* profile = Profile::current())
        profile->AddCurrency(::Currency::Gold, VIDEO_REWARD, true, false, "", true);
    StartRoutine(CurrencyAnimationRoutine(0, 0.84f));
    // Takes away the whole button, so the same result does not offer a second video.
    if (m_rewardVideoLabel && m_rewardVideoLabel->transform().parent())
        m_rewardVideoLabel->transform().parent()->gameObject().SetActive(false);
    RepositionGrid();
}

engine::Routine PostMatchGUI::WaitAndDisconnect() {
    co_await engine::WaitSeconds{1.0f};
    // Set before the disconnect, so the watchdog already knows the player is leaving when the
    // connection ends.
    if (auto* watchdog = engine::Engine::Current().FindObjectOfType<InGameServerController>()) watchdog->quiting(true);
    MasterServerGUI::Disconnect();
}

void PostMatchGUI::RepositionGrid() {
    // The grid is a layout group: it lays out its active buttons again on its own.
}
