/*
 * Describes the table's balls as named templates and lays them out for a break. Register stores
 * one builder for each ball, and Rack later instantiates them by the same names, so registration
 * has to come first. Build produces just the physical body and an empty child for the visuals.
 */
#include "scenes/BallTemplates.h"

#include "boot/Consts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "scenes/TableLayers.h"
#include "table/BallController.h"

#include <cmath>
#include <string>

namespace scenes {

namespace {

std::string TemplateName(int id) {
    return "Ball (" + std::to_string(id) + ")";
}

} // namespace

engine::GameObject* BallTemplates::Build(int id, engine::Transform* parent, const TableConfig& c) {
    auto* ball = engine::GameObject::Create(TemplateName(id), parent);
    // The cue ball has a layer of its own, so collisions and queries can tell it from the object
    // balls.
    ball->SetLayer(id == 0 ? TableLayers::MAIN_BALL : TableLayers::BALL);
    ball->transform().SetLocalScale(engine::Vec3(2.0f * c.ballRadius));
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetFriction(c.ballFriction);
    sphere->SetBounciness(c.ballBounciness);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetMass(c.ballMass);
    body->SetDrag(c.ballDrag);
    body->SetAngularDrag(c.ballAngularDrag);
    // The ball's own limits, the same the controller sets when the table starts.
    body->SetMaxAngularVelocity(BallController::MAX_ANGULAR_VELOCITY);
    body->SetMaxDepenetrationVelocity(Consts::MAX_BALL_VELOCITY);
    // This child carries no mesh yet. It inherits the ball's scale, so a sphere of radius 0.5
    // drawn under it matches the collider.
    auto* render = engine::GameObject::Create("Ball Render", &ball->transform());
    render->SetLayer(ball->layer());
    return ball;
}

void BallTemplates::Register(const TableConfig& config) {
    auto& templates = engine::Templates::Get();
    // The builder captures the id and a copy of the configuration, because it runs later, when the
    // caller's config may be gone.
    for (int id = 0; id < COUNT; ++id)
        templates.Register(TemplateName(id),
                           [id, config](engine::Transform* parent) { return Build(id, parent, config); });
}

void BallTemplates::Rack(const engine::Transform& firstBallPoint, const engine::Transform& mainBallPoint,
                         engine::Transform* parent, float r) {
    auto& templates = engine::Templates::Get();
    const engine::Quat none(1.0f, 0.0f, 0.0f, 0.0f);
    templates.Instantiate(TemplateName(0), mainBallPoint.position(), none, parent);
    // A hair apart, so a rack at rest starts with no contacts.
    const float pitch = 2.0f * r + 0.01f;
    // Numbers run row by row from the apex: 1, then 2 and 3, then 4 to 6, ending with 11 to 15 in
    // the last row.
    int id = 1;
    for (int row = 0; row < 5; ++row)
        for (int j = 0; j <= row; ++j, ++id) {
            // Rows lie pitch times half the root of three apart, so every neighbour is exactly one
            // pitch away. With a radius of 0.5 the pitch is 1.01, and the last row sits about 3.50
            // along x with z running from -2.02 to 2.02.
            const engine::Vec3 offset(static_cast<float>(row) * pitch * std::sqrt(3.0f) * 0.5f, 0.0f,
                                      (static_cast<float>(j) - static_cast<float>(row) * 0.5f) * pitch);
            templates.Instantiate(TemplateName(id), firstBallPoint.position() + offset, none, parent);
        }
}

} // namespace scenes
