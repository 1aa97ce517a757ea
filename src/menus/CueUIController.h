#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

class CueData;
namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace Korvane::UI::Inventory {

class CueUI;

// The cue collection: the catalogue's cues (filtered, owned first when asked) laid into the card
// slots behind a short loading display, and the comparison of two cards.
class CueUIController final : public engine::Behaviour {
public:
    static constexpr float LOADING_SECONDS = 0.2f;

    // Refreshes the drawer of the cards' 3D models once the cards are set; bound where it exists.
    std::function<void()> ui3DMesh;
    std::vector<engine::Ref<CueUI>> cuesDisplay;
    std::string rarityFilter;
    bool ownedFirst = true;
    bool onlyOwned = false;
    engine::Ref<engine::GameObject> cueWarper;
    engine::Ref<engine::GameObject> loadingWarper;
    engine::Ref<engine::ui::Text> loadingText;

    // At most two cards; the same card may be in it twice.
    std::vector<CueUI*> CompareSelected;

    void Setup();
    engine::Routine ILoading();
    void OnComparePressed(CueUI* card);
    void OnDatabaseReady() { Setup(); }

    // The catalogue's cues the grid shows, in the order it shows them.
    std::vector<CueData*> Listed() const;

    void OnEnable() override;

private:
    void SetLoadingText(float percent);
};

} // namespace Korvane::UI::Inventory
