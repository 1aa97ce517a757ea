/*
 * Fills a card's title, match and reward for one level; without a casino the reward stays
 * unchanged.
 */
#include "data/MatchCardData.h"

#include "data/CasinoData.h"

void MatchCardData::Init(const std::shared_ptr<CasinoData>& casino, std::string_view levelID) {
    m_title = "Level " + std::string(levelID);
    m_details.Init(casino, levelID);
    if (casino) m_rewards.Init(*casino, levelID);
}
