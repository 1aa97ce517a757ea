#include "menus/MainMenuGUI2.h"

#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "data/MatchCardController.h"
#include "data/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "ingame_ui/CurrencyGUI.h"
#include "ingame_ui/FeedbackPopup.h"
#include "ingame_ui/PopupMan.h"
#include "ingame_ui/PostMatchFlow.h"
#include "match/GameManager.h"
#include "menus/PlaySounds.h"
#include "services/ServiceHooks.h"

namespace {

engine::ui::CanvasGroup& GroupOf(engine::GameObject& object) {
    auto* group = object.GetComponent<engine::ui::CanvasGroup>();
    return group ? *group : *object.AddComponent<engine::ui::CanvasGroup>();
}

// The older popup with its rating element, made the first time it is needed in the menu's own
// scene (a load may still be finishing in another), so it goes when the menu goes.
PopupMan* FeedbackPopups(engine::GameObject& menu) {
    PopupMan* man = PopupMan::hasInstance() ? PopupMan::instance() : nullptr;
    if (!man) {
        man = PopupMan::Create();
        if (man) engine::Engine::Current().scenes().MoveGameObjectToScene(&man->gameObject(), menu.scene());
    }
    if (man && !man->m_feedback) FeedbackPopup::Attach(*man);
    return man;
}

} // namespace

engine::GameObject* MainMenuGUI2::Container(MenuStates state) const {
    const int i = static_cast<int>(state);
    if (i < 0 || static_cast<size_t>(i) >= STATES) return nullptr;
    return m_menuWidgets[static_cast<size_t>(i)].Get();
}

bool MainMenuGUI2::canPerformUIAction() const {
    return !m_inTween && !(m_currencyGUI && m_currencyGUI->inAnimamtion());
}

void MainMenuGUI2::Awake() {
    if (!enabled()) return;
    InitSinglenton(false);
    for (auto& widget : m_menuWidgets) {
        if (!widget) continue;
        GroupOf(*widget).alpha = 0.0f;
        widget->SetActive(false);
    }
    m_sounds = gameObject().GetComponent<PlaySounds>();
    // The match can't see the menus; its way back asks for the club list through this.
    PostMatchFlow::Menu.startOnClassic = [] { SetStartOnState(MenuStates::Classic); };
    onChangeStateFinish.Add([this](MenuStates s) { OnStateFinished(s); }, this);
    m_setUp = true;
}

void MainMenuGUI2::Start() {
    if (m_setUp) StartRoutine(StartRoutineMenu());
}

engine::Routine MainMenuGUI2::StartRoutineMenu() {
    co_await engine::EndOfFrame{};
    UpdateProfileGUI();
    co_await engine::WaitSeconds{0.5f};
    ChangeState(m_startOnState);
    if (m_startOnState != MenuStates::MainMenu) m_startOnState = MenuStates::MainMenu;
    if (!m_soundPlayed && m_sounds && !m_sounds->Audios().empty()) {
        m_sounds->Play(0);
        m_soundPlayed = true;
    }
    GameManager::RemoveRewardedCue();
}

void MainMenuGUI2::ChangeState(MenuStates state) {
    if (state == m_state || !canPerformUIAction()) return;
    const MenuStates old = m_state;
    m_state = state;
    const bool cards = state == MenuStates::Career || state == MenuStates::Classic;
    const int oldValue = static_cast<int>(old);
    bool footerUp = false;
    if (cards && oldValue >= 1 && oldValue <= 3) {
        // Between two card lists the main page shows in between; the second step follows its fade.
        ChangeState(MenuStates::MainMenu);
        auto handle = std::make_shared<uint64_t>(0);
        *handle = onChangeStateFinish.Add([this, state, handle](MenuStates) {
            onChangeStateFinish.Remove(*handle);
            ChangeState(state);
        });
        return;
    }
    if (cards) {
        if (m_matchCardController)
            m_matchCardController->Setup(state == MenuStates::Career ? MatchCardController::MatchType::Career
                                                                     : MatchCardController::MatchType::Classic);
        footerUp = false;
    } else if (state == MenuStates::Multiplayer) {
        auto& texts = engine::ui::Localization::Current();
        if (const auto& show = ServiceHooks::Get().showMessage)
            show(texts.Get("POPUP_NOMULTPLAYERTITLE"), texts.Get("POPUP_NOMULTPLAYERTEXT"),
                 texts.Get("GENERIC_CONFIRM"));
        m_state = old;
        footerUp = true;
        if (m_footer) m_footer->SetActive(footerUp);
        if (m_footerOverlayCollider) m_footerOverlayCollider->SetActive(!footerUp);
        onChangeStateCall.Fire(m_state);
        return;
    } else {
        const int v = static_cast<int>(state);
        footerUp = !(v >= 4 && v <= 7);
    }
    m_inTween = true;
    StartRoutine(Fade(old, state));
    if (m_footer) m_footer->SetActive(footerUp);
    if (m_footerOverlayCollider) m_footerOverlayCollider->SetActive(!footerUp);
    onChangeStateCall.Fire(m_state);
}

engine::Routine MainMenuGUI2::Fade(MenuStates from, MenuStates to) {
    engine::GameObject* in = Container(to);
    if (in) in->SetActive(true);
    float t = 0.0f;
    while (t < m_tweenDuration) {
        const float k = engine::Mathf::Clamp01(t / m_tweenDuration);
        if (auto* out = Container(from)) GroupOf(*out).alpha = 1.0f - k;
        if (auto* now = Container(to)) GroupOf(*now).alpha = k;
        co_await engine::NextFrame{};
        t += engine::Time::Get().unscaledDeltaTime;
    }
    if (auto* out = Container(from)) GroupOf(*out).alpha = 0.0f;
    if (auto* now = Container(to)) GroupOf(*now).alpha = 1.0f;
    FadeFinished();
}

void MainMenuGUI2::FadeFinished() {
    for (size_t i = 0; i < STATES; ++i)
        if (m_menuWidgets[i] && static_cast<int>(i) != static_cast<int>(m_state) && m_menuWidgets[i]->activeSelf())
            m_menuWidgets[i]->SetActive(false);
    m_inTween = false;
    onChangeStateFinish.Fire(m_state);
}

void MainMenuGUI2::OnStateFinished(MenuStates state) {
    if (state != MenuStates::Career && state != MenuStates::Classic) return;
    Profile* profile = Profile::current();
    if (!profile) return;
    auto& prefs = engine::PreferenceStore::Current();
    const int review = prefs.GetInt(PrefKeys::TIMESTOREVIEW, Consts::isPremium ? -1 : Consts::TIMESTOREVIEW);
    if (review == -1 || profile->offlineMathesPlayed() < review || profile->careerLevelsComplete() <= 2) return;
    if (PopupMan* popups = FeedbackPopups(gameObject()))
        popups->ShowOfflineFeedback(
            [review] { engine::PreferenceStore::Current().SetInt(PrefKeys::TIMESTOREVIEW, review + 2); });
}

void MainMenuGUI2::UpdateProfileGUI() {
    Profile* profile = Profile::current();
    if (!profile) return;
    if (m_playerLevel) m_playerLevel->SetText(std::to_string(profile->level()));
    if (m_levelSprite) m_levelSprite->fillAmount = profile->expPercent();
}

void MainMenuGUI2::UpdateGoldGUI() {
    UpdateGoldGUI(0, 0.0f, 0.0f, {});
}

void MainMenuGUI2::UpdateGoldGUI(int currency, float animatedDuration) {
    UpdateGoldGUI(currency, animatedDuration, 0.0f, {});
}

void MainMenuGUI2::UpdateGoldGUI(int currency, float animatedDuration, float afterDelay,
                                 std::function<void()> onFinish) {
    if (m_currencyGUI) m_currencyGUI->UpdateGoldGUI(currency, animatedDuration, afterDelay, std::move(onFinish));
}

void MainMenuGUI2::ForgetForTests() {
    m_startOnState = MenuStates::MainMenu;
    m_soundPlayed = false;
}
