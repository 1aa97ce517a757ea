#pragma once

#include "data/GameRule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Booster;
class CasinoData;
class MatchCardData;
class MenuMatchController;
namespace engine {
class GameObject;
class Random;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace Korvane::UI {

// The chosen career level before it is played: its number, casino, game mode, stake, the two
// players, a booster drawn as its extra reward, and objects switched per rule. Play starts it.
class LevelConfirmUI final : public engine::Behaviour {
public:
    struct Effect {
        std::string displayName; // a text key
        bool enable = true;
        std::vector<engine::Ref<engine::GameObject>> targets;
        std::string LocalizedDisplayName() const;
    };
    using GamemodeRename = std::map<GameRule, Effect>;

    engine::Ref<MenuMatchController> menuMatch;
    GamemodeRename gamemodeRename;
    GamemodeRename activateIfGamemodeChoose;
    engine::Ref<engine::ui::Text> level, gamemode, betCost, ticketCost, playerName, enemyName;
    engine::Ref<engine::ui::Image> logo, background, playerIcon, enemyIcon, boosterRandomIcon;
    engine::PersistentEvent<> popupShop;
    engine::PersistentEvent<> popupCancel;
    engine::Ref<engine::ui::Button> betButton;
    // Draws the booster; the shared source when unset.
    engine::Random* random = nullptr;

    std::shared_ptr<MatchCardData> Level;
    std::shared_ptr<CasinoData> Casino;
    int LevelNumber = 0;
    std::shared_ptr<Booster> BoosterReward;

    void Setup(std::shared_ptr<CasinoData> casino, std::shared_ptr<MatchCardData> card, int levelNumber);
    void Setup(int levelNumber, const std::string& logoSprite, const std::string& backgroundSprite,
               const std::string& gamemodeText, int bet, int tickets, const std::string& player,
               const std::string& playerSprite, const std::string& enemy, const std::string& enemySprite);
    void RefreshRule(GameRule rule, const GamemodeRename& map);
    std::shared_ptr<Booster> RandomBooster();
    void PlayWithBet() { PlayWith(0); }
    void PlayWithTickets() { PlayWith(1); }
    void PlayWith(int currency);
    void CanPlay(bool canEnter);
    std::string GameModeName(const MatchCardData* card) const;
    // The stake shown: the card's own, the casino's when the card has none.
    int Stake() const;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Korvane::UI
