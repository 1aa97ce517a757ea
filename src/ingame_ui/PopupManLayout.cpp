// The older popup's element groups, each in the one popup frame.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupMan.h"

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using F = Korvane::UI::Popup::PopupFrame;

constexpr Color DARK_PANEL = Color::FromBytes(0x0B, 0x1E, 0x2D, 245);
constexpr int SORT_ORDER = 90;

// Names a click target as plain data, so the layout table can be built without a PopupMan; Bind
// turns the value into a call later. Hide is used for the round close button, not by a ButtonSpec
// in the table.
enum class Handler { Action1, Action2, RewardedVideo, GetCareerPack, Hide };

// A caption comes from one of two sources. With label at 0 or above, the caption's Text goes into
// that label slot and starts without a fixed text; with -1, Create looks up captionKey once, so
// the key must not be null then.
struct ButtonSpec {
    Handler handler;
    F::ButtonStyle style;
    // The label index of its caption, or -1 for a fixed caption key.
    int label;
    const char* captionKey;
};

// One row describes one popup type, and Create turns it into a frame. Rows are filled by position,
// so a new field belongs at the end with a default, or the existing rows shift.
struct Layout {
    PopupType type;
    bool dark;
    // Label indexes shown in the title and the body (-1: none).
    int titleLabel;
    int bodyLabel;
    // Label slots for small notes at the bottom of the body. OutOfTurnsTime uses slot 1 this way,
    // next to its body text in slot 2.
    std::vector<int> extraLabels;
    std::vector<ButtonSpec> buttons;
    // Set for one layout at most: Create keeps a single timerFill, so a second timer row would
    // replace the first one's reference.
    bool timer = false;
    // Keeps the frame's round close button visible and binds it to Hide; otherwise the button is
    // switched off.
    bool roundClose = false;
};

// Built on the first call and then shared. There is one row for each PopupType except None. Label
// numbers follow the order of the texts: for TwoActions 0 is the title, 1 the body, 2 the Action1
// caption and 3 the Action2 caption. WaitAndTwoActions has no body, so its captions move up to 1
// and 2. Action2 is listed before Action1 because buttons are added to the row in list order.
const std::vector<Layout>& Layouts() {
    using H = Handler;
    using S = F::ButtonStyle;
    static const std::vector<Layout> all = {
        {PopupType::Message, false, 0, 1, {}, {{H::Action1, S::Primary, 2, nullptr}}},
        {PopupType::TwoActions,
         false,
         0,
         1,
         {},
         {{H::Action2, S::Secondary, 3, nullptr}, {H::Action1, S::Primary, 2, nullptr}}},
        {PopupType::Wait, false, 0, -1, {}, {}},
        {PopupType::WaitAndButton, false, 0, -1, {}, {{H::Action1, S::Secondary, 1, nullptr}}},
        {PopupType::LevelUp, false, 0, 1, {}, {}},
        {PopupType::FreeCoin,
         false,
         -1,
         0,
         {},
         {{H::Action2, S::Secondary, -1, "GENERIC_CLOSE"}, {H::RewardedVideo, S::Primary, -1, "GENERIC_OKAY"}}},
        {PopupType::OutOfTurnsTime,
         false,
         0,
         2,
         {1},
         {{H::Action2, S::Secondary, -1, "GENERIC_CLOSE"},
          {H::RewardedVideo, S::Primary, -1, "GENERIC_FREE"},
          {H::GetCareerPack, S::Primary, 3, nullptr}}},
        {PopupType::IAPCoins, false, -1, -1, {}, {{H::Action2, S::Secondary, -1, "GENERIC_CLOSE"}}},
        {PopupType::IAPCash, false, -1, -1, {}, {{H::Action2, S::Secondary, -1, "GENERIC_CLOSE"}}},
        {PopupType::Feedback, false, -1, -1, {}, {{H::Action2, S::Secondary, -1, "GENERIC_CLOSE"}}},
        {PopupType::MessageDark, true, 0, 1, {}, {{H::Action1, S::Primary, 2, nullptr}}},
        {PopupType::TwoActionsDarkPositive,
         true,
         0,
         1,
         {},
         {{H::Action2, S::Secondary, 3, nullptr}, {H::Action1, S::Primary, 2, nullptr}}},
        {PopupType::TwoActionsDarkNeutral,
         true,
         0,
         1,
         {},
         {{H::Action2, S::Secondary, 3, nullptr}, {H::Action1, S::Secondary, 2, nullptr}}},
        {PopupType::WaitTimer, false, 0, -1, {}, {}, true},
        {PopupType::TwoActionsAndClose,
         false,
         0,
         1,
         {},
         {{H::Action2, S::Secondary, 3, nullptr}, {H::Action1, S::Primary, 2, nullptr}},
         false,
         true},
        {PopupType::WaitAndTwoActions,
         false,
         0,
         -1,
         {},
         {{H::Action2, S::Secondary, 2, nullptr}, {H::Action1, S::Primary, 1, nullptr}}},
    };
    return all;
}

// The listener holds a Ref rather than the raw pointer and checks it on each click, so a click
// that arrives after the manager is gone does nothing.
void Bind(PopupMan& man, ui::Button& button, Handler handler) {
    engine::Ref<PopupMan> ref(&man);
    button.onClick.AddListener([ref, handler] {
        PopupMan* m = ref.Get();
        if (!m) return;
        switch (handler) {
        case Handler::Action1:
            m->Action1();
            break;
        case Handler::Action2:
            m->Action2();
            break;
        case Handler::RewardedVideo:
            m->RewardedVideo();
            break;
        case Handler::GetCareerPack:
            m->GetCareerPack();
            break;
        case Handler::Hide:
            m->Hide();
            break;
        }
    });
}

} // namespace

// Builds the whole tree first and adds the PopupMan component last. Until then the groups, the
// timer fill and the button targets wait in local variables, because there is no manager yet to
// store them in or to bind clicks to.
PopupMan* PopupMan::Create() {
    auto& loc = ui::Localization::Current();
    engine::GameObject* go = engine::GameObject::Create("PopupMan");
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->referenceResolution = Vec2(1280.0f, 720.0f);
    canvas->sortOrder = SORT_ORDER;
    go->AddComponent<ui::CanvasGroup>();
    engine::Transform& top = go->transform();
    // One dimming layer, black at 60 percent, is shared by all the groups. It is created before
    // them and sits beside them under the root, so hiding a group's container leaves it untouched.
    F::Fill(F::Stretch(top, "Dim"), Color(0.0f, 0.0f, 0.0f, 0.6f), "UI/White");

    std::array<PopupElements, TYPE_COUNT> elements;
    engine::Ref<engine::ui::Image> timerFill;
    engine::Ref<engine::GameObject> videoButton;
    std::vector<std::pair<ui::Button*, Handler>> bindings;
    for (const Layout& layout : Layouts()) {
        auto& container = F::Stretch(top, "Popup" + std::to_string(static_cast<int>(layout.type)));
        F::Parts frame = F::Build(container.gameObject().transform(), Vec2(740.0f, 420.0f));
        if (layout.dark) frame.panel->color = DARK_PANEL;
        // The enum value is the array index, so the order of rows in Layouts() does not matter
        // here.
        PopupElements& e = elements[static_cast<size_t>(layout.type)];
        e.container = &container.gameObject();
        // Four slots cover the highest label index in the table, 3. A layout that uses index 4
        // needs a larger size, or the writes below run past the end.
        e.labels.resize(4);
        if (layout.titleLabel >= 0)
            e.labels[static_cast<size_t>(layout.titleLabel)] = frame.title;
        else
            frame.titlePlate->SetActive(false);
        engine::Transform& body = frame.body->gameObject().transform();
        if (layout.bodyLabel >= 0)
            e.labels[static_cast<size_t>(layout.bodyLabel)] =
                &F::Label(F::Stretch(body, "Text", 0, 40, 0, 0), "", 28, Color::White(), ui::TextAnchor::MiddleCenter);
        for (int extra : layout.extraLabels)
            e.labels[static_cast<size_t>(extra)] =
                &F::Label(F::Stretch(body, "Note", 0, 0, 0, 0), "", 18, F::SECONDARY_TEXT, ui::TextAnchor::LowerCenter);
        if (layout.timer) {
            auto& bar = F::Place(body, "Timer", Vec2(0.5f), Vec2(0.0f), Vec2(480.0f, 24.0f));
            F::Fill(bar, F::SECONDARY, "UI/White");
            auto& fill = F::Fill(F::Stretch(bar.gameObject().transform(), "Fill"), F::GOLD, "UI/White");
            // fillAmount takes effect only for a Filled image, so the type is set with it; 0
            // starts the bar empty.
            fill.type = ui::Image::Type::Filled;
            fill.fillAmount = 0.0f;
            timerFill = &fill;
        }
        for (const ButtonSpec& spec : layout.buttons) {
            ui::Text* caption = nullptr;
            ui::Button& button = F::MakeButton(frame.buttonsRow->transform(), "Button", spec.style, &caption);
            if (spec.label >= 0)
                e.labels[static_cast<size_t>(spec.label)] = caption;
            else
                caption->text = loc.Get(spec.captionKey);
            if (spec.handler == Handler::RewardedVideo && layout.type == PopupType::OutOfTurnsTime)
                videoButton = &button.gameObject();
            bindings.emplace_back(&button, spec.handler);
        }
        // The close button is bound in every layout, even where the next line hides it. Should a
        // hidden one be switched on, it acts like the Action2 button.
        bindings.emplace_back(frame.closeButton, layout.roundClose ? Handler::Hide : Handler::Action2);
        if (!layout.roundClose) frame.closeButton->gameObject().SetActive(false);
    }
    auto* man = go->AddComponent<PopupMan>();
    // The elements are handed over after AddComponent, so the creation hook ran with empty groups.
    man->m_popupElements = std::move(elements);
    man->m_timerFill = timerFill;
    man->m_videoButton = videoButton;
    for (auto& [button, handler] : bindings)
        Bind(*man, *button, handler);
    // Laid out before the component's creation hook hid everything; hide again now that the
    // groups are known.
    man->m_inScreen = true;
    man->Hide();
    return man;
}
