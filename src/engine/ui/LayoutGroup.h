#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Places the active children of its object (anchored at the top-left) during the canvas pass.
class LayoutGroup : public Behaviour {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Fired after an arrangement that moved, sized, added or dropped a child.
    Event<> onReposition;

    virtual void Arrange(RectTransform& self) = 0;
    virtual Vec2 Preferred(RectTransform& self) = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The children that take part: active, with a rectangle.
    const std::vector<RectTransform*>& Children(RectTransform& self);
    // Anchors the child at the parent's top-left and puts its rectangle's top-left at (x, -y).
    static void Place(RectTransform& child, float x, float y, Vec2 size);
    Vec2 AlignmentFactor() const;
    void NoteArrangement();

private:
    std::vector<RectTransform*> m_children;
    size_t m_lastHash = 0;
};

} // namespace engine::ui
