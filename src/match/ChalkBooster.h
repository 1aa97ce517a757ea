#pragma once

#include "match/BoosterController.h"

class Chalk;

namespace Korvane::Core {

// A booster button bound to one chalk: a tap equips it, or in per-shot mode the chalk stays
// equipped and one unit goes after each of the player's shots.
class ChalkBooster : public BoosterController {
public:
    bool useOnShot = false;

    Chalk* GetChalk() const;

    void Awake() override;
    void Start() override;
    void OnBuy(const CostsInfo& info, bool successOnBuy, bool saved) override;
    void OnShot() override {}
    void OnShotEnd(const CueController::HitBallEvent& shot) override;
    void OnBallSelected(BallController*) override {}
    void Use() override;
    void End() override { onEnd.Fire(); }
    bool CanUse() const override;
    void OnShopBundle(const BundleShopData& data) override;
    UseState IsAvaliable() const override { return UseState::Avaliable; }

    // The catalogue chalk at that index becomes the equipped one, unsaved; out of range is ignored.
    static void ChooseChalk(int value);
    void ChooseChalk();
};

} // namespace Korvane::Core
