#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/UiMath.h"

namespace engine::ui {

class RectTransform;
class UiDrawContext;

// Anything the canvas draws: colour, raycast target, and a tint that selectables drive.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour; buttons and toggles animate it for their transitions.
    Color tint = Color::White();

    RectTransform& rectTransform() const { return *m_rect; }
    // The colour to draw with: colour × tint × the canvas groups' alpha.
    Color DrawColor() const;

    virtual void Draw(UiDrawContext& ctx) = 0;
    // The size the content would like, for layout groups and fitters; the current size by default.
    virtual Vec2 PreferredSize(float widthLimit);

    void Awake() override;
    void OnDestroy() override;

private:
    RectTransform* m_rect = nullptr;
};

} // namespace engine::ui
