/*
 * Lets the player take back a stroke by restoring a snapshot made when it was played. OnShot
 * stores the balls, the score and the rule flags; OnShotEnd or UndoOrLost then makes the undo
 * available and may start a countdown on the button. Use restores the snapshot, while a losing
 * foul's expired countdown leads to ContinueOffer, which sells one undo for gold or ends in
 * GiveUp. m_state decides whether Use is accepted, and OnTurnChanged discards the snapshot, so the
 * undo has to come before the turn changes.
 */
#include "match/UndoController.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/Chalk.h"
#include "data/DataEnvironment.h"
#include "data/GameData_KEYS.h"
#include "data/Profile.h"
#include "data/TabulaExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Localization.h"
#include "match/BundleShopData.h"
#include "match/InGameGui.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/BallManager.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Core {

void UndoController::Start() {
    BoosterController::Start();
    // Nothing can be undone before a stroke, so the undo starts disabled, except where it is for
    // display only.
    if (!displayOnly) m_state = UseState::Disabled;
    const Profile* profile = Profile::current();
    // A negative step turns the automatic unlocking off.
    if (autoUnlockOnTutorialStep >= 0 && profile && profile->tutorialStep() >= autoUnlockOnTutorialStep)
        LockBooster(false);
}

// Gives -1 without a server controller, which the tests against forceUndoUntilLevel treat as an
// early level.
int UndoController::CareerLevel() const {
    const ServerController* holder = ServerController::instance();
    return holder ? holder->careerLevel : -1;
}

void UndoController::OnShot() {
    m_state = UseState::Disabled;
    CueController* cue = cueController.Get();
    if (cue) {
        std::vector<BallController*> balls = cue->startBallControllers;
        // The cue's starting list is preferred; the balls in play stand in when it is empty.
        if (balls.empty()) balls = cue->BallsInPlay;
        RegisterPositions(balls);
    }
    const Profile* profile = Profile::current();
    const Chalk* chalk = profile ? profile->EquipedChalk() : nullptr;
    // Kept so that Use can tell whether the stroke changed the stock of chalk.
    m_chalkCount = chalk ? chalk->Quantity() : 0;
}

// Builds a complete new snapshot before replacing the old one, so no ball from an earlier stroke
// lingers. Destroyed balls are left out, and without a referee the score, ball type and flags keep
// their defaults.
void UndoController::RegisterPositions(const std::vector<BallController*>& balls) {
    UndoReferences snapshot;
    for (BallController* ball : balls)
        if (engine::IsAlive(ball)) snapshot.balls[ball] = UndoInfo{ball->transform().position(), ball->BallIsOut};
    if (const GameManager* referee = gameManager.Get()) {
        snapshot.ballType = referee->GetBallType();
        snapshot.LastPoint = referee->Score();
        snapshot.flags = referee->SaveRuleFlags();
    }
    m_positions = std::move(snapshot);
}

void UndoController::OnTurnChanged(bool myTurn) {
    BoosterController::OnTurnChanged(myTurn);
    if (m_state == UseState::InUse && !myTurn) {
        m_state = UseState::Disabled;
        End();
    }
    // The positions belong to the turn that just ended; from here on Use returns without doing
    // anything until the next stroke.
    m_positions.reset();
    // With the snapshot gone the plain offer could only do nothing; a foul's offer decides the match.
    if (!myTurn && OfferShowing() && !m_foulOffer) {
        // Hiding the button stops the countdown without running its end callback, so the clock it
        // paused has to be resumed here.
        HideButton();
        if (GameManager* referee = gameManager.Get()) referee->ResumeCaulculatingTime();
    }
}

void UndoController::OnShotEnd(const CueController::HitBallEvent& shot) {
    GameManager* referee = gameManager.Get();
    const ServerController* holder = ServerController::instance();
    // Only an invalid shot on the player's own turn, with the shot still in progress, opens the
    // undo.
    if (shot.isHitValid || !holder || !holder->IsMyQueue || !referee || !referee->ShotInProgress) return;
    CueController* cue = cueController.Get();
    // An undo already in use is closed by this shot end, and no new offer is made for it.
    if (m_state == UseState::InUse) {
        m_state = UseState::Avaliable;
        End();
        if (cue) cue->IfInvalidWaitTime = false;
        return;
    }
    m_state = UseState::Avaliable;
    // The cue is asked to wait only if an offer could follow: none is showing yet and there is a
    // unit to spend.
    if (cue) cue->IfInvalidWaitTime = !OfferShowing() && HasUnits();
    if (ItemLocked() || HelpShowing()) return;
    // The first-use help needs a shot that potted something yet was not valid, and a booster that
    // was never used.
    if (shot.havePottedAny && showHelpOnFirstUse && m_booster && m_booster->UseCount() <= 0) {
        if (!HelpShowing()) {
            m_state = UseState::Avaliable;
            ShowHelp();
            onFirstHelpOpen.Fire();
        }
    } else if (m_state == UseState::Avaliable && !OfferShowing() && HasUnits()) {
        ShowButton(cue ? cue->afterShotDelay : 1.0f, nullptr);
    }
}

// Starts the countdown, replacing any that runs; the replaced one's end callback is not called. An
// empty onEnd means the plain offer: the clock is paused now and resumed when the time runs out. A
// caller that passes its own callback must handle pausing and hiding the button itself.
void UndoController::ShowButton(float timeout, std::function<void()> onEnd) {
    HideButton();
    // Each new offer starts as a plain one; UndoOrLost sets the flag after this call returns.
    m_foulOffer = false;
    if (boostButtonRoot) boostButtonRoot->SetActive(true);
    if (!onEnd) {
        if (GameManager* referee = gameManager.Get()) referee->PauseCalculatingTime();
        // The callback may outlive the controller, so it goes through a reference that is tested
        // before use.
        const engine::Ref<UndoController> self(this);
        onEnd = [self] {
            UndoController* undo = self.Get();
            if (!undo) return;
            if (GameManager* referee = undo->gameManager.Get()) referee->ResumeCaulculatingTime();
            if (undo->boostButtonRoot) undo->boostButtonRoot->SetActive(false);
        };
    }
    m_boostButtonShow = StartRoutine(IShowButton(timeout, std::move(onEnd)));
}

engine::Routine UndoController::IShowButton(float timeout, std::function<void()> onEnd) {
    float elapsed = 0.0f;
    // A zero or negative timeout skips the loop, which also avoids dividing by it, and goes
    // straight to the end callback. With a timeout of 2 seconds, 0.5 elapsed gives a fill of 0.25.
    while (elapsed < timeout) {
        boostTimeoutFill = elapsed / timeout;
        elapsed += engine::Time::Get().deltaTime;
        co_await engine::EndOfFrame{};
    }
    // The handle still reads as running here; the end must see the offer gone.
    m_boostButtonShow = {};
    if (onEnd) onEnd();
}

// Cancels the countdown without its end callback, so neither the clock is resumed nor the match
// given up here; callers do what is needed.
void UndoController::HideButton() {
    if (m_boostButtonShow.IsRunning()) StopRoutine(m_boostButtonShow);
    m_boostButtonShow = {};
    if (boostButtonRoot) boostButtonRoot->SetActive(false);
}

void UndoController::HideOverlay() {
    if (overlay) overlay->SetActive(false);
}

bool UndoController::CanUse() const {
    return m_state == UseState::Avaliable && HasUnits() && !displayOnly;
}

void UndoController::Use() {
    if (!CanUse()) {
        // Lacking units, or being for display only, leads to the inventory; a merely unavailable
        // state ignores the press.
        if (!HasUnits() || displayOnly) OpenInventory();
        return;
    }
    if (!m_positions) return;
    GameManager* referee = gameManager.Get();
    CueController* cue = cueController.Get();
    // Stopping the countdown first keeps a foul's offer from expiring into the continue popup or a
    // lost match.
    HideButton();
    if (HelpShowing()) HideHelp();
    if (referee) {
        // Both kinds of waiting are lifted: the plain offer's paused clock and the losing foul's
        // paused game.
        referee->ResumeCaulculatingTime();
        referee->GamePaused = false;
    }
    if (Profile* profile = Profile::current())
        if (Chalk* chalk = profile->EquipedChalk(); chalk && m_chalkCount > 0 && chalk->Quantity() != m_chalkCount)
            chalk->Buy(CostsInfo(1, 0, ::Currency::Gold), "", true, {}, {});
    Apply(true);
    if (referee) {
        // The turn change the foul called for is cancelled, so the player shoots again from the
        // restored table.
        referee->NeedToChangeQueue = false;
        referee->NeedToForceChangeQueue = false;
        referee->RestoreRuleFlags(m_positions->flags);
        referee->SetScore(m_positions->LastPoint);
    }
    if (overlay) overlay->SetActive(true);
    for (const auto& [ball, info] : m_positions->balls) {
        // Balls that were already out at the snapshot stay out; the rest go back to their recorded
        // positions.
        if (!info.isOut && engine::IsAlive(ball) && referee) referee->ReturnBallToTable(*ball, info.position);
    }
    if (cue) {
        cue->ballIsOut = false;
        // Read after the balls are returned, so the count matches the list of potted balls as the
        // undo leaves it.
        cue->PottedCountAtShot = static_cast<int>(cue->PottedBalls.size());
    }
    onUse.Fire();
}

void UndoController::OnShopBundle(const BundleShopData& data) {
    if (data.RedoQuantity > 0) GiveAmount(data.RedoQuantity);
    // A smaller bundle keeps the continue offer waiting.
    if (m_waitingPrice >= 0 && data.ChipQuantity >= m_waitingPrice) BuyAndUse(m_waitingPrice);
}

// Acts on closing only. Until forceUndoUntilLevel, or while the booster has never been used, it
// announces the close and saves the player's data.
void UndoController::HelpTextIsVisible(bool value) {
    if (!showHelpOnFirstUse || value) return;
    if (CareerLevel() <= forceUndoUntilLevel || (m_booster && m_booster->UseCount() <= 0)) {
        onFirstHelpClose.Fire();
        if (auto* store = DataEnvironment::Get().PlayerData) store->SaveAsync();
    }
}

// The table's value is a factor, not hundredths: 1.5 with a stake of 250 gives 375. It falls back
// to 1, the full stake, and without a server controller the price is 0. Halves round to even in
// the default rounding mode, so 12.5 becomes 12.
int UndoController::ContinuePrice() const {
    float percent = 1.0f;
    if (auto* store = DataEnvironment::Get().GameStore()) {
        using K = GameData_KEYS::gameplay_costs;
        percent =
            TabulaExtension::Get<float>(store, K::TableName, K::entries::continue_, K::collumns::percent, 1.0f, false);
    }
    const ServerController* holder = ServerController::instance();
    const float stake = holder ? static_cast<float>(holder->detailsCost) : 0.0f;
    return static_cast<int>(std::nearbyint(percent * stake));
}

// Tries the ways out of a losing foul in order: the first-use help, then the continue popup if no
// unit is left, then the timed button. True means that the referee should wait; false lets the
// foul lose at once.
bool UndoController::UndoOrLost() {
    if (ItemLocked() || !InGameGui::Current()) return false;
    const bool helpApplies =
        showHelpOnFirstUse && (CareerLevel() <= forceUndoUntilLevel || (m_booster && m_booster->UseCount() <= 0));
    if (helpApplies) {
        m_state = UseState::Avaliable;
        // The address of a field serves as a separate owner key, so removing this listener leaves
        // those registered under other owners in place.
        onEnd.Add(
            [this] {
                onEnd.RemoveOwner(&m_chalkCount);
                m_state = UseState::Disabled;
            },
            &m_chalkCount);
        if (!HelpShowing()) {
            ShowHelp();
            onFirstHelpOpen.Fire();
        }
        return true;
    }
    if (!HasUnits()) {
        // Nothing to undo with and nothing to pay with: the foul loses at once.
        const Profile* profile = Profile::current();
        // Gold is checked before the popup, so a player who cannot pay is not offered it on this
        // path.
        if (!profile || !profile->HaveCurrency(::Currency::Gold, ContinuePrice())) return false;
        return ContinueOffer();
    }
    // Relies on the order of UseState: values up to Disabled are raised, higher ones are kept.
    if (m_state <= UseState::Disabled) m_state = UseState::Avaliable;
    // The turn waits while the offer stands.
    if (GameManager* referee = gameManager.Get()) referee->GamePaused = true;
    const engine::Ref<UndoController> self(this);
    CueController* cue = cueController.Get();
    // Passing a callback replaces the plain ending: when time runs out the continue popup is
    // tried, and if it cannot show, the match is given up.
    ShowButton(cue ? cue->afterShotDelay : 1.0f, [self] {
        if (UndoController* undo = self.Get()) {
            if (undo->boostButtonRoot) undo->boostButtonRoot->SetActive(false);
            if (!undo->ContinueOffer()) undo->GiveUp();
        }
    });
    // Must follow ShowButton, which clears the flag; OnTurnChanged reads it to leave this offer
    // standing.
    m_foulOffer = true;
    return true;
}

// The price is worked out once and captured, so what is charged is what was shown. Accepting buys
// and uses one undo, closing gives up.
bool UndoController::ContinueOffer() {
    InGameGui* gui = InGameGui::Current();
    if (!gui) return false;
    const int price = ContinuePrice();
    auto& texts = engine::ui::Localization::Current();
    const engine::Ref<UndoController> self(this);
    InMatchInterface::CurrencyButtonData confirm;
    confirm.text = texts.Get("GENERIC_OKAY");
    confirm.currency = ::Currency::Gold;
    confirm.value = price;
    confirm.callback = [self, price] {
        UndoController* undo = self.Get();
        if (!undo) return;
        InGameGui* view = InGameGui::Current();
        const Profile* profile = Profile::current();
        // Gold is tested here too, because an offer reached through the countdown has not checked
        // it. If it falls short, a second popup offers the chips store or giving up.
        if (profile && profile->HaveCurrency(::Currency::Gold, price)) {
            if (view) view->ChangeScreen(false, true, true);
            undo->BuyAndUse(price);
            return;
        }
        if (!view) return;
        auto& t = engine::ui::Localization::Current();
        InMatchInterface::ButtonData giveUp{t.Get("GENERIC_CANCEL"), [self] {
                                                if (UndoController* u = self.Get()) u->GiveUp();
                                            }};
        InMatchInterface::ButtonData toStore{t.Get("GENERIC_YES"), [self, price] {
                                                 UndoController* u = self.Get();
                                                 if (!u) return;
                                                 if (InGameGui* v = InGameGui::Current())
                                                     v->ChangeScreen(false, true, true);
                                                 // Set before the store opens, so that OnShopBundle
                                                 // can finish the purchase once a large enough bundle
                                                 // arrives.
                                                 u->m_waitingPrice = price;
                                                 if (GameManager* referee = u->gameManager.Get())
                                                     referee->ShowChipsStore();
                                             }};
        view->Confirm(t.Get("MENU_INSUFICIENT_CHIPS_TITLE"), t.Get("MENU_INSUFICIENT_CHIPS_DESC"), giveUp, toStore);
    };
    InMatchInterface::ButtonData close{texts.Get("GENERIC_CANCEL"), [self] {
                                           if (UndoController* undo = self.Get()) undo->GiveUp();
                                       }};
    GameManager* referee = gameManager.Get();
    if (!gui->LevelFail(texts.Get("LEVEL_FAILED"), texts.Get("LEVEL_TRY_AGAIN_UNDO"), confirm, close,
                        referee ? referee->StarsComplete() : 0))
        return false;
    // The turn waits for the answer.
    if (referee) referee->GamePaused = true;
    return true;
}

void UndoController::BuyAndUse(int price) {
    // Cleared first, so a later bundle cannot repeat the purchase. If buying fails, no undo takes
    // place.
    m_waitingPrice = -1;
    if (!m_booster || !m_booster->Buy(CostsInfo(1, price, ::Currency::Gold), "BOOSTER", true, {}, {})) return;
    // Use refuses any other state, whatever the foul left behind.
    m_state = UseState::Avaliable;
    Use();
}

// The final refusal: forgets any waiting purchase, lifts the pause, then has the referee settle
// the foul and leave for the menu.
void UndoController::GiveUp() {
    m_waitingPrice = -1;
    if (InGameGui* gui = InGameGui::Current()) gui->ChangeScreen(false, true, true);
    if (GameManager* referee = gameManager.Get()) {
        referee->GamePaused = false;
        referee->GiveUpAfterFoul();
        referee->GoToMenu(true);
    }
}

} // namespace Korvane::Core
