// The end of a shot: rest detection, the judgement and the hand-off of the turn.
#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/DataEnvironment.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/Item.h"
#include "data/Profile.h"
#include "data/TabulaExtension.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Localization.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueFSMController.h"
#include "table/InMatchInterface.h"
#include "table/MatchStateHolder.h"
#include "table/Referee.h"

// Turns ball motion into a settled rest state and, once a shot has come to rest, judges it and
// hands the turn over. InMove samples the balls, and the rest flag changes only when a second
// sample a second later agrees. The end-of-shot routine waits on that flag, fires OnEndShot,
// offers more shots when they run out, then changes or continues the turn and resets the referee's
// flags for the next stroke. One such routine runs at a time, so restarting stops the old one
// first. The extra-shots offer runs through callbacks, and the routine polls the shot count for
// their result.
void CueController::RestartEndOfShot() {
    if (m_endOfShot.IsRunning()) StopRoutine(m_endOfShot);
    m_endOfShot = StartRoutine(WaitWhenAllIsSleeping());
}

// Acts on the change of the rest flag, not on its value, so the guide, the shot clock and the
// balls' InMove flags are updated once per stop or start. The flag itself moves later, in
// FinishCheckAllIsSleeping, so a change is seen here on a following call.
void CueController::InMove() {
    CheckAllIsSleeping();
    if (allIsSleeping != oldAllIsSleeping) {
        oldAllIsSleeping = allIsSleeping;
        if (allIsSleeping) {
            if (m_showGuide.IsRunning()) StopRoutine(m_showGuide);
            m_showGuide = StartRoutine(WaitAndShowLineSphereAndCue(false));
            if (MatchStateHolder::serverController() && gameManager) gameManager->StartCalculateShotTime(CueTime);
        } else {
            OnHideLineAndSphere();
        }
        for (BallController* ball : BallsInPlay)
            if (engine::IsAlive(ball)) ball->InMove = !allIsSleeping;
    }
    // While the table rests the prediction is redrawn on every call, which lets the lines follow
    // the cue as it is aimed.
    if (allIsSleeping && !shotingInProgress && !ballIsOut) DrawLinesAndSphere();
}

// Gives two answers: `others` covers the balls except the cue ball, the return value covers the
// whole table. Both are false while thenInshoting is false, whatever the balls do.
bool CueController::BallsRestForTest(bool& others) const {
    others = thenInshoting;
    if (!others) return false;
    for (BallController* ball : BallsInPlay)
        if (engine::IsAlive(ball) && ball != whiteBall && !ball->IsSleeping()) others = false;
    // A missing or potted cue ball counts as resting, otherwise a scratch would keep the table
    // from ever coming to rest.
    const bool cueRests = !whiteBall || whiteBall->IsSleeping() || whiteBall->BallIsOut;
    return others && cueRests;
}

// Takes the first of the two samples. While a re-check is pending it does nothing, so the stored
// first reading can't be overwritten before it is compared.
void CueController::CheckAllIsSleeping() {
    if (checkInProgress) return;
    checkAllIsSleeping = thenInshoting;
    if (thenInshoting) {
        bool others = false;
        checkAllIsSleeping = BallsRestForTest(others);
        WaitAndCheckAllIsSleeping(others);
        if (checkAllIsSleeping) return;
    }
    // Reached only when this sample did not find the whole table at rest, so the count of sounding
    // balls keeps its last value while the table rests.
    ballsAudioPlayingCount = 0;
    for (BallController* ball : BallsInPlay)
        if (engine::IsAlive(ball) && ball->Audio && ball->Audio->isPlaying()) ++ballsAudioPlayingCount;
}

// Keeps the first reading of the other balls and sets the deadline; checkAllIsSleeping already
// holds the reading for the whole table. A sample at 10.0 s is compared in the first Update at or
// after 11.0 s.
void CueController::WaitAndCheckAllIsSleeping(bool otherIsSlepping) {
    checkInProgress = true;
    m_recheckOthers = otherIsSlepping;
    m_recheckAt = engine::Time::Get().time + 1.0;
}

void CueController::Update() {
    if (checkInProgress && engine::Time::Get().time >= m_recheckAt) FinishCheckAllIsSleeping();
}

// Each flag takes the new reading only if it equals the first one. If the balls rest at 10 s but
// one rolls at 11 s, allIsSleeping keeps its old value and the next CheckAllIsSleeping starts a
// fresh pair.
void CueController::FinishCheckAllIsSleeping() {
    bool others = false;
    const bool all = BallsRestForTest(others);
    if (all == checkAllIsSleeping) allIsSleeping = all;
    if (others == m_recheckOthers) othersSleeping = others;
    checkInProgress = false;
}

// Runs across many frames, during which the match objects may be destroyed. Raw pointers are
// therefore fetched again from the refs after waits, before they are used.
engine::Routine CueController::WaitWhenAllIsSleeping() {
    MatchStateHolder* holder = MatchStateHolder::serverController();
    engine::Ref<MatchStateHolder> holderRef(holder);
    if (holder) {
        // Online, the turn change further down also waits for this flag, so the queue doesn't pass
        // on before the peer's table is reported at rest.
        if (Online()) networkAllIsSleeping = false;
        if (gameManager) gameManager->IsBallsInMove = true;
    }
    // Holds the judgement until the balls rest, no ball is out and the player has let go of the
    // cue ball.
    while ((whiteBall && whiteBall->BallIsSelected) || !allIsSleeping || ballIsOut ||
           (whiteBall && whiteBall->BallIsOut))
        co_await engine::NextFrame{};

    Referee* referee = gameManager.Get();
    // A ball went down in this shot if the list's size differs from the count kept at the stroke:
    // 3 at the stroke and 4 now means potted.
    const bool potted = static_cast<int>(PottedBalls.size()) != PottedCountAtShot;
    BallController* first = referee ? referee->FirstHitBall.Get() : nullptr;
    const engine::Ref<BallController> firstRef(first);
    bool valid = false;
    if (holder && referee) {
        // A valid shot needs a first contact and a potted ball. Standard rules also test the ball
        // hit against the shooter's group, which is the opposite of referee->ballType when it
        // isn't the player's turn.
        valid = first && potted;
        if (valid && referee->gameRule == GameRule::Standard)
            valid = referee->ValidateMovement(first, referee->AfterRemainedBlackBall,
                                              PlayersTurn() ? referee->ballType : Opposite(referee->ballType));
    }
    const bool isMoveValid = valid && !(whiteBall && whiteBall->BallIsOut);
    OnEndShot.Fire(HitBallEvent{first, valid, isMoveValid, potted});

    // The pause after a miss is skipped on the last shot of a limited match, since the offer below
    // follows at once. With a limit set, shotsCount 2 gives 2 - 1 = 1 and waits, while 1 gives 0
    // and doesn't.
    if (holder && referee && holder->careerLevel >= 1 && PlayersTurn() && !valid && IfInvalidWaitTime &&
        (holder->maxShots < 1 || referee->shotsCount - 1 >= 1)) {
        engine::Log::Info("[CueController] Wait delay");
        referee->PauseCalculatingTime();
        co_await engine::WaitSeconds{afterShotDelay};
        if (gameManager) gameManager->ResumeCaulculatingTime();
        engine::Log::Info("[CueController] End Wait delay");
    }
    engine::Log::Info("[CueController] Need to pause");
    while (InMatchInterface::Instance() && InMatchInterface::Instance()->NeedToPause())
        co_await engine::NextFrame{};
    engine::Log::Info("[CueController] Game is paused");
    while (gameManager && gameManager->GamePaused)
        co_await engine::NextFrame{};

    holder = holderRef.Get();
    referee = gameManager.Get();
    // Without a match or a referee there is no turn to pass, so only the shot options are reset.
    if (!holder || !referee) {
        ResetShotOptions();
        co_return;
    }

    if (PlayersTurn() && holder->maxShots >= 1 && referee->shotsCount <= 1) {
        referee->RemoveTurn(-1);
        AskMoreTurns(holder->IsMyQueue);
        // Buying raises shotsCount and lets the routine go on. Refusing leaves the count alone, so
        // the loop then ends only through another change of the count or the loss of the match
        // objects.
        while (holderRef && gameManager && !(holderRef->maxShots >= 1 && gameManager->shotsCount > 0))
            co_await engine::NextFrame{};
        holder = holderRef.Get();
        referee = gameManager.Get();
        if (!holder || !referee) co_return;
    }
    if (Online()) holder->OnChanghAllIsSleeping(holder->otherNetworkPlayer);
    // Remembers who made this shot before IsMyQueue is cleared below; the decisions that follow
    // use this copy. It is read after the offer because a purchase sets IsMyQueue to true.
    const bool isMyQueue = holder->IsMyQueue;
    holder->CacheReconnectFlags(referee->SetMoveInTable, referee->NeedToChangeQueue || referee->NeedToForceChangeQueue);
    if (referee->NeedToChangeQueue) holder->IsMyQueue = false;
    // Against the computer or a peer who has left, no rest report will come, so the wait below
    // must not block.
    if (PlayWithAI() || !holder->opponentConnected) networkAllIsSleeping = true;

    // The shooter's side drives the hand-off; the local side also does so for the computer and for
    // a disconnected peer. For a connected peer's shot this block is skipped and just the shared
    // reset runs.
    if (isMyQueue || PlayWithAI() || !holder->opponentConnected) {
        const bool change = referee->NeedToChangeQueue || referee->NeedToForceChangeQueue;
        // Solo has nobody to pass the turn to, so it takes the other branch whatever the flags
        // say.
        if (change && holder->gameRule() != GameRule::Solo) {
            if (isMyQueue && !valid) {
                ++MissCount;
                engine::Log::Info("[CueController] Oof! Miss");
            }
            referee->TurnChanged(!isMyQueue);
            referee->PauseCalculatingTime();
            co_await engine::WaitSeconds{changeTurnAnimationDelay};
        } else {
            if (holder->gameRule() == GameRule::Solo) {
                if (valid || holder->ReduceShotsOnValidMove) referee->RemoveTurn(-1);
                if (!valid) {
                    ++MissCount;
                    engine::Log::Info("[CueController] Oof! Miss");
                }
            }
            referee->TurnContinue(isMyQueue);
        }
        holder = holderRef.Get();
        referee = gameManager.Get();
        if (!holder || !referee) co_return;
        referee->ResumeCaulculatingTime();
        referee->ValidatePoolPoints();
        // The flags are read again because time has passed and the referee's calls above have run
        // since the first test.
        if (referee->NeedToForceChangeQueue || referee->NeedToChangeQueue) {
            while (!networkAllIsSleeping)
                co_await engine::NextFrame{};
            holder = holderRef.Get();
            referee = gameManager.Get();
            if (!holder || !referee) co_return;
            // A scratch gives ball in hand on the break too, however many balls reached a cushion.
            const bool cuePotted = referee->MainBallIsOut || referee->OtherMainBallIsOut;
            // On the break, ball in hand follows from fewer than 2 counted hits or a scratch: a
            // count of 1 gives it, a count of 2 without a scratch doesn't. On later shots
            // SetMoveInTable alone decides.
            if ((referee->isFirstShot && (referee->FirstShotHitCount < 2 || cuePotted)) ||
                (referee->SetMoveInTable && !referee->isFirstShot)) {
                // The incoming side gets ball in hand: the peer's own cue, or the local one.
                if (isMyQueue && Online() && holder->opponentConnected)
                    holder->SendRPCToServer("SetMoveInTable", {holder->otherNetworkPlayer});
                else if (fsm)
                    fsm->setMoveInTable();
            }
            // Once a black ball is down the queue stays as it is.
            if (!referee->BlackBallInHolle && !referee->OtherBlackBallInHolle) holder->ChangeQueue(!isMyQueue);
        }
    }

    // The peer's own client reports its foul and sends the text over, so showing it here as well
    // would repeat it.
    const bool peersOnlineShot = !isMyQueue && !PlayWithAI() && holder->opponentConnected;
    if ((referee->BlackBallInHolle || referee->OtherBlackBallInHolle || referee->PottedForbiddenHole) &&
        !peersOnlineShot)
        ShowFoulText(*referee, *holder, isMyQueue, firstRef.Get());

    // Latched only after the judgement and the foul text, so a shot during which RemainedBlackBall
    // becomes true is still judged by the earlier state. The black-only rule counts from the next
    // shot.
    if (referee->RemainedBlackBall) referee->AfterRemainedBlackBall = true;
    if (referee->OtherRemainedBlackBall) referee->AfterOtherRemainedBlackBall = true;
    holder->StopMessagesFrequencyCheck();
    referee->isFirstShot = false;
    // The next shot starts from the worst case: unless these flags are cleared in the meantime,
    // the turn passes and the incoming side gets ball in hand.
    referee->SetMoveInTable = true;
    referee->NeedToChangeQueue = true;
    referee->NeedToForceChangeQueue = false;
    referee->FirstHitBall.Reset();
    referee->GameInfoErrorText.clear();
    referee->IsBallsInMove = false;
    notShoted = true;
    referee->MainBallIsOut = referee->OtherMainBallIsOut = false;
    ResetShotOptions();
    if (PlayWithAI() && !isMyQueue) holder->ShotWithAI();
    engine::Log::Info("[CueController] End");
}

// Picks at most one message, with a potted cue ball taking precedence over a wrong first contact.
// The wrong-group texts apply only when the shooter had just the black left before this shot, and
// never when the black was hit first.
void CueController::ShowFoulText(Referee& referee, MatchStateHolder& holder, bool isMyQueue,
                                 const BallController* first) {
    auto& texts = engine::ui::Localization::Current();
    const auto groupName = [&texts](BallType group) {
        return texts.Get(group == BallType::Solid ? "GAME_BALLTYPESolid" : "GAME_BALLTYPEStripe");
    };
    // The peer reads the same foul in the third person.
    const bool tellPeer = Online() && holder.opponentConnected;
    if (referee.MainBallIsOut) {
        const std::string who = isMyQueue ? texts.Get("GENERIC_YOU") : holder.otherName;
        referee.ShowGameInfoError(texts.Format("GAME_POTEDCUEANDBLACK2", {who}), 5.0f);
        if (tellPeer)
            holder.SendRPCToServer(
                "SetErrorText", {holder.otherNetworkPlayer, texts.Format("GAME_POTEDCUEANDBLACK3", {holder.myName})});
    } else if (isMyQueue && first && !first->IsBlack() && referee.AfterRemainedBlackBall &&
               first->ballType != referee.ballType) {
        referee.HideGameInfoError();
        referee.ShowGameInfoError(
            texts.Format("GAME_NEEDTOHITBALLTYPE2", {texts.Get("GENERIC_YOU"), groupName(referee.ballType)}), 5.0f);
        if (tellPeer)
            holder.SendRPCToServer("SetErrorText", {holder.otherNetworkPlayer,
                                                    texts.Format("GAME_NEEDTOHITBALLTYPE3",
                                                                 {holder.myName, groupName(referee.ballType)})});
    } else if (!isMyQueue && first && !first->IsBlack() && referee.AfterOtherRemainedBlackBall &&
               first->ballType == referee.ballType) {
        referee.HideGameInfoError();
        referee.ShowGameInfoError(
            texts.Format("GAME_NEEDTOHITBALLTYPE3", {holder.otherName, groupName(Opposite(referee.ballType))}), 5.0f);
    }
}

// Ends the shot without waiting for the balls: forcing the rest state lets the new routine through
// its first wait, unless the cue ball is still held or is itself out.
void CueController::NextTurn() {
    if (m_endOfShot.IsRunning()) StopRoutine(m_endOfShot);
    allIsSleeping = true;
    ballIsOut = false;
    m_endOfShot = StartRoutine(WaitWhenAllIsSleeping());
}

void CueController::ResetShotOptions() {
    spinMarker = engine::Vec2(0.0f);
    if (whiteBall) whiteBall->BallIsSelected = false;
    if (auto* menu = MenuControllerGenerator::controller()) menu->SetCanControlCue(true);
    // Without a match the end-of-shot routine leaves before its own reset of notShoted, so it is
    // done here.
    if (!MatchStateHolder::serverController()) notShoted = true;
}

void CueController::OnChangeQueue(bool myTurn) {
    ShowCue(myTurn);
    ResetShotOptions();
    if (gameManager) gameManager->StartCalculateShotTime(CueTime);
}

// Freezes the game while the offer is open. Every way out must set timeScale back to 1: the
// purchase, the refusal and the detour to the store each do so.
void CueController::AskMoreTurns(bool isMyQueue) {
    engine::Time::Get().timeScale = 0.0f;
    Item* item = Consts::gameDB ? Consts::gameDB->GetItem(moveItemID) : nullptr;
    const CostsInfo* pack = item ? item->Cost().Find(Costs::DEFAULT_PACK) : nullptr;
    InMatchInterface* ui = InMatchInterface::Instance();
    // Without the popup nobody could answer the offer, and the table would stay frozen.
    if (!item || !pack || !ui) {
        if (item && pack) engine::Log::Warning("[CueController] No popup for the extra shots offer");
        OnTurnsRefused(isMyQueue);
        return;
    }
    CostsInfo price = *pack;
    // Gem and Gold are kept; a pack priced in anything else is charged in Gold.
    const ::Currency currency =
        price.currency == ::Currency::Gem || price.currency == ::Currency::Gold ? price.currency : ::Currency::Gold;
    float percent = 0.5f;
    if (auto* store = Korvane::Core::DataEnvironment::Get().GameStore()) {
        using K = Korvane::Core::GameData_KEYS::gameplay_costs;
        percent = Korvane::Core::TabulaExtension::Get<float>(store, K::TableName, K::entries::extra_balls,
                                                             K::collumns::percent, 0.5f, false);
    }
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    // The price is a share of the match's cost, not the pack's own value, and the fraction is cut
    // off: 0.5 of 25 gives 12. Without a match it is 0.
    price.value = static_cast<int32_t>(percent * static_cast<float>(holder ? holder->detailsCost : 0));
    const int quantity = price.quantity;
    const int value = price.value;

    auto& texts = engine::ui::Localization::Current();
    // The popup and the store can outlive this controller, so the callbacks hold a ref and do
    // nothing once it is gone.
    const engine::Ref<CueController> self(this);
    InMatchInterface::CurrencyButtonData buy;
    buy.text = std::to_string(value);
    buy.currency = currency;
    buy.value = value;
    buy.callback = [self, item, currency, value, quantity, isMyQueue] {
        CueController* cue = self.Get();
        if (!cue) return;
        Profile* profile = Profile::current();
        // The balance is tested before the charge, and shots are granted only if both succeed.
        // Otherwise the player is sent to the store and the grant waits for the item's OnBuy.
        if (profile && profile->HaveCurrency(currency, value) && profile->ChargeCurrency(currency, value, true, "")) {
            cue->OnTurnsBought(quantity);
            return;
        }
        Referee* referee = cue->gameManager.Get();
        if (referee) referee->ShowChipsStore();
        // Drops the subscription of an earlier attempt, so that one purchase can't grant the shots
        // twice.
        if (cue->m_purchaseItem) cue->m_purchaseItem->OnBuy.Remove(cue->m_purchaseHandle);
        cue->m_purchaseItem = item;
        cue->m_purchaseHandle = item->OnBuy.Add([self, item, quantity, isMyQueue](const CostsInfo&, bool paid, bool) {
            engine::Log::Info("[CueController] Oh Yeah");
            CueController* c = self.Get();
            // Works once, and only for the item still awaited; after that the subscription is
            // removed and the item cleared.
            if (!c || c->m_purchaseItem != item) return;
            item->OnBuy.Remove(c->m_purchaseHandle);
            c->m_purchaseItem = nullptr;
            if (paid)
                c->OnTurnsBought(quantity);
            else
                c->OnTurnsRefused(isMyQueue);
        });
        if (referee) referee->WantToBuy = item->name;
        if (InMatchInterface* popups = InMatchInterface::Instance()) popups->ChangeScreen(false, true, true);
        engine::Time::Get().timeScale = 1.0f;
    };
    InMatchInterface::ButtonData cancel;
    cancel.text = texts.Get("GENERIC_CANCEL");
    cancel.callback = [self, isMyQueue] {
        if (CueController* cue = self.Get()) cue->OnTurnsRefused(isMyQueue);
    };
    ui->Buy(texts.Get("GAME_OUTOFTURNS"), texts.Format("GAME_OUTOFTURNS_DESC", {std::to_string(quantity)}), buy,
            cancel);
}

// Runs while the end-of-shot routine polls shotsCount. The change flags are cleared and the queue
// is set to the player before that routine reads them, so the buyer keeps the turn.
void CueController::OnTurnsBought(int quantity) {
    if (Referee* referee = gameManager.Get()) {
        // Adds one more than the pack holds: a quantity of 5 raises the count by 6.
        referee->shotsCount += quantity + 1;
        referee->NeedToChangeQueue = false;
        referee->NeedToForceChangeQueue = false;
    }
    InMatchInterface* ui = InMatchInterface::Instance();
    if (ui) ui->RefreshTurn();
    if (MatchStateHolder* holder = MatchStateHolder::serverController()) holder->IsMyQueue = true;
    if (ui) ui->ChangeScreen(false, true, true);
    engine::Time::Get().timeScale = 1.0f;
}

// Also the path for an offer that can't be shown. It unfreezes the game first, then marks the
// player as out of time or turns and brings up the menu buttons.
void CueController::OnTurnsRefused(bool isMyQueue) {
    engine::Time::Get().timeScale = 1.0f;
    if (Referee* referee = gameManager.Get()) {
        referee->OutOfTimeOrTurns = true;
        referee->ActivateMenuButtons(true, isMyQueue);
    }
}

// A fixed deal outside the popup: 400 Gold for 5 shots. A failed charge adds nothing, but the game
// is unfrozen either way.
void CueController::PurchaseTurns() {
    Profile* profile = Profile::current();
    if (profile && profile->ChargeCurrency(::Currency::Gold, 400, true, ""))
        if (Referee* referee = gameManager.Get()) referee->shotsCount += 5;
    engine::Time::Get().timeScale = 1.0f;
}

// Takes the refusal path directly; without a match the turn counts as the player's.
void CueController::LoseByTurn() {
    const MatchStateHolder* holder = MatchStateHolder::serverController();
    OnTurnsRefused(holder ? holder->IsMyQueue : true);
}
