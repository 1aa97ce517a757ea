/*
 * Keeps one booster's state in step with its catalogue item, the turn and the other boosters, and
 * derives what the button shows from it. Awake finds the item and sets the first state, Start
 * subscribes to the cue, the referee and the item, and OnDestroy unsubscribes. Events move
 * m_state, Update then corrects it for an empty or locked item, and RefreshUI turns it into
 * countText, tappable and the active objects. Concrete boosters call Apply to take effect.
 */
#include "match/BoosterController.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/GameDataBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "match/InGameGui.h"
#include "match/ServerController.h"

namespace Korvane::Core {

int BoosterController::Count() const {
    return m_booster ? m_booster->Quantity() : 0;
}

bool BoosterController::ItemLocked() const {
    return m_booster && m_booster->Locked();
}

// The name must match exactly, and the last match wins. With no database or no match, m_booster
// stays as it was.
void BoosterController::ResolveBooster() {
    if (!Consts::gameDB) return;
    for (const auto& booster : Consts::gameDB->Boosters())
        if (booster && booster->Name() == boosterName) m_booster = booster.get();
}

void BoosterController::Awake() {
    // The turn is read first because IsAvaliable below depends on it.
    if (const ServerController* holder = ServerController::instance()) m_isPlayerTurn = holder->IsMyQueue;
    ResolveBooster();
    m_state = IsAvaliable();
}

void BoosterController::Start() {
    Follow();
    RefreshUI();
}

// Each handler is added with this as its owner, the key by which Leave removes it. The lambdas
// call virtual methods, so overrides in concrete boosters are reached. The item is followed only
// if Awake found it.
void BoosterController::Follow() {
    if (CueController* cue = cueController.Get()) {
        // The pointer is remembered so that Leave unsubscribes from this very object, even if
        // cueController is pointed elsewhere later.
        m_followedCue = cue;
        cue->OnShot.Add([this] { OnShot(); }, this);
        cue->OnBallSelect.Add([this](BallController* ball) { OnBallSelected(ball); }, this);
        cue->OnEndShot.Add([this](const CueController::HitBallEvent& shot) { OnShotEnd(shot); }, this);
    }
    if (GameManager* referee = gameManager.Get()) {
        m_followedReferee = referee;
        referee->onTurnChange.Add([this](bool mine) { OnTurnChanged(mine); }, this);
        referee->onTurnContinue.Add([this](bool mine) { OnTurnContinue(mine); }, this);
        referee->onBoosterUsed.Add([this](Booster* b) { OnBoosterUsed(b); }, this);
        referee->onBoosterEnd.Add([this](Booster* b) { OnBoosterEnd(b); }, this);
        referee->onStoreBuy.Add(
            [this](const BundleShopData* bundle) {
                if (bundle) OnShopBundle(*bundle);
            },
            this);
    }
    if (m_booster) {
        m_followedItem = m_booster;
        m_booster->OnBuy.Add([this](const CostsInfo& info, bool paid, bool saved) { OnBuy(info, paid, saved); }, this);
    }
}

// The cue and the referee may be destroyed before this booster, so they are checked for life
// before being touched.
void BoosterController::Leave() {
    if (engine::IsAlive(m_followedCue)) {
        m_followedCue->OnShot.RemoveOwner(this);
        m_followedCue->OnBallSelect.RemoveOwner(this);
        m_followedCue->OnEndShot.RemoveOwner(this);
    }
    if (engine::IsAlive(m_followedReferee)) {
        m_followedReferee->onTurnChange.RemoveOwner(this);
        m_followedReferee->onTurnContinue.RemoveOwner(this);
        m_followedReferee->onBoosterUsed.RemoveOwner(this);
        m_followedReferee->onBoosterEnd.RemoveOwner(this);
        m_followedReferee->onStoreBuy.RemoveOwner(this);
    }
    // The catalogue outlives the match scene.
    if (m_followedItem) m_followedItem->OnBuy.RemoveOwner(this);
    m_followedCue = nullptr;
    m_followedReferee = nullptr;
    m_followedItem = nullptr;
}

void BoosterController::OnEnable() {
    RefreshUI();
}

void BoosterController::Update() {
    if (m_booster) {
        // A booster already in use is left alone, so spending the last unit doesn't cut its effect
        // short.
        if (Count() <= 0 && m_state <= UseState::Avaliable) m_state = UseState::Disabled;
        // Comes last so that the lock overrides every other state, even InUse.
        if (ItemLocked()) m_state = UseState::Locked;
    }
    RefreshUI();
}

void BoosterController::OnDestroy() {
    Leave();
}

void BoosterController::OnBuy(const CostsInfo&, bool successOnBuy, bool) {
    // Only a locked or disabled button is reconsidered; one in use keeps its state. If the item is
    // still locked, the next Update locks the button again.
    if (m_state <= UseState::Disabled && successOnBuy) m_state = IsAvaliable();
}

void BoosterController::OnBoosterUsed(Booster* booster) {
    // Another booster's use disables this one, unless it is itself in use or processing.
    if (booster != m_booster && m_state <= UseState::Avaliable) m_state = UseState::Disabled;
}

void BoosterController::OnBoosterEnd(Booster*) {
    // Runs for any booster's end, not just this one's. An empty or locked item is put right by the
    // next Update.
    m_state = IsAvaliable();
}

// Looks only at the turn and the flags, not at the count or the lock. On the opponent's turn with
// disableOnEnemyTurn set, the answer is Disabled unless displayOnly is set.
BoosterController::UseState BoosterController::IsAvaliable() const {
    if (m_isPlayerTurn || !disableOnEnemyTurn) return UseState::Avaliable;
    return displayOnly ? UseState::Avaliable : UseState::Disabled;
}

void BoosterController::RefreshUI() {
    if (inUseObject) inUseObject->SetActive(m_state > UseState::Avaliable);
    const int count = Count();
    if (m_booster) countText = count <= 0 ? "+" : std::to_string(count);
    // An empty booster with a boosterRoot stays tappable even when Disabled, so a tap can still
    // lead to its shop panel.
    tappable = m_state == UseState::Avaliable || displayOnly || (count <= 0 && boosterRoot);
    if (count <= 0 && grayOnDisable) grayOnDisable->SetActive(!tappable);
    if (lockRoot) lockRoot->SetActive(ItemLocked());
}

void BoosterController::OpenInventory() {
    // The flag keeps a second popup from opening until one of the callbacks below clears it.
    if (m_state == UseState::Locked || m_buyPopupIsOpen || !m_booster) return;
    m_buyPopupIsOpen = true;
    InGameGui* gui = InGameGui::Current();
    if (!gui) return;
    // The popup may outlast this booster, so the callbacks hold a Ref and give up when it is gone.
    const engine::Ref<BoosterController> self(this);
    // The first callback leaves the item's name in the referee's WantToBuy, the second empties it;
    // both let the popup open again.
    gui->BuyBooster(
        *m_booster,
        [self] {
            BoosterController* b = self.Get();
            if (!b) return;
            if (GameManager* referee = b->gameManager.Get()) referee->WantToBuy = b->m_booster->Name();
            b->m_buyPopupIsOpen = false;
        },
        [self] {
            BoosterController* b = self.Get();
            if (!b) return;
            if (GameManager* referee = b->gameManager.Get()) referee->WantToBuy.clear();
            b->m_buyPopupIsOpen = false;
        });
}

void BoosterController::CloseInventory() {
    if (boosterRoot) boosterRoot->SetActive(false);
}

void BoosterController::CleanInventory() {
    if (m_booster) m_booster->CleanInventory();
}

void BoosterController::LockBooster(bool value) {
    if (m_booster) m_booster->Locked(value);
}

void BoosterController::GiveAmount(int quantity) {
    // Units are added through the item's Buy, and zero or less is ignored, whereas SetAmount
    // writes the quantity outright.
    if (m_booster && quantity > 0) m_booster->Buy(CostsInfo(quantity, 0, ::Currency::Gold), "", true, {}, {});
}

void BoosterController::SetAmount(int quantity) {
    if (m_booster) m_booster->Quantity(quantity);
}

void BoosterController::GrantOne() {
    GiveAmount(1);
    // Shows the new count at once instead of at the next Update.
    RefreshUI();
}

void BoosterController::ShowHelp() {
    if (helpRoot) helpRoot->SetActive(true);
}

void BoosterController::HideHelp() {
    if (helpRoot) helpRoot->SetActive(false);
}

void BoosterController::HelpTextIsVisible(bool) {
    // An item that has never been used is used right away when showHelpOnFirstUse is set.
    if (m_booster && m_booster->UseCount() <= 0 && showHelpOnFirstUse) Use();
}

void BoosterController::PlayFx() {
    if (audioFX) audioFX->Play();
}

// Checks neither the count nor the state, so callers must do that first. The referee is told
// before the state changes and the unit is spent, so UseBooster still sees the booster as it was.
void BoosterController::Apply(bool report) {
    if (report)
        if (GameManager* referee = gameManager.Get()) referee->UseBooster(*this);
    m_state = UseState::InUse;
    if (m_booster) m_booster->Use(true);
    PlayFx();
}

} // namespace Korvane::Core
