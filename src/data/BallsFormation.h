#pragma once

#include <string>

// The formation object a match card carries: which formation template the table instantiates and
// the level hints the table copies onto it when the balls are built.
struct BallsFormation {
    static constexpr const char* DEFAULT_TEMPLATE = "BallsFormation";

    std::string templateName = DEFAULT_TEMPLATE;
    bool goToNextLevel = true;
    int setTutorialStepIfGretter = -1;
};
