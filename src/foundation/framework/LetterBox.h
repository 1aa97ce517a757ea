#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
}

// Limits a camera's view to a target aspect, bars above and below.
class LetterBox : public engine::Behaviour {
public:
    enum class Orientation { Portrait = 0, Landscape = 1 };
    enum class AspectRatio { Aspect3by2 = 0, Aspect16by9 = 1, Aspect16by10 = 2 };

    Orientation m_orientation = Orientation::Landscape;
    AspectRatio m_aspectRation = AspectRatio::Aspect16by9;
    // Width over height of the wanted picture; set from the two fields above unless given.
    float m_aspect = 0.0f;
    engine::Camera* m_targetCamera = nullptr;

    static float AspectOf(Orientation orientation, AspectRatio ratio);

    void Awake() override;
    void Start() override;
};
