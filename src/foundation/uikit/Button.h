/*
 * Declares the base for buttons that differ in how they show their state. Handlers and owners
 * write the public state, Update compares it with oldState, and the subclass draws the result in
 * SetState. Listeners can be attached in two ways, through the events or through the messenger
 * list, and the HasButton queries cover both.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace Rackline::CustomMenu {

class Menu;

enum class ButtonOption { Click = 0, Down = 1, Up = 2, Pressed = 3 };

// A touch button of the world-space menu. The menu decides what is under the pointer and calls the
// handlers; the button adds its delay, sounds and toggling, and raises its events.
class Button : public engine::Behaviour {
public:
    // A message sent by name to the game object that owns MessageObject. An entry with no target
    // or an empty message is skipped when sending.
    struct MessengerObjects {
        MessengerObjects() = default;
        MessengerObjects(engine::Component* messageObject, std::string message, ButtonOption option, bool sendOnStart)
            : MessageObject(messageObject), Message(std::move(message)), Option(option), SendOnStart(sendOnStart) {}
        engine::Ref<engine::Component> MessageObject;
        std::string Message;
        ButtonOption Option = ButtonOption::Click;
        // Read for toggles only, when the button starts.
        bool SendOnStart = false;
    };
    using OnButton = engine::Event<Button*>;

    engine::RaycastHit hit;
    Menu* menu = nullptr;
    std::string ButtonName = "New button";
    // Replaced in Awake by the object's path, so a value set earlier is lost.
    std::string KestleId = "New id";
    std::vector<MessengerObjects> Messengers;
    // Fires the four events at the end of the starting frame; messengers are not involved, as they
    // have their own flag.
    bool SendOnStart = false;
    // Set by the first click call and cleared by Resset.
    bool isDown = false;
    OnButton ButtonClick;
    OnButton ButtonDown;
    OnButton ButtonUp;
    OnButton ButtonPressed;
    bool state = false;
    // The state last handled by Convert; a difference from state is what triggers a redraw.
    bool oldState = false;
    bool isFlipFlop = false;
    // Seconds between a handler call and its notification, raised to at least 0.1 in Awake.
    float SendTime = 0.3f;
    std::shared_ptr<engine::AudioClip> down, up, pressed;
    // The capitalised sources are created in Awake from the lower-case clips and stay null where
    // no clip is set.
    engine::AudioSource* Down = nullptr;
    engine::AudioSource* Up = nullptr;
    engine::AudioSource* Pressed = nullptr;
    engine::AudioSource* sound = nullptr;

    // These queries look only at a messenger's Option, so an entry without a target still counts.
    bool HasButtonDown() const { return ButtonDown.HasListeners() || HasMessenger(ButtonOption::Down); }
    bool HasButtonUp() const { return ButtonUp.HasListeners() || HasMessenger(ButtonOption::Up); }
    bool HasButtonClick() const { return ButtonClick.HasListeners() || HasMessenger(ButtonOption::Click); }
    bool HasButtonPressed() const { return ButtonPressed.HasListeners() || HasMessenger(ButtonOption::Pressed); }

    void OnButtonDown();
    void OnButtonUp();
    void OnButtonClick();
    void OnButtonPressed();
    void Resset();
    void SendMessagesAll(ButtonOption option);
    void SendMessagesAll();

    // The preference key of a toggle: the object's path of names from its root.
    static std::string StableId(const engine::Transform& t);

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // Called from the base Awake, before a subclass's own Awake code has gone on, and again on
    // changes. An implementation must cope with parts that are not set and with a repeated value.
    virtual void SetState(bool s) = 0;

private:
    bool HasMessenger(ButtonOption option) const;
    // The name identifies the pending call, so each operation needs its own.
    void Schedule(const char* name, void (Button::*op)());
    void SendOnButtonDown();
    void SendOnButtonUp();
    void SendOnButtonClick();
    void SendOnButtonPresset();
    void Convert();
    void Toggle() {
        // Changes the value only; drawing and saving follow in the next Update.
        if (isFlipFlop) state = !state;
    }
    static void PlayIfIdle(engine::AudioSource* s);
    engine::Routine SendStartEvents();
};

} // namespace Rackline::CustomMenu
