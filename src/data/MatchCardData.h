#pragma once

#include "data/MatchCardDetailsModel.h"
#include "data/MatchDetails.h"
#include "data/MatchReward.h"

#include <memory>
#include <string>
#include <string_view>

class CasinoData;

// One match card: its title, its look, the match it starts and what a win pays.
class MatchCardData {
public:
    using MatchCardDetails = MatchCardDetailsModel;

    MatchCardData() = default;
    MatchCardData(std::string title, MatchCardDetails cardDetails, MatchDetails details, MatchReward rewards)
        : m_title(std::move(title)), m_cardDetails(std::move(cardDetails)), m_details(std::move(details)),
          m_rewards(std::move(rewards)) {}

    // A career card: "Level {0}" with the level key, then the match and the reward from the casino
    // and the level's row.
    void Init(const std::shared_ptr<CasinoData>& casino, std::string_view levelID);

    const std::string& Title() const { return m_title; }
    void Title(std::string value) { m_title = std::move(value); }
    const MatchDetails& details() const { return m_details; }
    MatchDetails& details() { return m_details; }
    const MatchReward& rewards() const { return m_rewards; }
    MatchReward& rewards() { return m_rewards; }
    const MatchCardDetails& cardDetails() const { return m_cardDetails; }

    const std::string& RegionName() const { return m_cardDetails.regionName; }
    const std::string& RegionFlag() const { return m_cardDetails.regionFlag; }
    const engine::Color& Color() const { return m_cardDetails.clubNameColor; }
    bool ColorIcon() const { return m_cardDetails.colorIcon; }
    const std::string& IngameIcon() const { return m_cardDetails.ingameIcon; }

private:
    std::string m_title;
    MatchCardDetails m_cardDetails;
    MatchDetails m_details;
    MatchReward m_rewards;
};
