/*
 * Turns a knob's position along one local axis into a value through the line Value = a * ValueMove
 * + b. A press on the button arrives through OnMessage and starts the drag in OnDown; Update then
 * calls Move while the pointer moves, and the release ends the drag and stores the knob if
 * sendOnStart is set. Move keeps the knob between minMove and maxMove and tells the listeners.
 */
#include "foundation/uikit/Slider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/uikit/Button.h"
#include "foundation/uikit/MenuHost.h"

namespace Rackline::CustomMenu {

// Finds the line through (minMove, minValue) and (maxMove, maxValue). Travel from 0 to 2 with
// values from 10 to 20 gives a = 5 and b = 10, so a knob at 1 reads 15. Equal travel limits would
// divide by zero, so both factors become 0.
void Slider::CalculateAB() {
    if (minMove == maxMove) {
        a = b = 0.0f;
        return;
    }
    a = (maxValue - minValue) / (maxMove - minMove);
    b = (maxMove * minValue - minMove * maxValue) / (maxMove - minMove);
}

// moveTo is a world direction and goes stale when the object turns, which is why OnDown takes it
// anew at each press. localMoveOrient is the same axis for reading and setting local positions.
void Slider::CheckOrient() {
    switch (orient) {
    case Orient::right:
        moveTo = transform().right();
        localMoveOrient = {1, 0, 0};
        break;
    case Orient::up:
        moveTo = transform().up();
        localMoveOrient = {0, 1, 0};
        break;
    case Orient::forward:
        moveTo = transform().forward();
        localMoveOrient = {0, 0, 1};
        break;
    }
}

void Slider::Awake() {
    // Keyed by the object's place in the menu like the buttons: the menu is re-laid out for each
    // screen shape, so a key from the world position would lose the stored knob.
    KestleId = Button::StableId(transform());
    if (slideObject) startPosition = slideObject->localPosition();
    if (moveClip) {
        moveSound = gameObject().AddComponent<engine::AudioSource>();
        moveSound->clip = moveClip;
    }
    if (button) {
        button->SendTime = 0.1f;
        button->isFlipFlop = false;
        button->Messengers = {Button::MessengerObjects(this, "OnDown", ButtonOption::Down, false)};
    }
    if (moveSound) {
        moveSound->playOnAwake = false;
        moveSound->Stop();
        moveSound->loop = false;
    }
    CalculateAB();
    Value = a * ValueMove + b;
    MenuHost* host = MenuHost::Current();
    if (!host || host->IsFirstTimeStarted()) return;
    CheckOrient();
    if (sendOnStart && slideObject) {
        const engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
        slideObject->SetLocalPosition({prefs.GetFloat(KestleId + "_X", 0.0f), prefs.GetFloat(KestleId + "_Y", 0.0f),
                                       prefs.GetFloat(KestleId + "_Z", 0.0f)});
    }
    Move();
}

bool Slider::OnMessage(std::string_view message) {
    if (message != "OnDown") return false;
    OnDown(button);
    return true;
}

void Slider::OnDown(Button* btn) {
    if (CheckSlider.HasListeners()) CheckSlider.Fire(this);
    CheckOrient();
    canMove = true;
    if (!btn || !slideObject) return;
    btn->SendTime = 0.0f;
    // The knob jumps towards the touched point along the axis.
    const engine::Vec3 knob = slideObject->position();
    const float d = glm::dot(btn->hit.point - knob, moveTo);
    slideObject->SetPosition(knob + moveTo * glm::length(btn->hit.point - knob) * (d < 0.0f ? -1.0f : 1.0f));
}

void Slider::Move() {
    if (!slideObject) return;
    if (menu)
        slideObject->SetPosition(slideObject->position() + menu->GetMouseLocalSpeed(slideObject->position(), moveTo));
    // Worked out again on each move, so that limits changed at run time apply at once.
    CalculateAB();
    ValueMove = glm::dot(slideObject->localPosition(), localMoveOrient);
    Value = a * ValueMove + b;
    // A knob past either end is put back on the limit, which also zeroes its other two local
    // coordinates.
    if (ValueMove < minMove) {
        slideObject->SetLocalPosition(localMoveOrient * minMove);
        ValueMove = minMove;
        Value = minValue;
    } else if (ValueMove > maxMove) {
        slideObject->SetLocalPosition(localMoveOrient * maxMove);
        ValueMove = maxMove;
        Value = maxValue;
    }
    // Holding the knob against a limit leaves the value unchanged and starts no new sound. The
    // volume is the value's share of its range: 15 between 10 and 20 plays at 0.5.
    if (moveSound && Value != curentValue) {
        curentValue = Value;
        if (keepWithAudio) moveSound->volume = maxValue == minValue ? 0.0f : (Value - minValue) / (maxValue - minValue);
        if (!moveSound->isPlaying()) moveSound->Play();
    }
    if (MoveSlider.HasListeners()) MoveSlider.Fire(this);
}

void Slider::Update() {
    if (!menu) return;
    if (canMove && menu->MouseIsMove()) Move();
    if (menu->GetButtonUp()) {
        canMove = false;
        if (sendOnStart && slideObject) {
            engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
            const engine::Vec3 p = slideObject->localPosition();
            prefs.SetFloat(KestleId, ValueMove);
            prefs.SetFloat(KestleId + "_X", p.x);
            prefs.SetFloat(KestleId + "_Y", p.y);
            prefs.SetFloat(KestleId + "_Z", p.z);
        }
    }
}

// Moves only the knob; Value and ValueMove keep their numbers until the next Move.
void Slider::Resset() {
    if (slideObject) slideObject->SetLocalPosition(startPosition);
}

} // namespace Rackline::CustomMenu
