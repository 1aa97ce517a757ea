/*
 * Turns the pointer state supplied by a subclass into calls on widgets. Update handles press,
 * release and hold in that order; each casts a fresh ray, keeps the result in curentCollider and
 * curentHit, offers it to the circular sliders and then walks the buttons until one takes it. A
 * release also schedules a reset of the walked buttons. The movement values are refreshed after
 * the hold is dispatched, so widgets called from there still see the previous values.
 */
#include "foundation/uikit/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "foundation/uikit/Button.h"
#include "foundation/uikit/CircularSlider.h"
#include "foundation/uikit/MenuHost.h"

#include <algorithm>
#include <cfloat>

namespace Rackline::CustomMenu {

Button* Menu::button(std::string_view name) const {
    for (Button* b : buttons)
        if (engine::IsAlive(b) && b->gameObject().IsAlive() && b->ButtonName == name) return b;
    engine::Log::Warning("there is no button named " + std::string(name));
    return nullptr;
}

engine::Vec3 Menu::GetMouseLocalSpeed(const engine::Vec3& position, const engine::Vec3& direction) const {
    if (!engine::IsAlive(guiCamera)) return engine::Vec3(0.0f);
    engine::Vec3 speed = mouseSpeed;
    // Under perspective the movement is scaled by distance over near plane: at distance 10 with a
    // near plane of 0.5, a movement of 0.01 counts as 0.2.
    if (!guiCamera->orthographic)
        speed = mouseSpeed * glm::length(guiCamera->transform().position() - position) / guiCamera->nearClipPlane;
    // The absolute cosine between movement and direction. Projecting shortens the movement by this
    // factor and dividing restores its full length along the axis: length 2 at 60 degrees projects
    // to 1, and 1 / 0.5 is 2 again. The 0.01 floor avoids dividing by zero when the two are
    // perpendicular.
    const float c =
        std::abs(glm::dot(engine::VectorMath::Normalized(speed), engine::VectorMath::Normalized(direction)));
    return engine::VectorMath::Project(speed, direction) / std::clamp(c, 0.01f, FLT_MAX);
}

bool Menu::IsNoHit(const engine::Collider* c) const {
    // A hit on the wall counts as empty space, so it is not offered to the buttons.
    return c == nullptr || c == wall;
}

engine::Collider* Menu::FindCollider() {
    if (!engine::IsAlive(guiCamera)) return nullptr;
    const engine::Ray ray = guiCamera->ScreenPointToRay(GetScreenPoint());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, guiCamera->farClipPlane, guiCamera->cullingMask))
        return nullptr;
    // Written on a hit only. After a miss it keeps its old value, so the returned collider must be
    // checked before the hit is used.
    curentHit = hit;
    return hit.collider;
}

bool Menu::CheckCollider(const Button* b) const {
    if (IsNoHit(curentCollider) || !engine::IsAlive(b)) return false;
    // Matching by ancestry lets a collider on a nested object count for its button.
    return curentCollider->transform().IsChildOf(b->transform());
}

// Pads first, then buttons, slider buttons, fold buttons and the options of open lists; stops at
// the first widget `f` takes.
template <class F> bool Menu::WalkButtons(F f) const {
    for (Button* b : buttons)
        if (engine::IsAlive(b) && f(*b)) return true;
    for (MenuSliderLink* s : sliders)
        if (Button* b = s ? s->sliderButton() : nullptr; engine::IsAlive(b) && f(*b)) return true;
    for (MenuEnumLink* e : enums) {
        if (!e) continue;
        if (Button* b = e->enumButton(); engine::IsAlive(b) && f(*b)) return true;
        if (!e->isOpened()) continue;
        for (Button* b : e->optionButtons())
            if (engine::IsAlive(b) && f(*b)) return true;
    }
    return false;
}

template <class F> void Menu::ForEachResetButton(F f) const {
    // The visitor returns false so that the walk never stops early; the options of closed lists
    // are still left out.
    WalkButtons([&](Button& b) {
        f(b);
        return false;
    });
}

void Menu::CheckButtonDown() {
    curentCollider = FindCollider();
    if (IsNoHit(curentCollider)) return;
    for (CircularSlider* pad : circularSliders)
        if (engine::IsAlive(pad) && pad->OnButtonDown(curentHit)) return;
    WalkButtons([&](Button& b) {
        // The enabled test applies to the down handler alone; having a click handler is enough for
        // a button to take the press.
        if (!(((b.enabled() && b.HasButtonDown()) || b.HasButtonClick()) && CheckCollider(&b))) return false;
        b.hit = curentHit;
        if (b.HasButtonDown()) b.OnButtonDown();
        if (b.HasButtonClick()) b.OnButtonClick();
        return true;
    });
}

void Menu::CheckButtonUp() {
    curentCollider = FindCollider();
    // Started before the early returns, so a release over empty space or a pad resets the buttons
    // too. Resset waits for the end of the frame, which lets the up and click callbacks below run
    // first.
    StartRoutine(Resset());
    if (IsNoHit(curentCollider)) {
        // A release anywhere ends a pad drag, or the cue stays locked until the next release.
        for (CircularSlider* pad : circularSliders)
            if (engine::IsAlive(pad) && pad->OnButtonUp()) break;
        return;
    }
    for (CircularSlider* pad : circularSliders)
        if (engine::IsAlive(pad) && pad->OnButtonUp()) return;
    WalkButtons([&](Button& b) {
        if (!(((b.enabled() && b.HasButtonUp()) || b.HasButtonClick()) && CheckCollider(&b))) return false;
        b.hit = curentHit;
        if (b.HasButtonUp()) b.OnButtonUp();
        if (b.HasButtonClick()) b.OnButtonClick();
        return true;
    });
}

void Menu::CheckButton() {
    curentCollider = FindCollider();
    if (IsNoHit(curentCollider)) return;
    for (CircularSlider* pad : circularSliders)
        if (engine::IsAlive(pad) && pad->OnButton(curentHit)) return;
    // Buttons that are not flip-flops are switched off until the walk reaches the enabled one
    // under the pointer, which is switched on and ends it. With A, B and C and the pointer on B, A
    // goes off, B goes on and C is not visited.
    WalkButtons([&](Button& b) {
        if (b.enabled() && CheckCollider(&b)) {
            b.hit = curentHit;
            if (b.HasButtonPressed()) b.OnButtonPressed();
            if (!b.isFlipFlop) b.state = true;
            return true;
        }
        if (!b.isFlipFlop) b.state = false;
        return false;
    });
}

engine::Routine Menu::Resset() {
    co_await engine::EndOfFrame{};
    ForEachResetButton([](Button& b) { b.Resset(); });
}

void Menu::Update() {
    if (MenuHost* host = MenuHost::Current(); host && host->isPaused()) return;
    if (GetButtonDown()) {
        CheckButtonDown();
        // Seeding the old positions with the press point gives the hold branch zero movement on
        // this frame, instead of a jump from where the last touch ended.
        mouseScreenOldPosition = GetScreenPoint();
        mouseOldPosition = GetPosition();
    }
    if (GetButtonUp()) {
        CheckButtonUp();
        mouseIsMove = false;
    }
    if (GetButton()) {
        CheckButton();
        const engine::Vec3 p = GetPosition();
        mousePosition = p;
        mouseSpeed = p - mouseOldPosition;
        mouseOldPosition = p;
        const engine::Vec3 s = GetScreenPoint();
        mouseScreenSpeed = s - mouseScreenOldPosition;
        mouseScreenOldPosition = s;
        const engine::Vec3 d = mouseSpeed;
        // Compares squared length, which spares a square root; the limit equals a movement of
        // about 0.00001 world units.
        mouseIsMove = glm::dot(d, d) >= 9.9999994e-11f;
    } else {
        mouseIsMove = false;
    }
}

void Menu::LateUpdate() {
    // Has no pause check, unlike Update, and uses unscaled time, so the press length keeps growing
    // while the game is paused or slowed.
    if (GetButton())
        TimePressing += engine::Time::Get().unscaledDeltaTime;
    else
        TimePressing = 0.0f;
}

} // namespace Rackline::CustomMenu
