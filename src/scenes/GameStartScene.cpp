#include "scenes/GameStartScene.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "services/ServiceUi.h"

using engine::Color;
using engine::Vec2;

namespace scenes {

void GameStartScene::Build(engine::Scene&) {
    // A camera of its own clears what the last scene drew.
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ServiceUi::BACKGROUND;

    auto* canvas = ServiceUi::MakeCanvas("GameStartCanvas", 0);
    // The vertical gradient of the menu scenes, drawn as thin bands from the light bottom up.
    constexpr int kBands = 36;
    for (int i = 0; i < kBands; ++i) {
        const float t = static_cast<float>(i) / (kBands - 1);
        auto* band = ServiceUi::MakeImage(
            "Band", *canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 720.0f * static_cast<float>(i) / kBands),
            Vec2(0.0f, 720.0f / kBands + 1.0f), Color::Lerp(ServiceUi::BACKGROUND_LOW, ServiceUi::BACKGROUND, t));
        auto& rt = band->rectTransform();
        rt.anchorMin = Vec2(0.0f, 0.0f);
        rt.anchorMax = Vec2(1.0f, 0.0f);
        band->raycastTarget = false;
    }

    auto& texts = engine::ui::Localization::Current();
    auto* title = ServiceUi::MakeRect("Title", *canvas, Vec2(0.5f, 1.0f), Vec2(0.0f, -140.0f), Vec2(900.0f, 110.0f));
    ServiceUi::MakeLabel("Text", *title, texts.Get("GAMESTART_TITLE"), 72.0f, true, ServiceUi::BODY_TEXT);

    auto* play = ServiceUi::MakeImage("Play", *canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 180.0f), Vec2(360.0f, 96.0f),
                                      ServiceUi::PRIMARY, "UI/Rounded");
    ServiceUi::MakeLabel("Text", *play, texts.Get("GENERIC_PLAY"), 44.0f, true, ServiceUi::PRIMARY_TEXT);
    auto* button = play->gameObject().AddComponent<engine::ui::Button>();
    button->onClick.AddListener([] {
        if (auto* controller = MenuControllerGenerator::controller()) controller->LoadLevel(Consts::inGameSceneName);
    });
}

} // namespace scenes
