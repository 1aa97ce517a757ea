#pragma once

#include "foundation/uikit/MenuEnum.h"

namespace Rackline::CustomMenu {

// Options slide out one by one; the chosen option's caption is copied to the fold button.
class Enum3D final : public MenuEnum {
public:
    engine::Vec3 step{0.0f, -0.7f, 0.0f};
    engine::Vec3 move{1.3f, 0.7f, 0.0f};
    std::vector<engine::Vec3> startSqales;

    void CloseWhenSelected(Button* button) override;
    engine::Routine Open() override;
    engine::Routine Close() override;
    void SetText();

    void Awake() override;
    void Start() override;

private:
    engine::Routine CaptionAfterStart();
    float StepSeconds() const;
};

} // namespace Rackline::CustomMenu
