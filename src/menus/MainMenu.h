#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/uikit/BackManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CasinoData;
class MatchCardData;
enum class Currency : int;
namespace engine {
class GameObject;
}

namespace Korvane::UI {

// The navigator of the menu scene: one full-screen panel at a time, a history for the back key,
// and the hand-over fields the match scene writes to say where the menu reopens.
//
// Adding a panel: give it a value in `Panel` (it need not be a new bit), build its root object in
// the menu scene's builder and add {value, object} to `panelRelation` before the menu is enabled.
// A button then calls ShowPanel(value); the back key and Back() need nothing more. A screen that
// shows itself (a settings sheet over a panel) calls RegisterOnHistory(itself) after activating.
class MainMenu final : public engine::Behaviour {
public:
    enum class Panel : int32_t {
        Unknow = -1,
        Main = 1,
        Casinos = 2,
        CasinosLevels = 4,
        Classic = 8,
        Pratice = 16,
        ConfirmLevel = 32,
        Inventory = 64,
        Shop = 128,
    };
    using PanelRelation = std::vector<std::pair<Panel, engine::Ref<engine::GameObject>>>;

    PanelRelation panelRelation;
    std::vector<engine::Ref<engine::GameObject>> ScreenHistory;
    engine::Ref<engine::GameObject> CurrentScreen;
    Korvane::Core::BackManager::Config BackConfig;

    // Live for the whole process: the match scene leaves them for the next menu.
    inline static Panel OpenOnEnable = Panel::Main;
    inline static std::shared_ptr<CasinoData> CasinoSelected;
    inline static std::shared_ptr<MatchCardData> LevelSelected;
    inline static bool AutoOpenPopup = false;
    inline static float AutoOpenPopupDelay = 0.0f;
    inline static bool TutorialForcePopupPlay = false;

    MainMenu();

    void ShowPanel(Panel panel);
    void ShowPanel(engine::GameObject* target);
    void RegisterOnHistory(engine::GameObject* screen);
    void Back();
    void OpenStore() { ShowPanel(Panel::Shop); }
    static void OpenCasinoPanel(const std::shared_ptr<CasinoData>& data);
    // Back from a career match: the level list of the casino that holds the level played.
    static void ReopenCareerCasino();
    Panel GetPanel(const engine::GameObject* object) const;
    void OnCurrencyFail(Currency currency, int value);
    void StupidWkit();
    engine::Routine SyncDate();

    // The back key: one screen back, or quit at the root and on the casino level list.
    void OnBackKey();

    void OnEnable() override;
    void OnDisable() override;

    // A fresh process opens on Main with nothing handed over.
    static void ForgetForTests();

private:
    uint64_t m_failHandle = 0;
};

} // namespace Korvane::UI
