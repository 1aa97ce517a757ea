#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "match/LuckyPocketBooster.h"
#include "table/CueController.h"

#include <string>

class Booster;
class CostsInfo;
class GameManager;
struct BundleShopData;
namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

namespace Korvane::Core {

// An in-match booster button: binds to its catalogue item, follows the turn, the shots and the
// other boosters, and shows the owned count. The concrete boosters fill in what a tap does.
class BoosterController : public engine::Behaviour, public LuckyPocketBooster {
public:
    // The order matters: the rules compare with "at most" and "above".
    enum class UseState { Locked = -1, Disabled = 0, Avaliable = 1, InUse = 2, Processing = 4 };

    bool displayOnly = false;
    std::string boosterName;
    bool disableOnEnemyTurn = true;
    engine::Ref<CueController> cueController;
    engine::Ref<GameManager> gameManager;
    engine::GameObject* helpRoot = nullptr;
    bool showHelpOnFirstUse = false;
    engine::AudioSource* audioFX = nullptr;
    engine::GameObject* inUseObject = nullptr;
    engine::GameObject* grayOnDisable = nullptr;
    engine::GameObject* lockRoot = nullptr;
    engine::GameObject* boosterRoot = nullptr; // an in-place shop panel keeps an empty button tappable

    // What the button shows, as last refreshed.
    std::string countText;
    bool tappable = false;

    engine::Event<> onUse;
    engine::Event<> onEnd;

    Booster* GetBooster() const { return m_booster; }
    UseState State() const { return m_state; }
    void SetState(UseState state) { m_state = state; }
    bool IsPlayerTurn() const { return m_isPlayerTurn; }
    bool BuyPopupIsOpen() const { return m_buyPopupIsOpen; }
    int Count() const;
    bool ItemLocked() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    virtual void OnBuy(const CostsInfo& info, bool successOnBuy, bool saved);
    virtual void OnShot() = 0;
    virtual void OnTurnChanged(bool myTurn) { m_isPlayerTurn = myTurn; }
    virtual void OnTurnContinue(bool myTurn) { m_isPlayerTurn = myTurn; }
    virtual void OnShotEnd(const CueController::HitBallEvent& shot) = 0;
    virtual void OnBallSelected(BallController* ball) = 0;
    virtual void OnBoosterUsed(Booster* booster);
    virtual void OnBoosterEnd(Booster* booster);
    virtual void Use() = 0;
    virtual void End() = 0;
    virtual void RefreshUI();
    virtual void OpenInventory();
    virtual void CloseInventory();
    virtual void CleanInventory();
    bool CanUse() const override = 0;
    virtual void OnShopBundle(const BundleShopData& data) = 0;
    virtual void LockBooster(bool value);
    virtual void GiveAmount(int quantity);
    virtual void SetAmount(int quantity);
    virtual void ShowHelp();
    virtual void HideHelp();
    virtual UseState IsAvaliable() const;
    virtual void HelpTextIsVisible(bool value);
    void SetAvaliable() { m_state = UseState::Avaliable; }

    // The lucky pocket's view of the button.
    bool Locked() const override { return m_state == UseState::Locked; }
    void GrantOne() override;
    void UseFromCombo() override { Use(); }

protected:
    // The base steps of applying: counted by the referee when `report`, in use, one unit spent, the sound.
    void Apply(bool report);
    void PlayFx();
    bool HasUnits() const { return Count() > 0; }
    void ResolveBooster();

    Booster* m_booster = nullptr;
    UseState m_state = UseState::Disabled;
    bool m_isPlayerTurn = true;
    bool m_buyPopupIsOpen = false;

private:
    void Follow();
    void Leave();
    CueController* m_followedCue = nullptr;
    GameManager* m_followedReferee = nullptr;
    Booster* m_followedItem = nullptr;
};

} // namespace Korvane::Core
