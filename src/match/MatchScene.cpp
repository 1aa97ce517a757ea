/*
 * Builds the match's objects in code, in two passes around the making of the cue. AddReferee comes
 * first and yields the referee and the combo counter, or null; AttachCue then takes that result,
 * gives the cue to the referee and its holes, and adds boosters, chat, connection objects and, in
 * a tutorial, the guidance. A null referee makes AttachCue do nothing. Several objects are made
 * inactive, filled in and only then activated, so that their start-up code finds its fields set.
 */
#include "match/MatchScene.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "data/Booster.h"
#include "data/GameDataBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "match/BoosterButtonsView.h"
#include "match/ChalkBooster.h"
#include "match/ChalkController.h"
#include "match/ChatButton.h"
#include "match/ChatGUIController.h"
#include "match/ConectionStateController.h"
#include "match/GameManager.h"
#include "match/GhostController.h"
#include "match/InGameServerController.h"
#include "match/MagicGloveControler.h"
#include "match/MatchStrokeEquipment.h"
#include "match/MatchTutorial.h"
#include "match/PotComboController.h"
#include "match/ServerController.h"
#include "match/UndoController.h"
#include "services/ServiceUi.h"
#include "table/CueController.h"
#include "table/HoleController.h"

GameManager* MatchScene::AddReferee(const std::vector<HoleController*>& holes) {
    if (!ServerController::instance()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("GameManager");
    // Kept inactive until the music source and the holes are assigned; activating earlier would
    // start the referee without them.
    object->SetActive(false);
    auto* referee = object->AddComponent<GameManager>();
    object->AddComponent<MatchStrokeEquipment>();
    auto* music = object->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->outputGroup = "Music";
    referee->backgroundMusic = music;
    referee->holes = holes;
    object->SetActive(true);
    // Activation runs component code that may destroy the object, so the referee is checked before
    // anything is tied to it. The null returned here later stops AttachCue as well.
    if (!engine::IsAlive(referee) || object->IsBeingDestroyed()) return nullptr;
    auto* combos =
        engine::GameObject::Create("PotComboController")->AddComponent<Korvane::Core::Combo::PotComboController>();
    combos->gameManager = referee;
    return referee;
}

void MatchScene::AttachCue(GameManager* referee, CueController& cue) {
    if (!referee) return;
    referee->cueController = &cue;
    // The holes were stored before a cue existed, so they get it here; destroyed ones are skipped.
    for (HoleController* hole : referee->holes)
        if (engine::IsAlive(hole)) hole->cueController = &cue;
    AddBoosters(*referee, cue);
    AddChat();
    // The online watchdog and connection state; both remove themselves against the computer.
    engine::GameObject::Create("InGameServerController")->AddComponent<InGameServerController>();
    engine::GameObject* connection = engine::GameObject::Create("ConectionStateController");
    connection->SetActive(false);
    // The cue is set while the object is still inactive, so it is in place when the component
    // wakes.
    connection->AddComponent<ConectionStateController>()->m_cue = &cue;
    connection->SetActive(true);
    const auto* menu = MenuControllerGenerator::controller();
    if (menu && menu->tutorial) Korvane::Core::MatchTutorial::Build(*referee, cue);
}

namespace {
engine::Transform* Place(const char* name, engine::Transform* parent, const engine::Vec3& at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform().SetPosition(at);
    return &object->transform();
}
// Works for a T that has the three fields set below. Boosters that need more than these before
// activation, such as the glove, are built by hand in AddBoosters.
template <typename T>
T* Button(const char* name, const char* booster, engine::Transform* parent, GameManager& referee, CueController& cue) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetActive(false);
    T* button = object->AddComponent<T>();
    button->boosterName = booster;
    button->gameManager = &referee;
    button->cueController = &cue;
    object->SetActive(true);
    return button;
}
} // namespace

void MatchScene::AddChat() {
    using namespace Korvane::Core;
    engine::ui::Canvas* canvas = ServiceUi::MakeCanvas("Chat", 15);
    engine::GameObject* object = &canvas->gameObject();
    // Inactive until the labels, panel, grid and row maker are all assigned.
    object->SetActive(false);
    auto* chat = object->AddComponent<ChatGUIController>();
    // The two messages under the players' bars; the phrase list at the right edge, shut until opened.
    const auto message = [canvas](const char* name, engine::Vec2 anchor, engine::Vec2 at) {
        engine::ui::Image* bubble = ServiceUi::MakePanel(name, *canvas, anchor, at, engine::Vec2(360.0f, 56.0f));
        engine::ui::Text* text = ServiceUi::MakeLabel("Text", *bubble, "", 28.0f, false, ServiceUi::BODY_TEXT);
        // The returned image sits inside a parent object, and it is the parent that is switched
        // off, so the whole bubble disappears and not just its inner part. The phrase panel below
        // is handled through its parent for the same reason.
        bubble->transform().parent()->gameObject().SetActive(false);
        return text;
    };
    chat->m_myMessageLabel = message("MyMessage", engine::Vec2(0.0f, 1.0f), engine::Vec2(140.0f, -110.0f));
    chat->m_otherMessageLabel = message("OtherMessage", engine::Vec2(1.0f, 1.0f), engine::Vec2(-140.0f, -110.0f));
    engine::ui::Image* panel = ServiceUi::MakePanel("Phrases", *canvas, engine::Vec2(1.0f, 0.5f),
                                                    engine::Vec2(-24.0f, 0.0f), engine::Vec2(300.0f, 420.0f));
    chat->m_panel = &panel->transform().parent()->gameObject();
    chat->m_grid = &panel->transform();
    chat->m_buttonPrefab = [](engine::Transform& grid) {
        // The child count is read before the new row is added, so it is the row's index: the first
        // row of an empty grid lies at -28, the second at -88, the third at -148. Rows are 52
        // high, which leaves a gap of 8.
        const float y = -28.0f - 60.0f * static_cast<float>(grid.childCount());
        engine::ui::Image* row = ServiceUi::MakeImage("Phrase", grid, engine::Vec2(0.5f, 1.0f), engine::Vec2(0.0f, y),
                                                      engine::Vec2(276.0f, 52.0f), ServiceUi::SECONDARY, "UI/Rounded");
        auto* button = row->gameObject().AddComponent<ChatButton>();
        button->m_label = ServiceUi::MakeLabel("Text", *row, "", 18.0f, false, ServiceUi::BODY_TEXT);
        auto* click = row->gameObject().AddComponent<engine::ui::Button>();
        // The listener holds a plain pointer, which works because the click component and the chat
        // button belong to the same row object.
        click->onClick.AddListener([button] { button->SendChatMessage(); });
        return button;
    };
    object->SetActive(true);
    // The panel is shut only after the chat has been activated, and not at all if the chat removed
    // itself during activation.
    if (!object->IsBeingDestroyed()) chat->m_panel->SetActive(false);
}

void MatchScene::AddBoosters(GameManager& referee, CueController& cue) {
    using namespace Korvane::Core;
    engine::GameObject* root = engine::GameObject::Create("Boosters");
    engine::Transform* parent = &root->transform();
    // The glove's places: resting off the far rail, waiting above the cloth, dropping by the potted row.
    engine::Transform* glove = Place("Glove", parent, engine::Vec3(-19.0f, 4.0f, 10.0f));
    // Same coordinates as the glove itself, so the glove begins the match at its rest place.
    engine::Transform* rest = Place("GloveRest", parent, engine::Vec3(-19.0f, 4.0f, 10.0f));
    engine::Transform* waiting = Place("GloveWaiting", parent, engine::Vec3(0.0f, 4.0f, 0.0f));
    engine::Transform* drop = Place("GloveDrop", parent, engine::Vec3(18.0f, 2.0f, -8.0f));
    engine::Transform* row = Place("PottedRow", parent, engine::Vec3(18.0f, 0.35f, -8.0f));

    auto* chalk = Button<ChalkBooster>("ChalkBooster", "CHALK-BLUE", parent, referee, cue);
    auto* ghost = Button<GhostController>("GhostBooster", "POWERUP-GHOST", parent, referee, cue);
    // Written out instead of using the helper above because the glove's five places must also be
    // set before the object is activated.
    engine::GameObject* gloveObject = engine::GameObject::Create("GloveBooster", parent);
    gloveObject->SetActive(false);
    auto* gloveButton = gloveObject->AddComponent<MagicGloveControler>();
    gloveButton->boosterName = "POWERUP-GLOVE";
    gloveButton->gameManager = &referee;
    gloveButton->cueController = &cue;
    gloveButton->gloveRoot = glove;
    gloveButton->restPos = rest;
    gloveButton->waitingPos = waiting;
    gloveButton->dropPos = drop;
    gloveButton->dropRowHead = row;
    gloveObject->SetActive(true);
    auto* undo = Button<UndoController>("UndoBooster", "POWERUP-UNDO", parent, referee, cue);
    referee.undoController = undo;
    // After the undo, so that its snapshot counts the chalk before the stroke spends it.
    auto* picker = engine::GameObject::Create("ChalkPicker", parent)->AddComponent<ChalkController>();
    picker->cueController = &cue;
    // Follows the database's order and skips empty entries; without a database the picker gets no
    // entries from here.
    if (Consts::gameDB)
        for (const auto& chalk : Consts::gameDB->Chalks())
            if (chalk) picker->datas.push_back({chalk->Name()});
    // The combo counter was made in AddReferee, before these buttons existed, so its candidates
    // for the lucky pocket are filled in only now.
    if (Combo::PotComboController::hasInstance())
        Combo::PotComboController::instance()->m_boosters = {chalk, ghost, gloveButton, undo};
    BoosterButtonsView* view = BoosterButtonsView::Build({chalk, ghost, gloveButton, undo}, undo);
    if (Combo::PotComboController::hasInstance()) {
        auto* combos = Combo::PotComboController::instance();
        combos->m_effectParent = view->canvas();
        // The callback outlives this function and may outlive the view, so it keeps a checked
        // reference. Once the view is gone it answers (0, 0) instead of reading a dead object.
        const engine::Ref<BoosterButtonsView> buttons(view);
        combos->buttonPosition = [buttons](LuckyPocketBooster* booster) {
            const BoosterButtonsView* v = buttons.Get();
            return v ? v->CentreOf(dynamic_cast<BoosterController*>(booster)) : engine::Vec2(0.0f);
        };
        combos->boosterIcon = [](LuckyPocketBooster* booster) {
            // The combo counter knows its boosters only as LuckyPocketBooster, so the cast crosses
            // to the button side of the same object. If the cast fails or there is no booster
            // item, the result is an empty string.
            const auto* button = dynamic_cast<BoosterController*>(booster);
            const Booster* item = button ? button->GetBooster() : nullptr;
            return item ? engine::ui::Localization::Current().Get(item->Name()) : std::string();
        };
    }
}
