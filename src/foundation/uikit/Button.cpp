/*
 * Turns the menu's handler calls into sounds, state flips and delayed notifications. The down, up
 * and click handlers play and flip at once, then schedule a Send method that messages the targets
 * and fires the event. Update sees that state differs from oldState and lets Convert redraw the
 * button and save a toggle.
 */
#include "foundation/uikit/Button.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/uikit/MenuHost.h"

#include <algorithm>
#include <cfloat>

namespace Rackline::CustomMenu {

// For an object Sound under Page under Menu the result is "Kestle(Menu/Page/Sound)". Renaming or
// moving an object on that path changes the key, and equal paths share one.
std::string Button::StableId(const engine::Transform& t) {
    std::string path = t.gameObject().name();
    for (const engine::Transform* p = t.parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return "Kestle(" + path + ")";
}

bool Button::HasMessenger(ButtonOption option) const {
    return std::any_of(Messengers.begin(), Messengers.end(), [&](const auto& m) { return m.Option == option; });
}

void Button::Awake() {
    // The key follows the object's place in the menu, not its position: the menu is re-laid out for
    // every screen shape, and a toggle must find its saved state again.
    KestleId = StableId(transform());
    // Without a clip no source is added and the pointer stays null, which the loop below and
    // PlayIfIdle both allow for.
    auto addSource = [&](const std::shared_ptr<engine::AudioClip>& clip) -> engine::AudioSource* {
        if (!clip) return nullptr;
        auto* s = gameObject().AddComponent<engine::AudioSource>();
        s->clip = clip;
        return s;
    };
    Down = addSource(down);
    Up = addSource(up);
    Pressed = addSource(pressed);

    MenuHost* host = MenuHost::Current();
    // A saved value is read only when a host exists and this is not the first start; a missing key
    // counts as off. Otherwise a toggle keeps the state it was given, and a plain button starts
    // off.
    if (host && !host->IsFirstTimeStarted()) {
        state = isFlipFlop && engine::PreferenceStore::Current().GetInt(KestleId, 0) == 1;
    } else if (!isFlipFlop) {
        state = false;
    }
    // Draws the starting state without touching oldState, so a toggle that starts on while
    // oldState is false is also saved by the first Update.
    SetState(state);
    SendTime = std::clamp(SendTime, 0.1f, FLT_MAX);
    for (engine::AudioSource* s : {Down, Up, Pressed}) {
        if (!s) continue;
        s->playOnAwake = false;
        s->Stop();
        s->loop = false;
    }
}

void Button::Start() {
    if (isFlipFlop) SendMessagesAll();
    if (SendOnStart) StartRoutine(SendStartEvents());
}

engine::Routine Button::SendStartEvents() {
    // Waiting for the end of the frame lets listeners added earlier in it receive these events.
    co_await engine::EndOfFrame{};
    for (OnButton* e : {&ButtonDown, &ButtonUp, &ButtonClick, &ButtonPressed})
        if (e->HasListeners()) e->Fire(this);
}

void Button::Update() {
    if (state != oldState) Convert();
}

void Button::Convert() {
    // Recorded first, so one change is handled once. Two flips between updates cancel out and are
    // neither drawn nor saved.
    oldState = state;
    SetState(state);
    if (!isFlipFlop) return;
    engine::PreferenceStore::Current().SetInt(KestleId, state ? 1 : 0);
}

void Button::PlayIfIdle(engine::AudioSource* s) {
    if (engine::IsAlive(s) && !s->isPlaying()) s->Play();
}

void Button::Schedule(const char* name, void (Button::*op)()) {
    // One send per name can be pending. With a delay of 0.3, presses at 0.0 and 0.2 give a single
    // send at 0.3, though a toggle has flipped twice.
    if (IsInvoking(name)) return;
    Invoke(
        name, [this, op] { (this->*op)(); }, SendTime);
}

void Button::OnButtonDown() {
    PlayIfIdle(Down);
    Toggle();
    Schedule("SendOnButtonDown", &Button::SendOnButtonDown);
}

void Button::OnButtonUp() {
    PlayIfIdle(Up);
    Toggle();
    Schedule("SendOnButtonUp", &Button::SendOnButtonUp);
}

void Button::OnButtonClick() {
    // The first call only arms the button; later calls act until Resset clears isDown.
    if (!isDown) {
        isDown = true;
        return;
    }
    PlayIfIdle(Up);
    Toggle();
    Schedule("SendOnButtonClick", &Button::SendOnButtonClick);
}

void Button::OnButtonPressed() {
    // Sound and flip wait for the delayed step here, so a handler called repeatedly toggles once
    // per delay, not once per call.
    Schedule("SendOnButtonPresset", &Button::SendOnButtonPresset);
}

void Button::SendOnButtonDown() {
    SendMessagesAll(ButtonOption::Down);
    ButtonDown.Fire(this);
}

void Button::SendOnButtonUp() {
    SendMessagesAll(ButtonOption::Up);
    ButtonUp.Fire(this);
}

void Button::SendOnButtonClick() {
    SendMessagesAll(ButtonOption::Click);
    ButtonClick.Fire(this);
}

void Button::SendOnButtonPresset() {
    PlayIfIdle(Pressed);
    Toggle();
    SendMessagesAll(ButtonOption::Pressed);
    ButtonPressed.Fire(this);
}

void Button::Resset() {
    isDown = false;
    // A toggle keeps its state; a plain button goes back to off and is redrawn by the next Update.
    if (!isFlipFlop) state = false;
}

void Button::SendMessagesAll(ButtonOption option) {
    for (const auto& m : Messengers) {
        engine::Component* target = m.MessageObject.Get();
        if (target && !m.Message.empty() && m.Option == option) target->gameObject().SendMessage(m.Message);
    }
}

// Selects by the messenger's own SendOnStart flag and ignores its Option.
void Button::SendMessagesAll() {
    for (const auto& m : Messengers) {
        engine::Component* target = m.MessageObject.Get();
        if (target && !m.Message.empty() && m.SendOnStart) target->gameObject().SendMessage(m.Message);
    }
}

} // namespace Rackline::CustomMenu
