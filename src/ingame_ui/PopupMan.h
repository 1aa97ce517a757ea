/*
 * Lets the older screens show one popup at a time through a singleton that keeps a group of
 * elements per popup type. Create builds the groups, stores them in an array indexed by the
 * numeric PopupType value, and routes button clicks to Action1, Action2, RewardedVideo,
 * GetCareerPack or Hide. Callers hand texts and callbacks to the public Show functions, and m_type
 * together with m_inScreen tells which popup is up. Create has to come first, since it fills the
 * groups.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Singleton.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CurrencyGUI;

// Each value except None doubles as the index into m_popupElements, so values must stay unique and
// below TYPE_COUNT. A new type needs a higher TYPE_COUNT and its own row in Layouts(); without a
// row its group keeps an empty container and no labels.
enum class PopupType : int {
    None = -1,
    Message = 0,
    TwoActions = 1,
    Wait = 2,
    WaitAndButton = 3,
    LevelUp = 4,
    FreeCoin = 5,
    OutOfTurnsTime = 6,
    IAPCoins = 7,
    IAPCash = 8,
    Feedback = 9,
    MessageDark = 10,
    TwoActionsDarkPositive = 11,
    TwoActionsDarkNeutral = 12,
    WaitTimer = 13,
    TwoActionsAndClose = 14,
    WaitAndTwoActions = 15
};

// The popup of the older screens: one element group per popup type, at most one shown. Plain
// messages, questions, wait screens with a time-out, the level-up notice and the out-of-turns offer.
class PopupMan final : public Plimber::Singleton<PopupMan> {
public:
    // One more than the highest PopupType value: WaitAndTwoActions is 15, so the array needs 16
    // slots. None is -1 and must be ruled out before indexing.
    static constexpr int TYPE_COUNT = 16;
    static constexpr int CAREER_PACK_PRICE = 400;
    static constexpr int FREE_COINS = 100;

    class PopupElements {
    public:
        engine::Ref<engine::GameObject> container;
        // Create gives each group four slots, and a slot its layout does not use stays an empty
        // Ref. Wait, for example, fills only slot 0, the title.
        std::vector<engine::Ref<engine::ui::Text>> labels;
        std::vector<engine::Ref<engine::GameObject>> misc;
        void Show(bool value);
    };

    std::array<PopupElements, TYPE_COUNT> m_popupElements;
    // Belongs to the WaitTimer group, the one layout with a timer bar.
    engine::Ref<engine::ui::Image> m_timerFill;
    engine::Ref<engine::GameObject> m_videoRewardButton;
    engine::Ref<engine::GameObject> m_freeGoldButton;
    engine::Ref<CurrencyGUI> m_currencyGUI;
    // The rewarded-video button of the OutOfTurnsTime group. FreeCoin has such a button too, but
    // Create keeps no reference to that one here.
    engine::Ref<engine::GameObject> m_videoButton;
    // Sets up the feedback element for an online or offline match; the feedback popup binds it.
    std::function<void(bool online)> m_feedback;
    // Does not prove by itself that a popup is up: type() reports it only while m_inScreen is
    // true.
    PopupType m_type = PopupType::None;
    bool m_inScreen = true;
    bool m_timeout = false;
    bool m_outOfTurns = true;
    std::function<void()> m_action1, m_action2;
    engine::Ref<engine::ui::CanvasGroup> m_panel;

    // Builds the manager with every element group in the one popup frame.
    static PopupMan* Create();

    PopupType type() const { return m_inScreen ? m_type : PopupType::None; }
    bool inScreen() const { return m_inScreen; }
    PopupElements* activeElement();

    void ShowMessage(const std::string& title, const std::string& text, const std::string& button,
                     std::function<void()> action = {});
    void ShowMessageDark(const std::string& title, const std::string& text, const std::string& button,
                         std::function<void()> action = {});
    void ShowTwoActions(const std::string& title, const std::string& text, const std::string& button1,
                        const std::string& button2, std::function<void()> action1 = {},
                        std::function<void()> action2 = {});
    // The TwoActionsAndClose group is the one whose round close button stays visible. That button
    // is bound to Hide, so it takes a route apart from both action buttons.
    void ShowTwoActionsAndClose(const std::string& title, const std::string& text, const std::string& button1,
                                const std::string& button2, std::function<void()> action1 = {},
                                std::function<void()> action2 = {});
    // The two dark question groups share labels and handlers; they differ in the Action1 button,
    // styled Primary in the Positive group and Secondary in the Neutral one.
    void ShowTwoActionsDark(bool neutral, const std::string& title, const std::string& text, const std::string& button1,
                            const std::string& button2, std::function<void()> action1 = {},
                            std::function<void()> action2 = {});
    // The second argument picks the overload: a number means a wait without buttons, one string a
    // wait with one button, two strings a wait with two.
    void ShowWait(const std::string& title, float timeOutDelay = 0.0f, std::function<void()> onTimeOut = {},
                  std::function<void(float)> whileTimeOut = {});
    void ShowWait(const std::string& title, const std::string& button, std::function<void()> action,
                  float timeOutDelay = 0.0f, std::function<void()> onTimeOut = {},
                  std::function<void(float)> whileTimeOut = {});
    void ShowWait(const std::string& title, const std::string& button1, const std::string& button2,
                  std::function<void()> action1, std::function<void()> action2, float timeOutDelay = 0.0f,
                  std::function<void()> onTimeOut = {}, std::function<void(float)> whileTimeOut = {});
    void ShowWaitTimer(const std::string& title, float timeOutDelay, std::function<void()> onTimeOut,
                       std::function<void(float)> whileTimeOut = {});
    void ShowFreeCoins();
    void ShowLevelUp(int level, float delay);
    void ShowOutOfTimeTurns(bool outOfTurns, std::function<void()> onPurchase, std::function<void()> onGiveUp);
    void ShowOutOfTimeTurns();
    void ShowBuy(const std::string& title, const std::string& description, std::function<void()> onPurchase,
                 std::function<void()> onGiveUp);
    void ShowCoinsPopup(std::function<void()> action2);
    void ShowFeedback(bool online, std::function<void()> onCancel);
    void ShowOfflineFeedback(std::function<void()> onCancel) { ShowFeedback(false, std::move(onCancel)); }
    void ShowOnlineFeedback(std::function<void()> onCancel) { ShowFeedback(true, std::move(onCancel)); }
    void Hide();
    void ResetActions();
    void ShowPanel(bool value);

    void Action1();
    void Action2();
    void RewardedVideo();
    void GetCareerPack();

    void Awake() override;

private:
    void Show(PopupType type, const std::vector<std::string>& texts);
    void ShowWait(PopupType type, const std::string& title, const std::string& button1, const std::string& button2,
                  std::function<void()> action1, std::function<void()> action2, float timeOutDelay,
                  std::function<void()> onTimeOut, std::function<void(float)> whileTimeOut);
    engine::Routine TimeOut(float delay, std::function<void(float)> progress, std::function<void()> onEnd);
    bool Busy() const;
    static bool InMatchScene();
};
