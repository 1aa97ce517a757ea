/*
 * Holds the settings and running state of a draggable slider: its limits, axis, knob, sound and
 * the line from travel to value. Derived sliders extend Awake and Update and call the base
 * versions first, since these set Value and canMove.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "foundation/uikit/Menu.h"

#include <memory>
#include <string>

namespace engine {
class AudioSource;
}

namespace Rackline::CustomMenu {

enum class Orient { right = 0, up = 1, forward = 2 };

// A knob dragged along one axis of the slider's object by the touch menu; its position maps
// linearly to a value and can be stored across runs.
class Slider : public engine::Behaviour, public MenuSliderLink {
public:
    using OnMoveSlider = engine::Event<Slider*>;

    OnMoveSlider MoveSlider;
    OnMoveSlider CheckSlider;
    Menu* menu = nullptr;
    Button* button = nullptr;
    engine::Transform* slideObject = nullptr;
    std::string KestleId = "New id";
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float Value = 0.0f;
    // The value at the last sound check in Move, which compares against it to notice a change.
    float curentValue = 0.0f;
    // Read by Slider3D, which counts the characters after the point: "0.00" shows two decimals.
    std::string format = "0.0";
    // Stores the knob's place on release and lets Awake restore it.
    bool sendOnStart = false;
    std::shared_ptr<engine::AudioClip> moveClip;
    // Awake creates this source when moveClip is set; otherwise an assigned one is used.
    engine::AudioSource* moveSound = nullptr;
    bool keepWithAudio = true;
    // Travel limits along localMoveOrient, in the local space of the knob's parent.
    float minMove = 0.0f;
    float maxMove = 1.0f;
    float ValueMove = 0.0f;
    Orient orient = Orient::right;
    engine::Vec3 localMoveOrient{1.0f, 0.0f, 0.0f};
    bool canMove = false;
    engine::Vec3 moveTo{1.0f, 0.0f, 0.0f};
    float a = 0.0f;
    float b = 0.0f;
    engine::Vec3 startPosition{0.0f};

    Button* sliderButton() const override { return button; }

    void OnDown(Button* btn);
    void Move();
    void CheckOrient();
    void CalculateAB();
    void OnMoveSliderEvent() { MoveSlider.Fire(this); }
    void Resset();

    void Awake() override;
    void Update() override;
    bool OnMessage(std::string_view message) override;
};

} // namespace Rackline::CustomMenu
