#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

class CueData;
namespace engine {
class AudioSource;
class GameObject;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace ui
} // namespace engine

namespace Korvane::UI::Inventory {

class CueInventoryModel;

// A card of the older cue shop, placed in the scene with its owned flag. It equips its cue when
// owned; recharging is gone from the game, so the auto-recharge switch only records its value.
class CueInventoryCard final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Slider> m_slider;
    engine::Ref<engine::GameObject> m_rechargeContainer;
    engine::Ref<engine::GameObject> m_priceContainer;
    std::vector<engine::Ref<engine::ui::Text>> m_labels;
    std::vector<engine::Ref<engine::ui::Image>> m_levelSprites;
    engine::Ref<engine::ui::Image> m_currency;
    engine::Ref<CueInventoryModel> model;
    CueData* m_cueReference = nullptr;
    engine::Ref<engine::AudioSource> m_sound;
    bool m_owned = false;
    bool m_updateOnce = false;
    std::function<void()> m_buttonAction;

    bool owned() const { return m_owned; }
    CueInventoryCard* Init(CueData* cue) {
        m_cueReference = cue;
        return this;
    }
    void UpdateCardInfo(bool) {}
    void ButtonAction();
    void EquipCue();
    void RechargeCue() {}

    void Start() override;
    void OnDestroy() override;

private:
    void OnSliderChange(float value);
    void PlayClick();
};

} // namespace Korvane::UI::Inventory
