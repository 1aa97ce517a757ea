#include "match/MatchTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/TutorialAction.h"
#include "match/TutorialController.h"
#include "services/ServiceUi.h"
#include "table/CueController.h"

namespace Korvane::Core {

using engine::Vec2;

namespace {

struct Maker {
    engine::ui::Canvas& canvas;
    CueController& cue;

    // A sub-step: its own object under the canvas, hidden until its step comes.
    TutorialAction* Sub(const char* name) const {
        engine::GameObject* object = engine::GameObject::Create(name, &canvas.transform());
        auto& rt = engine::ui::RectTransform::Of(*object);
        rt.Stretch();
        object->SetActive(false);
        auto* action = object->AddComponent<TutorialAction>();
        action->cueController = &cue;
        return action;
    }
    // The step's words in a panel at the top centre, above the far rail and clear of the cloth.
    TutorialAction* Text(const char* name, const char* key) const {
        TutorialAction* action = Sub(name);
        auto* panel = ServiceUi::MakePanel("Panel", *action, Vec2(0.5f, 1.0f), Vec2(0.0f, -24.0f), Vec2(640.0f, 88.0f));
        ServiceUi::MakeLabel("Text", *panel, engine::ui::Localization::Current().Get(key), 28.0f, false,
                             ServiceUi::BODY_TEXT);
        return action;
    }
    // A pointer: a round hand at `at` (from the bottom left corner), or an arrow.
    TutorialAction* Pointer(const char* name, const char* sprite, Vec2 at, Vec2 size) const {
        TutorialAction* action = Sub(name);
        ServiceUi::MakeImage("Pointer", *action, Vec2(0.0f), at, size, ServiceUi::PRIMARY, sprite);
        return action;
    }
};

} // namespace

TutorialController* MatchTutorial::Build(GameManager& referee, CueController& cue) {
    engine::ui::Canvas* canvas = ServiceUi::MakeCanvas("Tutorial", 20);
    auto* controller = canvas->gameObject().AddComponent<TutorialController>();
    const Maker make{*canvas, cue};

    // Aim and shoot: a ring round the cue ball where the break starts, an arrow at the power bar.
    TutorialAction* aimText = make.Text("Step 1-1", "TUTORIAL_AIM");
    TutorialAction* hand = make.Pointer("Step 1-2", "UI/Ring", Vec2(592.0f, 207.0f), Vec2(96.0f));
    TutorialAction* arrow = make.Pointer("Step 1-3", "UI/Arrow", Vec2(1150.0f, 330.0f), Vec2(64.0f));
    aimText->onShot.Add([aimText] { aimText->NextStep(); });

    TutorialAction* potText = make.Text("Step 2-1", "TUTORIAL_POT");
    potText->havePotAValidBall.Add([potText] { potText->NextStep(); });

    TutorialAction* clearText = make.Text("Step 3", "TUTORIAL_CLEAR");
    clearText->onGameWin.Add([clearText] { clearText->NextStep(); });

    TutorialAction* doneText = make.Text("Step 10", "TUTORIAL_DONE");
    doneText->onReproduceAction.Add([controller](int step) { controller->ConcludeStep(step); });

    controller->steps = {{{aimText, hand, arrow}}, {{potText}}, {{clearText}}, {{doneText}}};
    (void)referee;
    return controller;
}

} // namespace Korvane::Core
