#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class Item;
namespace engine::ui {
class Image;
class Slider;
class Toggle;
} // namespace engine::ui

// How strong the equipped chalk is: its picture, its impulse, its spin distance and its aiming line,
// each against the strongest chalk, with a tab per chalk after the base one.
class ChalkPreview final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> previewImage;
    engine::Ref<engine::ui::Slider> impulse, force, previewLine;
    std::vector<engine::Ref<engine::ui::Toggle>> chalkTabs;

    void RefreshUI();
    void UpdateLimits();
    void OnEquip(Item&) { RefreshUI(); }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
};
