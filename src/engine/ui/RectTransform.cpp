#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // Example: insets of 10 left and 30 right with pivot.x 0.5 give sizeDelta.x -40 and
    // anchoredPosition.x 10 - 40 * 0.5 = -10.
    anchoredPosition = {left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parentSize(0.0f);
    if (RectTransform* p = parentRect()) parentSize = p->size();
    // The anchors already span part of the parent: a width of 300 in a 400 wide parent with
    // anchors 0 to 1 needs -100.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

} // namespace engine::ui
