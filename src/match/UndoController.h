#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "match/BoosterController.h"
#include "match/GameManager.h"
#include "match/UndoOffer.h"

#include <functional>
#include <map>
#include <optional>

namespace Korvane::Core {

// The undo: a snapshot of the table and the score at every stroke, offered for a short time after
// one of the player's shots without a legal pot, and on the player's losing fouls.
class UndoController : public BoosterController, public UndoOffer {
public:
    struct UndoInfo {
        engine::Vec3 position{0.0f};
        bool isOut = false;
    };
    struct UndoReferences {
        std::map<BallController*, UndoInfo> balls;
        BallType ballType = BallType::White;
        float LastPoint = 0.0f;
        GameManager::RuleFlags flags;
    };

    int forceUndoUntilLevel = 6;
    engine::GameObject* overlay = nullptr;
    engine::GameObject* boostButtonRoot = nullptr;
    float boostTimeoutFill = 0.0f; // the countdown as a fill amount
    int autoUnlockOnTutorialStep = -1;
    engine::Event<> onFirstHelpOpen, onFirstHelpClose;

    const std::optional<UndoReferences>& Positions() const { return m_positions; }
    int ChalkCount() const { return m_chalkCount; }
    bool OfferShowing() const { return m_boostButtonShow.IsRunning(); }

    void Start() override;
    void OnBuy(const CostsInfo&, bool, bool) override {}
    void OnShot() override;
    void OnTurnChanged(bool myTurn) override;
    void OnShotEnd(const CueController::HitBallEvent& shot) override;
    void OnBallSelected(BallController*) override {}
    void Use() override;
    void End() override { onEnd.Fire(); }
    bool CanUse() const override;
    void OnShopBundle(const BundleShopData& data) override;
    UseState IsAvaliable() const override { return displayOnly ? UseState::Avaliable : UseState::Disabled; }
    void HelpTextIsVisible(bool value) override;

    // The referee's losing foul: true when an offer now decides the match.
    bool UndoOrLost() override;
    void RegisterPositions(const std::vector<BallController*>& balls);
    void ShowButton(float timeout, std::function<void()> onEnd);
    void HideButton();
    void HideOverlay();
    // The gold price of going on after a losing foul.
    int ContinuePrice() const;

private:
    engine::Routine IShowButton(float timeout, std::function<void()> onEnd);
    // False when no popup could show it.
    bool ContinueOffer();
    void GiveUp();
    void BuyAndUse(int price);
    bool HelpShowing() const { return helpRoot && helpRoot->activeInHierarchy(); }
    int CareerLevel() const;

    std::optional<UndoReferences> m_positions;
    int m_chalkCount = 0;
    engine::RoutineHandle m_boostButtonShow;
    int m_waitingPrice = -1;
    bool m_foulOffer = false; // the showing offer is a losing foul's
};

} // namespace Korvane::Core
