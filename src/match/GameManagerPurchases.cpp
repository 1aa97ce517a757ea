// In-match purchases: the out-of-balls offer, the store prompt, the waiting purchase and the
// booster counts.
#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/Booster.h"
#include "data/GameData.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Localization.h"
#include "match/BoosterController.h"
#include "match/BundleShopData.h"
#include "match/FreeBoosterButton.h"
#include "match/GameManager.h"
#include "match/InGameGui.h"
#include "match/ServerController.h"
#include "table/BallController.h"
#include "table/BallManager.h"
#include "table/CueController.h"

#include <algorithm>
#include <cctype>

namespace {
// Handles what can be bought or used during a match: extra balls when none are left, the way to
// the store, free and used boosters, and the snapshot of the rules that an undo restores.
// ShowNoBalls freezes time and makes the offer, which ends in ExtraBalls or in EndOutOfBalls. If
// the player is short of money, the item's name waits in WantToBuy until OnShopBundle buys it, and
// the item's own event then finishes the offer. Time has to run again on every way out of the
// offer.
bool PlayWithAI() {
    const auto* menu = MenuControllerGenerator::controller();
    return menu && menu->playWithAI;
}
// Acts on the whole engine, not on this match alone, so a scale left at zero would outlive the
// offer.
void SetTimeScale(float value) {
    engine::Time::Get().timeScale = value;
}
} // namespace

// OutOfTimeOrTurns has to be set before the call, because ActivateMenuButtons then decides against
// the side passed in.
void GameManager::EndOutOfBalls() {
    SetTimeScale(1.0f);
    OutOfTimeOrTurns = true;
    const ServerController* holder = Holder();
    ActivateMenuButtons(true, holder ? holder->IsMyQueue : true);
}

void GameManager::ShowNoBalls() {
    ServerController* holder = Holder();
    if (!holder || holder->menuButtonsIsActive) return;
    if (!holder->IsMyQueue && PlayWithAI()) {
        // Out of balls on the computer's turn: no offer; the side ahead wins, the computer on a tie.
        ForceWin = PlayerPoints > OtherPoints;
        ForceLose = !ForceWin;
        ActivateMenuButtons(true, false);
        return;
    }
    SetTimeScale(0.0f);
    Item* item = Consts::gameDB ? Consts::gameDB->GetItem(ballsItemID) : nullptr;
    const auto price = item ? item->GetPack(Costs::DEFAULT_PACK) : std::nullopt;
    InGameGui* gui = InGameGui::Current();
    // An offer that cannot be shown ends the match at once, as otherwise time would stay frozen
    // with no button to release it. The warning is kept for the case where just the GUI is
    // missing.
    if (!item || !price || !gui) {
        if (item && price) engine::Log::Warning("[GameManager] No popup for the extra balls offer");
        EndOutOfBalls();
        return;
    }
    // A price in anything but gems or gold is charged as gold.
    const ::Currency currency =
        price->currency == ::Currency::Gem || price->currency == ::Currency::Gold ? price->currency : ::Currency::Gold;
    const int value = price->value, quantity = price->quantity;
    auto& texts = engine::ui::Localization::Current();
    const engine::Ref<GameManager> self(this);
    InMatchInterface::CurrencyButtonData buy;
    buy.currency = currency;
    buy.value = value;
    // Price and quantity are captured by value because the button is pressed long after this
    // method has returned.
    buy.callback = [self, item, currency, value, quantity] {
        GameManager* referee = self.Get();
        if (!referee) return;
        InGameGui* view = InGameGui::Current();
        Profile* profile = Profile::current();
        // The balance is tested before the charge, and a charge that fails still falls through to
        // the store below.
        if (profile && profile->HaveCurrency(currency, value) && profile->ChargeCurrency(currency, value, true, "")) {
            referee->ExtraBalls(quantity);
            SetTimeScale(1.0f);
            if (view) view->ChangeScreen(false, true, true);
            return;
        }
        // The gold store, whatever the price's currency; its purchase decides.
        referee->onChipsConfirm.Fire();
        // One item waits at a time. The earlier subscription is removed first, or a later purchase
        // of that item would still reach this match.
        if (referee->m_ballsWaiting) referee->m_ballsWaiting->OnBuy.RemoveOwner(referee);
        referee->m_ballsWaiting = item;
        item->OnBuy.Add(
            [self, item, quantity](const CostsInfo&, bool paid, bool) {
                GameManager* r = self.Get();
                item->OnBuy.RemoveOwner(r);
                // A purchase for an offer that has since been replaced is ignored, so the balls
                // are not handed out twice.
                if (!r || r->m_ballsWaiting != item) return;
                r->m_ballsWaiting = nullptr;
                SetTimeScale(1.0f);
                if (paid)
                    r->ExtraBalls(quantity);
                else
                    r->EndOutOfBalls();
            },
            referee);
        // OnShopBundle takes this name up once the store reports a purchase.
        referee->WantToBuy = item->Name();
        if (view) view->ChangeScreen(false, true, true);
        // The match clock runs on while the store is open, since the offer's screen is already
        // closed.
        SetTimeScale(1.0f);
    };
    InMatchInterface::ButtonData cancel{texts.Get("GENERIC_CANCEL"), [self] {
                                            if (GameManager* referee = self.Get()) referee->EndOutOfBalls();
                                        }};
    gui->Buy(texts.Get("GAME_OUTOFBALLS"), texts.Format("GAME_OUTOFBALLS_DESC", {std::to_string(quantity)}), buy,
             cancel);
}

// Puts potted balls back first and adds new ones when there are not enough. With 2 potted and a
// quantity of 3, the two return to their original places and the third is a new ball at a random
// spot, between -5 and 5 on x and z. The turn then goes to the player.
void GameManager::ExtraBalls(int quantity) {
    CueController* cue = cueController.Get();
    ServerController* holder = Holder();
    if (!cue) return;
    // Counts uses, not balls: one pack of 3 adds 1.
    ++m_usedExtraBalls;
    // A copy, because ReturnBallToTable erases from the cue's own list and would shift the entries
    // under the loop.
    const std::vector<BallController*> potted = cue->PottedBalls;
    for (int i = 0; i < quantity; ++i) {
        BallController* ball = i < static_cast<int>(potted.size()) ? potted[static_cast<size_t>(i)] : nullptr;
        engine::Vec3 start(0.0f);
        if (!ball && cue->ballManager) {
            engine::Random& rng = engine::Random::Shared();
            const engine::Vec3 at(rng.Range(-5.0f, 5.0f), 0.0f, rng.Range(-5.0f, 5.0f));
            engine::GameObject* added = cue->ballManager->AddBall("Ball (1)", at);
            ball = added ? added->GetComponent<BallController>() : nullptr;
            if (!ball) continue;
            ball->cueController = cue;
            ball->OnStart();
            // Read after OnStart, so the ball is put where its start-up left it.
            start = added->transform().position();
        } else if (ball) {
            start = cue->ballManager ? cue->ballManager->GetOriginalPosition(*ball) : ball->transform().position();
        }
        if (ball) ReturnBallToTable(*ball, start);
    }
    // The potted list has just become shorter, so the count remembered for the shot must be
    // brought level with it.
    cue->PottedCountAtShot = static_cast<int>(cue->PottedBalls.size());
    // Has to look at IsMyQueue before TurnChanged(true) overwrites it below.
    if (holder && !holder->IsMyQueue) NeedToForceChangeQueue = true;
    if (holder) holder->ChangeQueue(true);
    TurnChanged(true);
}

// Undoes what potting did to a ball, for a returned ball and a new one alike. The ball is switched
// on before it is moved, and its collider and projection come back with it.
void GameManager::ReturnBallToTable(BallController& ball, const engine::Vec3& at) {
    CueController* cue = cueController.Get();
    ball.BallIsOut = false;
    ball.gameObject().SetActive(true);
    ball.ResetPosition(at, true);
    if (ball.sphereCollider) ball.sphereCollider->SetEnabled(true);
    if (ball.ballProjection) ball.ballProjection->gameObject().SetActive(true);
    if (cue) {
        // Does nothing for a new ball, which was not potted.
        std::erase(cue->PottedBalls, &ball);
        // Tested first so that a ball already in play is not listed twice.
        if (std::find(cue->BallsInPlay.begin(), cue->BallsInPlay.end(), &ball) == cue->BallsInPlay.end())
            cue->BallsInPlay.push_back(&ball);
    }
    // Comes after the lists are changed, because the HUD draws from them.
    RefreshBallUI(ball);
    // Off and on again stops the gutter's roll and any respot still waiting.
    ball.gameObject().SetActive(false);
    ball.gameObject().SetActive(true);
    if (!ball.enabled()) ball.SetEnabled(true);
}

void GameManager::RefreshBallUI(BallController&) {
    // The players' bars belong to the HUD, which redraws from the potted list.
    if (InGameGui* gui = InGameGui::Current()) gui->RefreshTurn();
}

// Gold leads to the chips texts and event, any other currency to the bills ones. The question is
// closed before the event fires, so a screen opened by a listener is not closed again.
void GameManager::OnCurrencyFail(::Currency currency, int) {
    InGameGui* gui = InGameGui::Current();
    if (!gui) return;
    auto& texts = engine::ui::Localization::Current();
    const bool gold = currency == ::Currency::Gold;
    const engine::Ref<GameManager> self(this);
    InMatchInterface::ButtonData cancel{texts.Get("GENERIC_CANCEL"), [] {
                                            if (InGameGui* view = InGameGui::Current())
                                                view->ChangeScreen(false, true, true);
                                        }};
    InMatchInterface::ButtonData confirm{texts.Get("GENERIC_YES"), [self, gold] {
                                             if (InGameGui* view = InGameGui::Current())
                                                 view->ChangeScreen(false, true, true);
                                             if (GameManager* referee = self.Get())
                                                 (gold ? referee->onChipsConfirm : referee->onBillsConfirm).Fire();
                                         }};
    gui->Confirm(texts.Get(gold ? "MENU_INSUFICIENT_CHIPS_TITLE" : "MENU_INSUFICIENT_BILLS_TITLE"),
                 texts.Get(gold ? "MENU_INSUFICIENT_CHIPS_DESC" : "MENU_INSUFICIENT_BILLS_DESC"), cancel, confirm);
}

void GameManager::OnShopBundle(const BundleShopData* bundle) {
    if (!WantToBuy.empty()) {
        // Cleared first: a buy event that opens another prompt must not see this one still waiting.
        const std::string name = std::move(WantToBuy);
        // A moved-from string may still hold characters, so it is cleared explicitly.
        WantToBuy.clear();
        // A name the catalogue does not know buys nothing, but the store event below is fired all
        // the same.
        if (Item* item = Consts::gameDB ? Consts::gameDB->GetItem(name) : nullptr)
            item->Buy(item->GetPack(""), dynamic_cast<Booster*>(item) ? "BOOSTER" : "ITEM", true, {}, {});
    }
    onStoreBuy.Fire(bundle);
}

// Listens for the booster's end before announcing its use, so that one which ends during the
// announcement is still counted. The handler removes itself when it runs, and using the same
// button again therefore counts once per use.
void GameManager::UseBooster(Korvane::Core::BoosterController& controller) {
    const engine::Ref<Korvane::Core::BoosterController> button(&controller);
    const engine::Ref<GameManager> self(this);
    controller.onEnd.Add(
        [button, self] {
            Korvane::Core::BoosterController* b = button.Get();
            if (!b) return;
            b->onEnd.RemoveOwner(self.Get());
            if (GameManager* referee = self.Get()) referee->BoosterEnd(*b);
        },
        this);
    onBoosterUsed.Fire(controller.GetBooster());
}

void GameManager::GiveFreeBooster(FreeBoosterButton* button) {
    // Gives the reference below a lasting empty list to bind to when there is no database.
    static const std::vector<std::shared_ptr<Booster>> none;
    const auto& boosters = Consts::gameDB ? Consts::gameDB->Boosters() : none;
    if (boosters.empty()) {
        engine::Log::Warning("[GameManager] no booster to give for free");
        return;
    }
    // The upper bound must stay exclusive: with 4 boosters the pick is 0 to 3, and 4 would read
    // past the end.
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(boosters.size()));
    Booster* booster = boosters[static_cast<size_t>(pick)].get();
    if (!button || !booster) return;
    using K = Korvane::Core::GameData_KEYS::rewarded;
    // A button without a row in the table gets a timer of -1.
    const float timer = static_cast<float>(
        Korvane::Core::GameData::GetData<int32_t>(K::TableName, button->Id(), K::collumns::timer, int32_t{-1}, false));
    auto& loc = engine::ui::Localization::Current();
    FreeBoosterButton::Offer offer;
    offer.id = button->Id();
    offer.intervalSeconds = timer;
    offer.title = loc.Get("POPUP_BOOSTER_REWARD_TITLE");
    offer.description =
        loc.Format("POPUP_BOOSTER_REWARD_DESC", {booster->LocalizedName(), std::to_string(booster->EmojiIndex())});
    offer.emojiPack = "boosters";
    button->Setup(std::move(offer));
    // The catalogue outlives the match, so the booster is still there when the video ends.
    button->OnceGranted([booster] { booster->Buy(CostsInfo(1, 0, ::Currency::Gold), "", true, {}, {}); });
}

// The kind of booster is told from the object's name, so renaming that object changes what is
// counted. The totals end up in the level-end line. A name that matches none of the words adds
// nothing, yet the end event is still fired.
void GameManager::BoosterEnd(Korvane::Core::BoosterController& controller) {
    std::string name = controller.gameObject().name();
    engine::Log::Info(name + " End");
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("ghost") != std::string::npos) ++m_usedGhost;
    if (name.find("undo") != std::string::npos) ++m_usedUndo;
    if (name.find("glove") != std::string::npos) ++m_usedGlove;
    onBoosterEnd.Fire(controller.GetBooster());
}

// Fields are copied by hand, so a new rule flag has to be added here, in RuleFlags and in
// RestoreRuleFlags, or an undo would leave it at the value of the undone shot. The shots left and
// the score are not part of this snapshot.
GameManager::RuleFlags GameManager::SaveRuleFlags() const {
    RuleFlags f;
    f.ballType = ballType;
    f.TableIsOpened = TableIsOpened;
    f.RemainedBlackBall = RemainedBlackBall;
    f.OtherRemainedBlackBall = OtherRemainedBlackBall;
    f.AfterRemainedBlackBall = AfterRemainedBlackBall;
    f.AfterOtherRemainedBlackBall = AfterOtherRemainedBlackBall;
    f.BlackBallInHolle = BlackBallInHolle;
    f.OtherBlackBallInHolle = OtherBlackBallInHolle;
    f.ForceWin = ForceWin;
    f.ForceLose = ForceLose;
    f.IsWinner = IsWinner;
    f.PlayerPoints = PlayerPoints;
    f.OtherPoints = OtherPoints;
    f.blackPottedBy = m_blackPottedBy;
    return f;
}

void GameManager::RestoreRuleFlags(const RuleFlags& f) {
    ballType = f.ballType;
    TableIsOpened = f.TableIsOpened;
    RemainedBlackBall = f.RemainedBlackBall;
    OtherRemainedBlackBall = f.OtherRemainedBlackBall;
    AfterRemainedBlackBall = f.AfterRemainedBlackBall;
    AfterOtherRemainedBlackBall = f.AfterOtherRemainedBlackBall;
    BlackBallInHolle = f.BlackBallInHolle;
    OtherBlackBallInHolle = f.OtherBlackBallInHolle;
    ForceWin = f.ForceWin;
    ForceLose = f.ForceLose;
    IsWinner = f.IsWinner;
    PlayerPoints = f.PlayerPoints;
    OtherPoints = f.OtherPoints;
    m_blackPottedBy = f.blackPottedBy;
    // The undone shot's own pots and fouls are gone with it.
    m_cuePottedThisShot = m_blackPottedThisShot = m_groupsSetThisShot = false;
    MainBallIsOut = OtherMainBallIsOut = false;
    // Actions queued by the undone shot must not run at the next turn event.
    m_atNextTurnEvent.clear();
}

// ForceLose is set first because ActivateMenuButtons reads it, and it wins over a ForceWin left
// standing. Passing true gives the same loss if a forbidden pocket is what ended the turn.
void GameManager::GiveUpAfterFoul() {
    ForceLose = true;
    ActivateMenuButtons(true, true);
}
