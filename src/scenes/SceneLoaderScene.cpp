/*
 * Puts up the screen that covers a scene change and keeps its progress bar current. Build() makes
 * the loader first, then a canvas with the fade, cover, label, bar and percentage, and last the
 * behaviour, which is handed the fill and the percentage text. Start() subscribes to the loader's
 * progress event, each event goes through ShowProgress(), and OnDestroy() ends the subscription.
 */
#include "scenes/SceneLoaderScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/SceneLoader.h"
#include "foundation/framework/SceneLoaderTransitionFade.h"
#include "services/ServiceUi.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void SceneLoaderScene::Build(Scene&) {
    GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();

    ui::Canvas* canvas = ServiceUi::MakeCanvas("LoaderCanvas", SORT_ORDER);
    // Starts clear: the fade covers the old scene from here.
    canvas->gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0.0f;
    canvas->gameObject().AddComponent<SceneLoaderTransitionFade>()->SetDuration(FADE_SECONDS);

    // The cover also takes every touch, so nothing under it reacts during the change.
    auto* cover = ServiceUi::MakeImage("Cover", *canvas, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f), ServiceUi::BACKGROUND);
    cover->rectTransform().Stretch();

    auto* label = ServiceUi::MakeRect("Loading", *canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 150.0f), Vec2(BAR_WIDTH, 48.0f));
    ServiceUi::MakeLabel("Text", *label, ui::Localization::Current().Get("LOADING"), 28.0f, false,
                         ServiceUi::BODY_TEXT);

    auto* track = ServiceUi::MakeImage("Track", *canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 100.0f), Vec2(BAR_WIDTH, 28.0f),
                                       ServiceUi::PANEL, "UI/Rounded");
    // The fill is 8 units smaller than the track in width and in height, which leaves an even 4
    // unit border round it when the bar is full.
    auto* fill =
        ServiceUi::MakeImage("Fill", *track, Vec2(0.5f), Vec2(0.0f), Vec2(BAR_WIDTH - 8.0f, 20.0f), ServiceUi::PRIMARY);
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;

    auto* percent =
        ServiceUi::MakeRect("Percent", *canvas, Vec2(0.5f, 0.0f), Vec2(0.0f, 60.0f), Vec2(BAR_WIDTH, 28.0f));
    auto* percentText = ServiceUi::MakeLabel("Text", *percent, "0%", 18.0f, false, ServiceUi::SECONDARY_TEXT);

    auto* self = canvas->gameObject().AddComponent<SceneLoaderScene>();
    self->m_fill = fill;
    self->m_percentage = percentText;
}

void SceneLoaderScene::Start() {
    if (SceneLoader* loader = SceneLoader::hasInstance() ? SceneLoader::instance() : nullptr)
        m_listener = loader->onUpdateLoader.Add([this](float p) { ShowProgress(p); });
}

void SceneLoaderScene::OnDestroy() {
    // The handler captures this, so it must not outlive the behaviour. A handle of 0 means that
    // Start() found no loader, and the loader may also be gone by now.
    if (m_listener && SceneLoader::hasInstance()) SceneLoader::instance()->onUpdateLoader.Remove(m_listener);
}

void SceneLoaderScene::ShowProgress(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (m_fill) m_fill->fillAmount = progress;
    // A progress of 0.426 rounds to 43 and shows as "43%". The shown number starts at -1, outside
    // the range, so the first call writes the text even for 0.
    const int percent = static_cast<int>(std::lround(progress * 100.0f));
    // The text is laid out again only when the number changes.
    if (m_percentage && percent != m_shownPercent) m_percentage->SetText(std::to_string(percent) + "%");
    m_shownPercent = percent;
}
