// The popup view's widgets, laid out in the one popup frame, and its show and hide motion.
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/CueModelView.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonAd.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupCallback.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupSystem.h"

namespace Korvane::UI::Popup {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using F = PopupFrame;

namespace {

// Measured against the canvas's reference resolution of 1280 x 720 set in Create, so the panel
// takes about 61% of the width and 65% of the height.
constexpr Vec2 PANEL_SIZE{780.0f, 470.0f};
constexpr float OPEN_SECONDS = 0.2f;
constexpr float CLOSE_SECONDS = 0.15f;
// Above the menus and the match's HUD.
constexpr int SORT_ORDER = 100;

// B appears only in the return type, so each call has to name it. The frame builds the plain
// button and writes its label to caption; B is then added to the same object, which therefore
// carries both components. The result is the B, not the ui::Button.
template <class B>
B& AddButton(engine::Transform& row, const std::string& name, F::ButtonStyle style, ui::Text** caption,
             float width = 220.0f) {
    ui::Button& button = F::MakeButton(row, name, style, caption, width);
    return *button.gameObject().AddComponent<B>();
}

// Works in two modes, picked by fixedCaption. When it is empty, the button text and the reward
// text both wrap the one caption label, and rewardFormat shapes the reward. When it is given, the
// caption is set once here, neither wrapper is bound, and rewardFormat goes unused.
PopupButtonAd& AddAdButton(engine::Transform& row, const std::string& name, const std::string& rewardFormat,
                           const std::string& fixedCaption) {
    ui::Text* caption = nullptr;
    ui::Button& button = F::MakeButton(row, name, F::ButtonStyle::Primary, &caption, 200.0f);
    button.gameObject().GetComponent<ui::Image>()->color = F::POSITIVE;
    caption->color = Color::White();
    caption->text = fixedCaption;
    caption->spriteAtlas = F::ICON_ATLAS;
    // Anchored to the bottom centre of the button and lifted by 4 units, so the clock shares the
    // 200 wide button with the caption.
    auto& clockRect = F::Place(button.transform(), "Clock", Vec2(0.5f, 0.0f), Vec2(0.0f, 4.0f), Vec2(180.0f, 24.0f));
    auto& clock = F::Label(clockRect, "{0}:{1}:{2}", 18, Color::White(), ui::TextAnchor::MiddleCenter, true);
    auto* ad = button.gameObject().AddComponent<PopupButtonAd>();
    ad->showAD = true;
    ad->clock = UIText(&clock);
    ad->clock.SetFormat("{0}:{1}:{2}");
    if (fixedCaption.empty()) {
        ad->buttonText = UIText(caption);
        ad->rewardText = UIText(caption);
        ad->rewardText.SetFormat(rewardFormat);
    }
    return *ad;
}

} // namespace

// Builds the view as one object tree and returns its PopupSystem component with the root still
// inactive. The frame must exist before the body and the button row are filled, since both hang on
// parts it returns, and the view's fields are set along the way as each widget is made.
PopupSystem* PopupSystem::Create() {
    auto& loc = ui::Localization::Current();
    engine::GameObject* go = engine::GameObject::Create("PopupSystem");
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->referenceResolution = Vec2(1280.0f, 720.0f);
    canvas->sortOrder = SORT_ORDER;
    auto* view = go->AddComponent<PopupSystem>();
    engine::Transform& top = go->transform();

    auto& root = F::Stretch(top, "Root");
    // One group on the root fades the dim, the background, the frame and the offer together; the
    // animator's poses below write its alpha.
    auto* fade = root.gameObject().AddComponent<ui::CanvasGroup>();
    view->rootWarper = &root.gameObject();
    engine::Transform& rootT = root.gameObject().transform();
    // Always under the popup, so a tap never reaches the screen below.
    F::Fill(F::Stretch(rootT, "Dim"), Color(0.0f, 0.0f, 0.0f, 0.6f), "UI/White");
    auto& backgroundRect = F::Stretch(rootT, "Background");
    F::Fill(backgroundRect, Color::Clear(), "UI/White");
    // The clear image adds nothing to see but gives this button an area as large as the screen. It
    // is switched on and off apart from the root.
    backgroundRect.gameObject().AddComponent<ui::Button>();
    view->background = backgroundRect.gameObject().AddComponent<PopupButton>();

    F::Parts frame = F::Build(rootT, PANEL_SIZE);
    // The object that gets scaled is the panel's parent, not the root. Scaling the root to 0.9
    // would shrink the dim and the background too and bare the edges of the screen while the popup
    // opens.
    engine::GameObject& frameObject = frame.panel->gameObject().transform().parent()->gameObject();
    view->title = frame.title;
    view->titleBackground = frame.titlePlate;
    view->buttonsRoot = frame.buttonsRow;
    view->redCloseButton = frame.closeButton->gameObject().AddComponent<PopupButton>();

    // Body: the description over a strip for stars, booster and feedback rows.
    engine::Transform& body = frame.body->gameObject().transform();
    view->popupWarper = &frame.body->gameObject();
    // The 72 units kept free at the bottom clear the strip of rows below: those stand 4 up and are
    // 64 high, so they end at 68.
    auto& descRect = F::Stretch(body, "Description", 0, 72, 0, 0);
    view->description = &F::Label(descRect, "", 28, Color::White(), ui::TextAnchor::MiddleCenter);
    view->defaultPack = F::ICON_ATLAS;
    view->emojiPacks = {{"boosters", F::BOOSTER_ATLAS}};

    // The width holds three stars of 64 at a step of 84: they start at 0, 84 and 168, and the last
    // one ends at 168 + 64 = 232. A change to the size or the step needs a new width here.
    auto& starsRect = F::Place(body, "Stars", Vec2(0.5f, 0.0f), Vec2(0.0f, 4.0f), Vec2(232.0f, 64.0f));
    view->starsHolder = &starsRect.gameObject();
    for (int i = 0; i < 3; ++i) {
        auto& starRect = F::Place(starsRect.gameObject().transform(), "Star" + std::to_string(i), Vec2(0.0f, 0.5f),
                                  Vec2(i * 84.0f, 0.0f), Vec2(64.0f));
        F::Fill(starRect, Color(1.0f, 1.0f, 1.0f, 0.25f), "UI/Star").type = ui::Image::Type::Simple;
        auto& lit = F::Stretch(starRect.gameObject().transform(), "Lit");
        auto& litImage = F::Fill(lit, F::GOLD, "UI/Star");
        litImage.type = ui::Image::Type::Simple;
        // The faint star stays visible as the unlit state, and the toggle drives only the gold
        // image laid over it. Not being interactable, it shows a result and takes no taps.
        auto* toggle = starRect.gameObject().AddComponent<ui::Toggle>();
        toggle->graphic = &litImage;
        toggle->interactable = false;
        view->stars.push_back(toggle);
    }
    // Stands at the left end of the strip and is 64 wide; the boosters start at 80, which leaves a
    // gap of 16.
    auto& precisionRect = F::Place(body, "Precision", Vec2(0.0f, 0.0f), Vec2(0.0f, 4.0f), Vec2(64.0f));
    F::Fill(precisionRect, F::POSITIVE, "UI/Ring").type = ui::Image::Type::Simple;
    view->levelPrecision = &precisionRect.gameObject();
    // Group 0 is the stars and group 1 the precision ring, so the indices matter to whoever fades
    // them.
    view->fadeGroups.resize(2);
    std::vector<ui::Image*> starImages;
    // Has to run after the loop that makes the stars, as it gathers the images that exist by now:
    // the faint and the gold one of each star.
    starsRect.gameObject().GetComponentsInChildren(starImages, true);
    for (ui::Image* image : starImages)
        view->fadeGroups[0].affectImages.push_back(image);
    view->fadeGroups[1].affectImages.push_back(precisionRect.gameObject().GetComponent<ui::Image>());

    auto& boosterRect = F::Place(body, "Boosters", Vec2(0.0f, 0.0f), Vec2(80.0f, 4.0f), Vec2(200.0f, 64.0f));
    F::Label(boosterRect, "<sprite=0> <sprite=1> <sprite=2>", 44, Color::White(), ui::TextAnchor::MiddleLeft)
        .spriteAtlas = F::BOOSTER_ATLAS;
    view->boosterHolder = &boosterRect.gameObject();
    // Has the same anchor and offset as the stars, so the two would overlap if both were shown.
    auto& shopRect = F::Place(body, "Shop", Vec2(0.5f, 0.0f), Vec2(0.0f, 4.0f), Vec2(300.0f, 64.0f));
    view->boostersShop = &shopRect.gameObject();

    // Covers the whole body, including the area of the description and the strip, so it takes
    // their place rather than standing beside them.
    auto& cueRect = F::Stretch(body, "Cues", 0, 0, 0, 0);
    view->cueWarper = &cueRect.gameObject();
    view->cueEquipped = &F::Label(F::Stretch(cueRect.gameObject().transform(), "Equipped", 0, 36, 0, 0), "", 28,
                                  F::SECONDARY_TEXT, ui::TextAnchor::UpperCenter, true);
    view->cueReward = &F::Label(F::Stretch(cueRect.gameObject().transform(), "Reward", 0, 0, 0, 36), "", 28, F::GOLD,
                                ui::TextAnchor::LowerCenter, true);
    // Each cue lies under its name, the reward's above its own.
    view->cueEquippedModel = &CueModelView::Attach(
        F::Place(cueRect.gameObject().transform(), "EquippedModel", Vec2(0.5f, 1.0f), Vec2(0.0f, -44.0f),
                 Vec2(440.0f, 48.0f))
            .gameObject());
    view->cueRewardModel = &CueModelView::Attach(
        F::Place(cueRect.gameObject().transform(), "RewardModel", Vec2(0.5f, 0.0f), Vec2(0.0f, 44.0f),
                 Vec2(440.0f, 48.0f))
            .gameObject());

    auto& feedbackRect = F::Place(body, "Feedback", Vec2(1.0f, 0.0f), Vec2(0.0f, 4.0f), Vec2(144.0f, 64.0f));
    view->levelFeedback = &feedbackRect.gameObject();
    // Returns the button together with its rect, so that the caller can put a mark inside the
    // circle. With x at 0 and 80 and a size of 64, the second circle ends at 144, the width of the
    // feedback row.
    const auto thumb = [&](const char* name, Color color, float x) {
        auto& r = F::Place(feedbackRect.gameObject().transform(), name, Vec2(0.0f, 0.5f), Vec2(x, 0.0f), Vec2(64.0f));
        auto& image = F::Fill(r, color, "UI/Circle");
        image.type = ui::Image::Type::Simple;
        auto* b = r.gameObject().AddComponent<ui::Button>();
        b->targetGraphic = &image;
        return std::pair{b, &r};
    };
    auto [like, likeRect] = thumb("Like", F::POSITIVE, 0.0f);
    F::Fill(F::Stretch(likeRect->gameObject().transform(), "Mark", 14, 14, 14, 14), Color::White(), "UI/Check").type =
        ui::Image::Type::Simple;
    auto [dislike, dislikeRect] = thumb("Dislike", F::NEGATIVE, 80.0f);
    F::Label(F::Stretch(dislikeRect->gameObject().transform(), "Mark"), "X", 32, Color::White(),
             ui::TextAnchor::MiddleCenter, true);
    view->levelFeedbackLike = like;
    view->levelFeedbackDislike = dislike;

    // Buttons, left to right; the primary one last so it sits on the right.
    engine::Transform& row = frame.buttonsRow->transform();
    view->adButton = &AddAdButton(row, "Ad", "<sprite=2> {0}", "");
    view->doubleReward = &AddAdButton(row, "DoubleReward", "x2 <sprite=2> {0}", "");
    view->freeBooster = &AddAdButton(row, "FreeBooster", "", loc.Get("GENERIC_FREE"));
    // Shared by the buttons below: each AddButton call overwrites it, so it must be stored in the
    // button's texts before the next one is made.
    ui::Text* caption = nullptr;
    view->closeButton = &AddButton<PopupButton>(row, "CloseButton", F::ButtonStyle::Secondary, &caption);
    view->closeButton->buttonText = caption;
    // Both price buttons are built alike and stored through the pointer to their field. The name
    // and the cost are bound to the same label, which needs the icon atlas to draw a currency
    // sprite.
    for (auto [name, target] : {std::pair{"Bet", &view->betButton}, std::pair{"Bill", &view->billButton}}) {
        auto& price = AddButton<PopupButtonCurrency>(row, name, F::ButtonStyle::Primary, &caption);
        price.buttonText = caption;
        price.costText = caption;
        caption->spriteAtlas = F::ICON_ATLAS;
        *target = &price;
    }
    view->confirmButton = &AddButton<PopupButton>(row, "Confirm", F::ButtonStyle::Primary, &caption);
    view->confirmButton->buttonText = caption;

    auto& offerRect = F::Stretch(rootT, "Offer");
    view->offer = &offerRect.gameObject();
    offerRect.gameObject().SetActive(false);

    // Open: scale 0.9 -> 1 with a fade in over 0.2 s; close: fade out over 0.15 s.
    auto* anim = go->AddComponent<ui::Animator>();
    view->animator = anim;
    // The poses are stored in the animator as functions and may outlive a raw pointer, so they
    // hold Refs and test them at each call.
    engine::Ref<ui::CanvasGroup> group(fade);
    engine::Ref<engine::GameObject> scaled(&frameObject);
    const auto pose = [group, scaled](float alpha, float scale) {
        if (group) group->alpha = alpha;
        if (scaled) scaled->transform().SetLocalScale(engine::Vec3(scale, scale, 1.0f));
    };
    // Has no pose: nothing writes alpha or scale while the popup is hidden.
    anim->AddState("Hidden");
    // At t = 0.5, for example, alpha is 0.5 and the scale 0.95. After OPEN_SECONDS the state moves
    // on to Shown, which pins both at 1.
    anim->AddState("Showing", OPEN_SECONDS, "Shown").pose = [pose](float t) { pose(t, 0.9f + 0.1f * t); };
    anim->FindState("Showing")->behaviours.push_back(std::make_shared<PopupCallback>(
        PopupCallback::Action::ShowUI, PopupCallback::Action::None, PopupCallback::Action::None));
    anim->AddState("Shown").pose = [pose](float) { pose(1.0f, 1.0f); };
    // Only alpha changes here; the scale stays at 1, so the popup fades without shrinking.
    anim->AddState("Hiding", CLOSE_SECONDS, "Hidden").pose = [pose](float t) { pose(1.0f - t, 1.0f); };
    anim->FindState("Hiding")->behaviours.push_back(std::make_shared<PopupCallback>(
        PopupCallback::Action::None, PopupCallback::Action::None, PopupCallback::Action::HideUI));
    // Neither transition names a state to start from, just the trigger and its target.
    anim->AddTransition("Show", "Showing");
    anim->AddTransition("Hide", "Hiding");

    // A new view starts hidden. The background is switched off on its own as well, so turning on
    // the root does not bring it back.
    root.gameObject().SetActive(false);
    view->background->gameObject().SetActive(false);
    return view;
}

} // namespace Korvane::UI::Popup
