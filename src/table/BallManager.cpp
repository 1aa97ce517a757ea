/*
 * Builds and keeps the list of balls standing under one root object, and picks balls for the
 * aiming code to focus on. A formation string replaces all children and the list with them; Start
 * then notes where each listed ball stands. balls and OriginalPositions are paired by index, so
 * code that adds to one has to add to the other in the same order.
 */
#include "table/BallManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "table/BallController.h"
#include "table/FormationString.h"
#include "table/TutorialSteps.h"

#include <string>

namespace Korvane::Rackline {

void BallManager::Start() {
    OriginalPositions.clear();
    for (BallController* ball : balls)
        OriginalPositions.push_back(ball->transform().position());
    TutorialSteps* tutorial = TutorialSteps::Instance();
    // The tutorial step is only ever raised: with a setting of 5, step 2 becomes 5 and step 7
    // stays.
    if (tutorial && tutorial->Step() < setTutorialStepIfGretter) tutorial->SetStep(setTutorialStepIfGretter);
}

void BallManager::InsertBallsStr(std::string_view formation) {
    engine::Log::Info("[BallManager] InsertBallsStr: " + std::string(formation));
    auto& children = transform().children();
    // Walks backwards by index, so a child leaving the list would not shift those still to be
    // visited.
    for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
        engine::GameObject& child = children[static_cast<size_t>(i)]->gameObject();
        child.SetActive(false);
        engine::Destroy(&child);
    }
    std::vector<BallController*> made;
    auto& templates = engine::Templates::Get();
    for (const FormationEntry& e : FormationString::Parse(formation)) {
        if (!templates.Has(e.templateName)) {
            engine::Log::Warning("[BallManager] Skipped formation entry of unknown template \"" + e.templateName +
                                 "\"");
            continue;
        }
        engine::GameObject* object = templates.Instantiate(e.templateName, &transform());
        if (!object) continue;
        object->transform().SetLocalPosition(e.position);
        object->transform().SetLocalScale(engine::Vec3(e.scale));
        // Only objects with a BallController enter the list. Entries that are not balls get their
        // yaw from the formation instead.
        if (e.IsBall()) {
            if (auto* ball = object->GetComponent<BallController>()) made.push_back(ball);
        } else {
            object->transform().SetLocalRotation(engine::Rotation::Euler(0.0f, e.rotation, 0.0f));
        }
    }
    balls = std::move(made);
}

engine::Vec3 BallManager::GetOriginalPosition(const BallController& ball) const {
    // Both sizes bound the search, so a ball without a recorded position falls through to its
    // present one.
    for (size_t i = 0; i < balls.size() && i < OriginalPositions.size(); ++i)
        if (balls[i] == &ball) return OriginalPositions[i];
    return ball.transform().position();
}

engine::GameObject* BallManager::AddBall(std::string_view ballTemplate, const engine::Vec3& worldPosition) {
    engine::GameObject* object =
        engine::Templates::Get().Instantiate(ballTemplate, worldPosition, engine::Quat(1, 0, 0, 0), &transform());
    if (!object) return nullptr;
    // An object without a BallController is still created and returned, but not listed.
    if (auto* ball = object->GetComponent<BallController>()) {
        balls.push_back(ball);
        OriginalPositions.push_back(worldPosition);
    }
    return object;
}

void BallManager::UpdateBalls() {
    balls.clear();
    gameObject().GetComponentsInChildren(balls);
}

BallController* BallManager::FirstOrRandomToFocus() const {
    if (firstToFocus && !firstToFocus->BallIsOut) return firstToFocus;
    return RandomBall();
}

BallController* BallManager::RandomBall() const {
    // A single ball is returned directly, since the range below starts at 1 and would be empty.
    // With two or more balls, index 0 is therefore never drawn.
    if (balls.size() < 2) return balls.empty() ? nullptr : balls.front();
    return balls[static_cast<size_t>(engine::Random::Shared().Range(1, static_cast<int>(balls.size())))];
}

} // namespace Korvane::Rackline
