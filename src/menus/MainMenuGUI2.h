#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/framework/Singleton.h"

#include <array>
#include <cstdint>

class CurrencyGUI;
class MatchCardController;
class PlaySounds;
namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

enum class MenuStates : int32_t {
    None = -1,
    MainMenu = 0,
    Career = 1,
    Classic = 2,
    Multiplayer = 3,
    Shop = 4,
    Options = 5,
    PreMatch = 6,
    Profile = 7,
};

// The older state menu: one container per state faded in and out, the two-currency bar and the club
// card lists. The panel menu does the visible navigating; this one lends it the versus screen, the
// card carousels and the count-ups, and its busy flag keeps starts from overlapping a fade.
class MainMenuGUI2 final : public Plimber::Singleton<MainMenuGUI2> {
public:
    static constexpr size_t STATES = 8;

    float m_tweenDuration = 0.21f;
    // Indexed by state; an empty slot is a state with nothing to show.
    std::array<engine::Ref<engine::GameObject>, STATES> m_menuWidgets;
    engine::Ref<MatchCardController> m_matchCardController;
    engine::Ref<CurrencyGUI> m_currencyGUI;
    engine::Ref<engine::GameObject> m_footer;
    engine::Ref<engine::GameObject> m_footerOverlayCollider;
    engine::Ref<engine::ui::Text> m_playerLevel;
    engine::Ref<engine::ui::Image> m_levelSprite;

    engine::Event<MenuStates> onChangeStateCall;
    engine::Event<MenuStates> onChangeStateFinish;

    inline static MenuStates m_startOnState = MenuStates::MainMenu;
    inline static bool m_soundPlayed = false;

    CurrencyGUI* currencyGUI() const { return m_currencyGUI.Get(); }
    bool inTween() const { return m_inTween; }
    MenuStates state() const { return m_state; }
    float tweenDuration() const { return m_tweenDuration; }
    bool canPerformUIAction() const;

    void ChangeState(MenuStates state);
    void ShowMainMenu() { ChangeState(MenuStates::MainMenu); }
    void ShowCareer() { ChangeState(MenuStates::Career); }
    void ShowClassic() { ChangeState(MenuStates::Classic); }
    void ShowMultiplayer() { ChangeState(MenuStates::Multiplayer); }
    void ShowShop() { ChangeState(MenuStates::Shop); }
    void ShowOptions() { ChangeState(MenuStates::Options); }
    void ShowProfile() { ChangeState(MenuStates::Profile); }
    static void SetStartOnState(MenuStates state) { m_startOnState = state; }

    void UpdateProfileGUI();
    void UpdateGoldGUI();
    void UpdateGoldGUI(int currency, float animatedDuration);
    void UpdateGoldGUI(int currency, float animatedDuration, float afterDelay, std::function<void()> onFinish);

    void Awake() override;
    void Start() override;

    static void ForgetForTests();

private:
    engine::Routine Fade(MenuStates from, MenuStates to);
    engine::Routine StartRoutineMenu();
    void FadeFinished();
    void OnStateFinished(MenuStates state);
    engine::GameObject* Container(MenuStates state) const;

    MenuStates m_state = MenuStates::None;
    bool m_inTween = false;
    bool m_setUp = false;
    PlaySounds* m_sounds = nullptr;
};
