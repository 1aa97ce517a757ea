#pragma once

#include "data/CueModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CueData;
namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
class Toggle;
} // namespace ui
} // namespace engine

namespace Korvane::UI::Inventory {

class CueUIController;

// One cue card: name, rarity, the cue's picture, four stat bars, power stars, level and cards, and
// for a locked cue the one way to unlock it (its career level, its gem price or its gold price).
class CueUI final : public engine::Behaviour {
public:
    enum class LockReason { None, Level, Bills, Bets };
    using RarityRelation = std::map<std::string, std::string>; // rarity name -> sprite

    // The casino list's OpenLevel(casino id, level index from 0), for the unlock-level button.
    std::function<void(const std::string&, int)> casinoUI;
    engine::Ref<engine::ui::Text> cueName;
    // The slot the 3D cue is drawn into; its flat picture (shaft and butt) stands in meanwhile.
    engine::Ref<engine::GameObject> cueRenderer;
    engine::Ref<engine::ui::Image> cueShaft, cueButt;
    engine::Ref<engine::GameObject> cueHalo;
    bool greyOutLockedCues = true;
    bool equipAfterBuy = true;
    engine::Ref<engine::ui::Image> rarity;
    // The rarity in words, on the rarity image.
    engine::Ref<engine::ui::Text> rarityName;
    RarityRelation rarityRelation;
    bool useMinStatsHasMinSlider = false;
    engine::Ref<engine::ui::Slider> forceBar, aimBar, timeBar, movesBar;
    engine::Ref<engine::ui::Text> cueLevel, cueCount;
    engine::Ref<engine::ui::Slider> cueLevelBar;
    engine::Ref<engine::ui::Button> upgrade;
    engine::Ref<engine::GameObject> unlockedRoot, lockedRoot;
    engine::Ref<engine::ui::Button> levelLockButton, billsLockButton, betLockButton;
    engine::Ref<engine::ui::Text> levelLockText, billsLockText, betLockText;
    engine::Ref<engine::GameObject> lockedFallback;
    engine::Ref<engine::ui::Button> equip, compare;
    std::vector<engine::Ref<engine::ui::Toggle>> stars;
    engine::Event<> ifLocked, ifUnlocked;

    CueData* Data() const { return m_data; }
    CueUIController* Controller() const { return m_controller; }
    engine::GameObject* CueFX() const { return m_cueFX.Get(); }

    void Setup(CueUIController* controller, CueData* data, const CueModel* cueModel, bool showFX);
    void RefreshUI();
    void OnCueChange(const CueData* cue);

    void Equip();
    void Compare();
    void GoToUnlockLevel();
    void BuyBets();
    void BuyBills();
    void PurchasedViaOfferPopup();
    void UpgradeOrBuy();

    static void SetupBar(engine::ui::Slider* slider, float min, float max, float value);
    void CleanFX();
    static void SetLayer(engine::GameObject& object, int layer, bool includeChildren);

    // The first reason that applies, given which reason buttons the card has.
    static LockReason ReasonOf(const CueData& cue, bool levelButton, bool billsButton, bool betButton);
    // Whether power star k (from 0) is lit for a cue of that rarity and power.
    static bool StarOn(const std::string& rarityName, float power, int k);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Buy(int cost, int currency);
    const CueData* EquippedCue() const;

    CueData* m_data = nullptr;
    CueUIController* m_controller = nullptr;
    engine::Ref<engine::GameObject> m_cueFX;
    // The price labels' texts as built, with "{0}" for the price.
    std::string m_billsTemplate, m_betTemplate;
};

} // namespace Korvane::UI::Inventory
