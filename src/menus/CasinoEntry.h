#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

class CasinoData;
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Korvane::UI::Casino {

// One casino's card on the casino list: its pictures, prize and stake, and how many of its levels
// the player has done.
class CasinoEntry final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Image> logo;
    engine::Ref<engine::ui::Text> prizeText;
    engine::Ref<engine::ui::Text> betText;
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::ui::Image> countFill;

    // The labels as authored, the templates the values are written into.
    std::string OriginalPrizeText;
    std::string OriginalBetText;
    std::string OriginalCountText;
    std::shared_ptr<::CasinoData> CasinoData;

    void Setup(std::shared_ptr<::CasinoData> casino);
    void RefreshPrize(int prize, int bet);
    void RefreshCount(int completeCount, int totalCount);

private:
    // The card's labels are set after the card is made, so the first set-up reads them.
    void CaptureTemplates();
    bool m_captured = false;
};

} // namespace Korvane::UI::Casino
