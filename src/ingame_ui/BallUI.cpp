/*
 * Switches one ball icon between a flat image and a 3D renderer. Both Show methods record the
 * ball's ID, pick the form through OptIn3D and turn the root on through EnableBall. The object
 * pointers are optional, and a null one is skipped.
 */
#include "ingame_ui/BallUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "table/BallController.h"

namespace Korvane::UI::InGame {

void BallUI::ShowBall2D(const BallController& ballController, engine::Color color) {
    ID = ballController.ID();
    if (ball) ball->color = color;
    OptIn3D(false);
    EnableBall(true);
    if (stripe) stripe->SetActive(ballController.ballType == BallType::Stripe);
}

void BallUI::ShowBall3D(const BallController& ballController, std::shared_ptr<engine::Material> material) {
    ID = ballController.ID();
    if (ballRenderer) ballRenderer->sharedMaterial = std::move(material);
    OptIn3D(true);
    EnableBall(true);
}

void BallUI::OptIn3D(bool value) {
    if (ball) ball->gameObject().SetActive(!value);
    if (ballRenderer) ballRenderer->gameObject().SetActive(value);
}

void BallUI::EnableBall(bool value) {
    if (ballRoot) ballRoot->SetActive(value);
    // Only showing changes the flag here; HideBall is what clears it.
    if (value) IsVisible = true;
}

void BallUI::HideBall() {
    // The flat ball is made transparent, not inactive, so showing it again needs a new colour,
    // which ShowBall2D sets. The root stays active and ID keeps its last value.
    if (ball) ball->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    if (stripe) stripe->SetActive(false);
    if (ballRenderer) ballRenderer->gameObject().SetActive(false);
    IsVisible = false;
}

} // namespace Korvane::UI::InGame
