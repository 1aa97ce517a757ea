// The rating popup's widgets, inside the older popup's feedback group.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/TweenColorVesk.h"
#include "foundation/framework/TweenScaleU.h"
#include "ingame_ui/FeedbackPopup.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupMan.h"

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using F = Korvane::UI::Popup::PopupFrame;

constexpr float HIGHLIGHT_SECONDS = 0.25f;
// What fits the field at the smallest text size.
constexpr int SUGGESTION_LIMIT = 100;

// A pulse and a red flash on a widget that wants the player's attention.
void Highlight(engine::GameObject& target, ui::Image& back, engine::Ref<Plimber::AbsTweener>& pulse,
               engine::Ref<Plimber::AbsTweener>& flash) {
    // Both tweens are created disabled and handed back through the references, so they rest until
    // SendFeedback plays them.
    auto* scale = target.AddComponent<Plimber::TweenScaleU>();
    scale->from = engine::Vec3(1.0f);
    scale->to = engine::Vec3(1.08f, 1.08f, 1.0f);
    scale->duration = HIGHLIGHT_SECONDS;
    scale->style = Plimber::AbsTweener::Style::Once;
    scale->SetEnabled(false);
    auto* colour = back.gameObject().AddComponent<Plimber::TweenColorVesk>();
    // The start colour is copied here, so the back must already have its resting colour when
    // Highlight is called.
    colour->from = back.color;
    colour->to = F::NEGATIVE;
    colour->duration = HIGHLIGHT_SECONDS;
    colour->SetEnabled(false);
    pulse = scale;
    flash = colour;
}

} // namespace

// Builds the widget tree under the feedback group's panel, binds it to a new FeedbackPopup and
// hooks that into the manager. Returns null, with nothing added, when the group has no container,
// panel or button row.
FeedbackPopup* FeedbackPopup::Attach(PopupMan& man) {
    auto& loc = ui::Localization::Current();
    PopupMan::PopupElements& element = man.m_popupElements[static_cast<size_t>(PopupType::Feedback)];
    engine::GameObject* container = element.container.Get();
    if (!container) return nullptr;
    engine::Transform* panel = container->transform().Find("Frame/Panel");
    engine::Transform* buttons = container->transform().Find("Frame/Panel/Buttons");
    if (!panel || !buttons) return nullptr;
    if (engine::Transform* body = panel->Find("Body")) body->gameObject().SetActive(false);

    auto* popup = container->AddComponent<FeedbackPopup>();
    popup->m_messageLabel = &F::Label(F::Place(*panel, "Message", Vec2(0.5f, 1.0f), Vec2(0.0f, -24.0f), Vec2(660, 80)),
                                      "", 28, Color::White(), ui::TextAnchor::MiddleCenter);

    auto& stars = F::Place(*panel, "Stars", Vec2(0.5f, 1.0f), Vec2(0.0f, -112.0f), Vec2(420, 68));
    // Fully transparent at rest; it is there to give the red flash behind the stars something to
    // colour.
    auto& starsBack = F::Fill(stars, Color(0.0f, 0.0f, 0.0f, 0.0f));
    for (int i = 0; i < STARS; ++i) {
        // Centres run from -168 to 168 in steps of 84, so five 64-wide stars leave gaps of 20 and
        // reach 200 to either side, inside the 420-wide row.
        auto& slot = F::Place(stars.gameObject().transform(), "Star" + std::to_string(i + 1), Vec2(0.5f),
                              Vec2(-168.0f + 84.0f * static_cast<float>(i), 0.0f), Vec2(64, 64));
        auto& star = F::Fill(slot, popup->m_starColors[1], nullptr);
        star.SetSprite(std::string(F::ICON_ATLAS) + "/0");
        star.type = ui::Image::Type::Simple;
        auto* button = slot.gameObject().AddComponent<ui::Button>();
        button->targetGraphic = &star;
        engine::Ref<FeedbackPopup> ref(popup);
        // The index is captured by value, so "Star3" (i = 2) rates 3. The Ref turns a press into
        // nothing once the popup is gone.
        button->onClick.AddListener([ref, i] {
            if (FeedbackPopup* p = ref.Get()) p->Rate(i + 1);
        });
        popup->m_stars[static_cast<size_t>(i)] = &star;
    }
    // Slots 2 and 3 are the pair SendFeedback plays when no star is chosen; the field below takes
    // slots 0 and 1. The two places must agree.
    Highlight(stars.gameObject(), starsBack, popup->m_tweens[2], popup->m_tweens[3]);

    auto& field = F::Place(*panel, "Suggestion", Vec2(0.5f, 1.0f), Vec2(0.0f, -196.0f), Vec2(620, 60));
    auto& fieldBack = F::Fill(field, F::SECONDARY);
    // The suggestion label is the field's placeholder: it keeps what was typed (or the placeholder
    // text) for the send, and shows only while nothing is typed.
    popup->m_suggestionLabel = &F::Label(F::Stretch(field.gameObject().transform(), "Text", 16, 4, 16, 4), "", 18,
                                         F::SECONDARY_TEXT, ui::TextAnchor::MiddleLeft);
    popup->m_suggestionLabel->raycastTarget = false;
    // Lies over the placeholder label with the same insets, so typed text appears exactly where
    // the placeholder stood.
    ui::Text& typed = F::Label(F::Stretch(field.gameObject().transform(), "Typed", 16, 4, 16, 4), "", 18,
                               Color::White(), ui::TextAnchor::MiddleLeft);
    typed.raycastTarget = false;
    typed.bestFit = true; // a long suggestion shrinks to stay inside the field
    typed.minSize = 10;
    typed.maxSize = 18;
    auto* input = field.gameObject().AddComponent<ui::InputField>();
    input->targetGraphic = &fieldBack;
    input->textComponent = &typed;
    input->placeholder = popup->m_suggestionLabel;
    input->characterLimit = SUGGESTION_LIMIT;
    {
        engine::Ref<FeedbackPopup> ref(popup);
        // Copies each edit into the suggestion label, which is what SendFeedback and ReportText
        // read. Clearing the field puts the placeholder text back, so it counts as empty again.
        input->onValueChanged.AddListener([ref](const std::string& value) {
            if (FeedbackPopup* p = ref.Get())
                p->SetSuggestion(value.empty() ? ui::Localization::Current().Get("GENERIC_INSERTSUGGESTION") : value);
        });
    }
    Highlight(field.gameObject(), fieldBack, popup->m_tweens[0], popup->m_tweens[1]);

    auto& prizes = F::Place(*panel, "Prizes", Vec2(0.5f, 1.0f), Vec2(0.0f, -266.0f), Vec2(620, 36));
    // Both prizes sit at the same centre of the row. That works because Init shows the cue only
    // for single-player and the cash only for multiplayer, never both.
    auto& cue = F::Place(prizes.gameObject().transform(), "CuePrize", Vec2(0.5f), Vec2(0.0f), Vec2(620, 36));
    F::Label(F::Stretch(cue.gameObject().transform(), "Text"), loc.Get("POP_FEEDBACK_CUEPRIZE"), 18, F::GOLD,
             ui::TextAnchor::MiddleCenter);
    popup->m_cuePrizeContainer = &cue.gameObject();
    auto& cash = F::Place(prizes.gameObject().transform(), "CashPrize", Vec2(0.5f), Vec2(0.0f), Vec2(620, 36));
    auto& coin = F::Fill(F::Place(cash.gameObject().transform(), "Coin", Vec2(0.5f), Vec2(-60.0f, 0.0f), Vec2(32, 32)),
                         Color::White(), nullptr);
    coin.SetSprite(std::string(F::ICON_ATLAS) + "/2");
    coin.type = ui::Image::Type::Simple;
    // The "0" is a stand-by text; Init writes the actual prize on each show.
    popup->m_cashLabel =
        &F::Label(F::Place(cash.gameObject().transform(), "Amount", Vec2(0.5f), Vec2(30.0f, 0.0f), Vec2(120, 36)), "0",
                  28, F::GOLD, ui::TextAnchor::MiddleLeft, true);
    popup->m_cashPrizeContainer = &cash.gameObject();

    ui::Text* caption = nullptr;
    ui::Button& send = F::MakeButton(*buttons, "Send", F::ButtonStyle::Primary, &caption);
    caption->text = loc.Get("GENERIC_SEND");
    engine::Ref<FeedbackPopup> ref(popup);
    send.onClick.AddListener([ref] {
        if (FeedbackPopup* p = ref.Get()) p->SendFeedback();
    });

    // Over everything while a send runs, so nothing is pressed twice.
    auto& blocker = F::Stretch(container->transform(), "Blocker");
    // The blocker is a child of the container, not of the panel, and is created after the other
    // widgets, so it stretches over the whole popup.
    F::Fill(blocker, Color(0.0f, 0.0f, 0.0f, 0.45f), nullptr);
    F::Label(F::Place(blocker.gameObject().transform(), "Wait", Vec2(0.5f), Vec2(0.0f), Vec2(400, 60)), "...", 44,
             Color::White(), ui::TextAnchor::MiddleCenter, true);
    blocker.gameObject().SetActive(false);
    popup->m_blocker = &blocker.gameObject();

    engine::Ref<ui::InputField> inputRef(input);
    // The manager keeps this hook, so it holds Refs instead of pointers and skips whatever has
    // been destroyed.
    man.m_feedback = [ref, inputRef](bool online) {
        // Every show starts with nothing typed.
        if (ui::InputField* f = inputRef.Get()) f->SetText("");
        // Runs after the field is cleared, so Init has the last word on the suggestion label and
        // leaves the placeholder text in it.
        if (FeedbackPopup* p = ref.Get()) p->Init(online);
    };
    return popup;
}
