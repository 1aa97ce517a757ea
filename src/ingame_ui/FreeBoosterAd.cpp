/*
 * Puts a free booster button on its own canvas and adapts it to what the match needs. Build
 * creates the button inactive, lets the referee configure it through a short-lived FreeBoosterAd,
 * then activates it. Setup turns an offer into the button's data, and OnceGranted listens for a
 * single reward.
 */
#include "ingame_ui/FreeBoosterAd.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/PopupButtonAd.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupSystem.h"
#include "match/GameManager.h"

#include <memory>

namespace Korvane::UI::Popup {

namespace {
using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using F = PopupFrame;

// Right of the booster column's first button, clear of the player's bar above it.
constexpr Vec2 PLACE(136.0f, -150.0f);
constexpr Vec2 SIZE(150.0f, 88.0f);
} // namespace

FreeBoosterAd::FreeBoosterAd(PopupButtonAd& button) : m_button(&button) {}

std::string FreeBoosterAd::Id() const {
    const PopupButtonAd* button = m_button.Get();
    // An empty id means the button is gone.
    return button ? button->ID() : std::string();
}

void FreeBoosterAd::Setup(Offer offer) {
    PopupButtonAd* button = m_button.Get();
    if (!button) return;
    std::function<void()> closed = std::move(offer.onClosed);
    // An offer without its own close action returns to the previous popup.
    if (!closed)
        closed = [] {
            if (PopupSystem* view = PopupSystem::Instance()) view->PreviousPopup();
        };
    button->Setup(std::make_shared<ADButtonData>(std::move(offer.id), offer.intervalSeconds, "", std::move(offer.title),
                                                 std::move(offer.description), std::move(offer.emojiPack),
                                                 std::move(closed), CurrencyCore::CurrencyUI::Currency::Bets, 0));
}

void FreeBoosterAd::OnceGranted(std::function<void()> granted) {
    PopupButtonAd* button = m_button.Get();
    if (!button || !granted) return;
    // The listener needs its own handle to unsubscribe, but Add returns it only after the lambda
    // is made; the shared slot is filled in afterwards.
    auto handle = std::make_shared<engine::Event<>::Handle>(0);
    // Captures the button and not this adapter, since the listener can outlive the adapter.
    engine::Ref<PopupButtonAd> ref(button);
    *handle = button->onReward.Add([ref, handle, granted = std::move(granted)] {
        if (PopupButtonAd* b = ref.Get()) b->onReward.Remove(*handle);
        granted();
    });
}

PopupButtonAd* FreeBoosterAd::Build(GameManager& referee) {
    auto* canvasObject = engine::GameObject::Create("FreeBoosterCanvas");
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->referenceResolution = Vec2(1280.0f, 720.0f);
    canvas->sortOrder = 11;
    // Made inactive so the button starts with its id already set.
    auto& rect = F::Place(canvasObject->transform(), "FreeBooster", Vec2(0.0f, 1.0f), PLACE, SIZE);
    // Anchor and pivot are both top-left, so the button covers x 136 to 286 and y -150 to -238
    // from the canvas corner.
    rect.pivot = Vec2(0.0f, 1.0f);
    rect.gameObject().SetActive(false);
    auto& face = F::Fill(rect, F::POSITIVE);
    auto* uiButton = rect.gameObject().AddComponent<ui::Button>();
    uiButton->targetGraphic = &face;
    F::Label(F::Stretch(rect.gameObject().transform(), "Caption", 8, 28, 8, 6),
             ui::Localization::Current().Get("GENERIC_FREE"), 28, Color::White(), ui::TextAnchor::MiddleCenter, true);
    auto& clockText = F::Label(
        F::Place(rect.gameObject().transform(), "Clock", Vec2(0.5f, 0.0f), Vec2(0.0f, 4.0f), Vec2(140.0f, 24.0f)), "",
        18, Color::White(), ui::TextAnchor::MiddleCenter, true);
    auto* ad = rect.gameObject().AddComponent<PopupButtonAd>();
    ad->showAD = true;
    ad->id = BUTTON_ID;
    ad->clock = UIText(&clockText);
    ad->clock.SetFormat("{0}:{1}:{2}");
    // Lives only until Build returns, so GiveFreeBooster must not keep the pointer.
    FreeBoosterAd seam(*ad);
    referee.GiveFreeBooster(&seam);
    // Activated last, once the id, clock and offer are in place.
    rect.gameObject().SetActive(true);
    return ad;
}

} // namespace Korvane::UI::Popup
