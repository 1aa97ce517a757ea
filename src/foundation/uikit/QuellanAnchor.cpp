/*
 * Waits once for the end of the frame, then updates the layout if the UI service exists.
 */
#include "foundation/uikit/QuellanAnchor.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

engine::Routine QuellanAnchor::AfterFrame() {
    co_await engine::EndOfFrame{};
    if (auto* ui = engine::Engine::Current().FindService<engine::ui::UiSystem>()) ui->UpdateLayout();
}
