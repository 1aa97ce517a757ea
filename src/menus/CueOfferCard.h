#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Plimber {
class TweenPositionU;
}
namespace engine {
class AudioSource;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace Korvane::UI::Inventory {

// A sliding cue offer of the older menu: it slides out when the menu leaves the match pages. Its
// offers are gone from the game, so the offer actions do nothing.
class CueOfferCard final : public engine::Behaviour {
public:
    static constexpr float TWEEN_SECONDS = 0.21f;
    static constexpr size_t WATCH_LABEL = 3;

    engine::Ref<engine::ui::Button> m_button;
    std::vector<engine::Ref<engine::ui::Text>> m_labels;
    std::vector<engine::Ref<engine::ui::Image>> m_levelSprites;
    engine::Ref<engine::ui::Image> m_currency;
    engine::Ref<engine::GameObject> m_priceArea;
    int m_offersIndex = 0;
    engine::Ref<Plimber::TweenPositionU> m_tween;
    engine::Ref<engine::AudioSource> m_sound;
    bool m_owned = false;

    bool owned() const { return m_owned; }
    void HideOffer();
    void ButtonAction();
    void UpdateOffer() {}
    void UpdateCardInfo() {}
    void ShowOffer() {}
    void OnUnlock() {}
    void EquipCue() {}
    void EquipCueRewarded() {}
    void EquipCuePurchase() {}
    void EquipRewardedCue() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Korvane::UI::Inventory
