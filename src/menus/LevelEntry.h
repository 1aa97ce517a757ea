#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CasinoData;
class MatchCardData;
class MatchDetails;
class MatchReward;
namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
class Toggle;
} // namespace ui
} // namespace engine

namespace Korvane::UI::Casino {

class LevelUI;

// One career level on the map: its number, whether it is open, done, aced or done with precision,
// and its stars. A first tap focuses it (it grows), a tap on the focused node confirms it.
class LevelEntry final : public engine::Behaviour {
public:
    using Callback = std::function<void(bool)>;

    engine::Ref<LevelUI> levelUI;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> avaliableDetail;
    engine::Ref<engine::GameObject> completeDetail;
    engine::Ref<engine::GameObject> acedDetail;
    engine::Ref<engine::GameObject> precisionDetail;
    engine::Ref<engine::GameObject> starDetail;
    std::vector<engine::Ref<engine::ui::Toggle>> stars;
    engine::Ref<engine::GameObject> scaledObject;
    float scaleAnimationTime = 1.0f;
    engine::Ref<engine::ui::Text> levelNumber;
    engine::PersistentEvent<LevelEntry*> onSelected;
    engine::PersistentEvent<LevelEntry*> onUnselected;
    engine::PersistentEvent<LevelEntry*> onConfirm;

    // The node the player picked last, while its grow runs.
    inline static engine::Ref<LevelEntry> UserSelected;

    int Position = 0;
    int LevelNumber = 1;
    std::shared_ptr<MatchCardData> MatchData;
    std::shared_ptr<CasinoData> Casino;
    bool LinearLevel = true;
    bool IsSelected = false;
    engine::Vec3 OriginalScale{1.0f};

    void OnSelected(std::function<void(LevelEntry*)> listener) { onSelected.AddListener(std::move(listener)); }
    void OnUnselected(std::function<void(LevelEntry*)> listener) { onUnselected.AddListener(std::move(listener)); }
    void OnConfirm(std::function<void(LevelEntry*)> listener) { onConfirm.AddListener(std::move(listener)); }

    void Setup(std::shared_ptr<MatchCardData> matchData, int id, bool selected, bool linearLevel,
               std::shared_ptr<CasinoData> casino);
    void RefreshUI();
    bool LevelComplete() const;
    bool LevelAced() const;

    void Select();
    void RollOver();
    void Unselect();
    void ZoomIn();
    void ZoomOut();

    // The node's own popup: the level's rules and stars, and a play button that starts it directly.
    void OpenPopupConfirm();
    void StartAIMatch(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                      const std::string& coloredTitle, const std::string& ingameIcon, const Callback& callback,
                      bool instant);
    void StartCareerMatch(const MatchDetails& details, const MatchReward& reward, int careerLevel,
                          const std::string& coloredTitle, const std::string& ingameIcon, const Callback& callback) {
        StartAIMatch(details, reward, careerLevel, coloredTitle, ingameIcon, callback, false);
    }
    void CanPlay(bool canEnter);

    // The menu's current selection: one object at a time, taken by Select and RollOver.
    static engine::GameObject* CurrentSelection() { return s_selection.Get(); }
    static void ClearSelection() { s_selection = nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TakeSelection(bool byPlayer);
    engine::Routine IScale(bool zoomIn);
    engine::RoutineHandle m_zoom;
    inline static engine::Ref<engine::GameObject> s_selection;
};

} // namespace Korvane::UI::Casino
