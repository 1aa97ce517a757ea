#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/BallTemplates.h"
#include "scenes/TableBuilder.h"
#include "support/Harness.h"

#include <glm/glm.hpp>

#include <cmath>

namespace tabletest {

using engine::Vec3;

// A built table with its ball templates, stepped one physics step per frame.
class TableFixture {
public:
    static constexpr double STEP = 0.02;

    TableFixture() : config(scenes::TableConfig::Shipped()) {
        harness.engine().Service<engine::PhysicsWorld>();
        table = scenes::TableBuilder::Build(nullptr, config);
        scenes::BallTemplates::Register(config);
    }

    engine::Rigidbody* Ball(int id, const Vec3& position) {
        auto* go = engine::Templates::Get().Instantiate("Ball (" + std::to_string(id) + ")", position,
                                                        engine::Quat(1, 0, 0, 0), table.ballsParent);
        return go->GetComponent<engine::Rigidbody>();
    }
    void Step(int steps = 1) { harness.StepFrames(steps, STEP); }

    // Where a ball's centre is: over the bed, or inside a pocket's throat. In flight a fast ball may press
    // into a cushion for a substep (inFlight); at rest it stands clear of the noses.
    enum class Place { Bed, Pocket, Outside };
    Place Where(const Vec3& p, int* pocketId = nullptr, bool inFlight = false) const {
        const float r = config.ballRadius;
        const float hx = config.bedLength * 0.5f, hz = config.bedWidth * 0.5f;
        const float lid = config.lidHeight - r + 0.05f;
        const float slack = inFlight ? 0.2f : 0.05f;
        const float clear = inFlight ? 0.0f : r - slack;
        if (std::fabs(p.x) <= hx - clear && std::fabs(p.z) <= hz - clear && p.y >= r - slack && p.y <= lid)
            return Place::Bed;
        for (const scenes::TablePocket& pocket : table.pockets) {
            const Vec3 d = p - pocket.mouthCenter;
            const Vec3 right = glm::cross(Vec3(0, 1, 0), pocket.direction);
            const float along = glm::dot(d, pocket.direction);
            const float side = std::fabs(glm::dot(d, right));
            if (along >= -pocket.mouthWidth && along <= config.pocketBackDepth &&
                side <= pocket.mouthWidth * 0.5f + 0.1f && p.y >= config.floorHeight() + r - slack && p.y <= lid) {
                if (pocketId) *pocketId = pocket.id;
                return Place::Pocket;
            }
        }
        return Place::Outside;
    }

    static bool Resting(const engine::Rigidbody& b) {
        return b.IsSleeping() || (glm::length(b.velocity()) < 1e-3f && glm::length(b.angularVelocity()) < 1e-2f);
    }

    // The ball controller's brake, which the game runs on every ball: below 1 % of the top speed the
    // drags go to 4, and a ball slower than 0.001 is stopped dead. Plain templates have no controller.
    static void Brake(engine::Rigidbody& b, float drag, float angularDrag) {
        if (b.isKinematic() || b.IsSleeping()) return;
        const float speed = glm::length(b.velocity());
        if (speed < 0.001f) {
            b.SetVelocity(Vec3(0.0f));
            b.SetAngularVelocity(Vec3(0.0f));
            b.Sleep();
            b.SetDrag(drag);
            b.SetAngularDrag(angularDrag);
        } else if (speed < 1.68f) {
            b.SetDrag(4.0f);
            b.SetAngularDrag(4.0f);
        } else {
            b.SetDrag(drag);
            b.SetAngularDrag(angularDrag);
        }
    }
    void StepBraking(const std::vector<engine::Rigidbody*>& balls) {
        Step();
        for (auto* b : balls)
            Brake(*b, config.ballDrag, config.ballAngularDrag);
    }

    testsupport::Harness harness;
    scenes::TableConfig config;
    scenes::TableObjects table;
};

} // namespace tabletest
