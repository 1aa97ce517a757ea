#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"

namespace engine::ui {
class Text;
}

// Fades a rich-text label by a curve of alpha over seconds of real time, forwards or backwards.
class RxtAlphaTween : public engine::Behaviour {
public:
    engine::AnimationCurve curve;

    engine::ui::Text* SkrivoVesk() const { return m_label; }
    // Real time the play started; -1 when stopped.
    double BaseTime() const { return m_baseTime; }
    bool IsBackwards() const { return m_backwards; }

    void Play();
    void PlayBackwards();
    // Shows the curve's start alpha at once; the label is left alone afterwards.
    void Stop();

    void Awake() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    engine::ui::Text* m_label = nullptr;
    double m_baseTime = -1.0;
    bool m_backwards = false;
};
