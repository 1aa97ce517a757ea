#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CueData;
namespace engine {
class DataTableStore;
}

// One career venue: its pictures from the catalogue, its stake, prize and experience per level
// from the "casinos" table, and the range of career levels it owns.
class CasinoData {
public:
    std::vector<CueData*> CasinoCues; // in catalogue order

    CasinoData() = default;
    CasinoData(std::string id, std::string logo, std::string cardBackground, std::string menuBackground,
               std::string levelConfirmBackground, int32_t reward, int32_t cost, int32_t xp, int32_t minLevel,
               int32_t maxLevel, std::vector<CueData*> casinoCues = {});

    void Init(std::vector<CueData*> cues) { Init(0, std::move(cues)); }
    // Without a "casinos" row the authored values and range stay; the cues are taken either way.
    void Init(int32_t minLevel, std::vector<CueData*> cues);
    void Init(int32_t minLevel, std::vector<CueData*> cues, engine::DataTableStore* store);

    const std::string& ID() const { return m_id; }
    const std::string& Logo() const { return m_logo; }
    const std::string& CardBackground() const { return m_cardBackground; }
    const std::string& MenuBackground() const { return m_menuBackground; }
    const std::string& LevelConfirmBackground() const { return m_levelConfirmBackground; }
    int32_t MinLevel() const { return m_minLevel; }
    int32_t MaxLevel() const { return m_maxLevel; }
    int32_t Reward() const { return m_reward; }
    int32_t Cost() const { return m_cost; }
    int32_t XP() const { return m_xp; }
    int32_t TotalLevels() const { return m_maxLevel - m_minLevel; }

private:
    std::string m_id;
    std::string m_logo;
    std::string m_cardBackground;
    std::string m_menuBackground;
    std::string m_levelConfirmBackground;
    int32_t m_reward = 0;
    int32_t m_cost = 0;
    int32_t m_xp = 0;
    int32_t m_minLevel = 0;
    int32_t m_maxLevel = 0;
};
