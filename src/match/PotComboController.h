#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "foundation/framework/Singleton.h"
#include "table/CueController.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameManager;
class HoleController;
class LuckyPocketBooster;
namespace engine {
class Camera;
class Component;
class Random;
} // namespace engine

namespace Korvane::Core::Combo {

class ComboBonusEffect;

// Counts consecutive valid pots of the match scene: the combo text from the second, and the
// count the referee reads for the score and the shot limit.
class PotComboController : public Plimber::Singleton<PotComboController> {
public:
    GameManager* gameManager = nullptr;
    std::string comboText; // "COMBO nn" as last shown
    // The buttons a lucky pocket can grant; none until the booster buttons are placed.
    std::vector<LuckyPocketBooster*> m_boosters;
    bool m_instantUse = false;
    // The button the lucky pocket grants; kept when the pocket goes.
    LuckyPocketBooster* Booster = nullptr;
    // The draw of the booster and the pocket; the shared one when unset.
    engine::Random* random = nullptr;
    // Where the lucky icon goes: a canvas of `m_uiSize`, over the pocket as `m_worldCam` (the main
    // camera when unset) sees it; the booster's name on it; its button's place to fly to.
    engine::Component* m_effectParent = nullptr;
    engine::Camera* m_worldCam = nullptr;
    engine::Vec2 m_uiSize{1280.0f, 720.0f};
    std::function<std::string(LuckyPocketBooster*)> boosterIcon;
    std::function<engine::Vec2(LuckyPocketBooster*)> buttonPosition;

    // The running count; 0 without a combo counter in the scene.
    static int Combo() { return hasInstance() ? instance()->m_combo : 0; }
    static bool IsOnCombo() { return Combo() > 2; }

    void Start() override;
    void OnDestroy() override;

    void OnBallPotted(HoleController* hole, bool valid);
    void EndShot(const CueController::HitBallEvent& shot);
    void OnTurn(bool myTurn);
    void OnGameEnd(bool isWinner);
    void ResetCombo();
    void OnCombo();
    void DisplayComboEffect();
    void EnableLuckyHole();
    void DisableLuckyHole();
    HoleController* luckyHole() const { return m_luckyHole; }
    ComboBonusEffect* luckyEffect() const { return m_lastEffect.Get(); }

private:
    void Follow(GameManager* referee);

    uint8_t m_combo = 0;
    bool m_lastTurnPoted = false;
    bool m_lastTurn = true;
    HoleController* m_luckyHole = nullptr;
    engine::Ref<ComboBonusEffect> m_lastEffect;
    GameManager* m_followed = nullptr;
};

} // namespace Korvane::Core::Combo
