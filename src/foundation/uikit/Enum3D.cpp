/*
 * Hides the options by scaling them to zero, then opens them one at a time by moving each out and
 * restoring its scale. Closing walks back in reverse and undoes the same moves. Both routines
 * clear inProcess when they finish.
 */
#include "foundation/uikit/Enum3D.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "foundation/uikit/Button3D.h"

namespace Rackline::CustomMenu {

void Enum3D::Awake() {
    startSqales.clear();
    for (Button* b : buttons) {
        // A missing button still gets an entry, because Open looks scales up by button index.
        startSqales.push_back(b ? b->transform().localScale() : engine::Vec3(1.0f));
        if (b) b->transform().SetLocalScale(engine::Vec3(0.0f));
    }
    MenuEnum::Awake();
}

void Enum3D::Start() {
    MenuEnum::Start();
    StartRoutine(CaptionAfterStart());
}

engine::Routine Enum3D::CaptionAfterStart() {
    co_await engine::EndOfFrame{};
    SetText();
}

float Enum3D::StepSeconds() const {
    // With 4 buttons and an OpenCloseTime of 1, each step takes 0.25 seconds; an empty list avoids
    // the division.
    return buttons.empty() ? 0.0f : OpenCloseTime / static_cast<float>(buttons.size());
}

engine::Routine Enum3D::Open() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button* b = buttons[i];
        if (b) b->SetEnabled(true);
        co_await engine::WaitSeconds{StepSeconds()};
        // Tested after the wait, during which the button may have been destroyed.
        if (!b || !b->IsAlive()) continue;
        // Relative to the current position. With the default step and move, the first button
        // shifts by (1.3, 0, 0) and the second by (1.3, -0.7, 0). Close subtracts the same amount,
        // so step and move must not change in between.
        b->transform().SetLocalPosition(b->transform().localPosition() + static_cast<float>(i + 1) * step + move);
        b->transform().SetLocalScale(startSqales[i]);
        if (closeWhenSelected) ListenForChoice(b, true);
    }
    inProcess = false;
}

engine::Routine Enum3D::Close() {
    // Listeners and buttons are switched off before the first wait, so no choice arrives during
    // the slide.
    for (Button* b : buttons) {
        if (!b) continue;
        if (closeWhenSelected) ListenForChoice(b, false);
        b->SetEnabled(false);
    }
    for (size_t i = buttons.size(); i-- > 0;) {
        co_await engine::WaitSeconds{StepSeconds()};
        Button* b = buttons[i];
        if (!b || !b->IsAlive()) continue;
        b->transform().SetLocalPosition(b->transform().localPosition() - (static_cast<float>(i + 1) * step + move));
        b->transform().SetLocalScale(engine::Vec3(0.0f));
    }
    inProcess = false;
}

void Enum3D::CloseWhenSelected(Button* button) {
    // The base handles the choice first, since SetText reads curentButton.
    MenuEnum::CloseWhenSelected(button);
    SetText();
}

void Enum3D::SetText() {
    auto* chosen = dynamic_cast<Button3D*>(curentButton);
    auto* fold = dynamic_cast<Button3D*>(enumButtonRef);
    if (!chosen || !chosen->IsAlive() || !fold || !fold->text || !chosen->text) return;
    fold->text->text = chosen->text->text;
}

} // namespace Rackline::CustomMenu
