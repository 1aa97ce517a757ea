/*
 * Supplies what concrete groups share: registration on the rectangle, the list of children,
 * placement and the change notice. Children refills m_children and NoteArrangement hashes that
 * same list, so an arrangement must call Children first and place them before the notice.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace engine::ui {

void LayoutGroup::Awake() {
    RectTransform::Of(gameObject()).layoutGroup = this;
}
void LayoutGroup::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->layoutGroup == this) rt->layoutGroup = nullptr;
}

const std::vector<RectTransform*>& LayoutGroup::Children(RectTransform& self) {
    m_children.clear();
    for (Transform* c : self.transform().children())
        if (c->gameObject().activeInHierarchy())
            if (auto* rt = c->gameObject().GetComponent<RectTransform>()) m_children.push_back(rt);
    return m_children;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) {
    child.anchorMin = child.anchorMax = Vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    // A size of 100 by 40 at (10, 20) with a centred pivot gives (60, -40).
    child.anchoredPosition = Vec2(x + size.x * child.pivot.x, -y - size.y * (1.0f - child.pivot.y));
}

Vec2 LayoutGroup::AlignmentFactor() const {
    const int a = static_cast<int>(childAlignment);
    // Gives 0, 0.5 or 1 per axis; value 5 becomes (1, 0.5).
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

void LayoutGroup::NoteArrangement() {
    // The hash covers count, order, identity, position and size, so a repeated identical pass
    // fires nothing.
    size_t h = m_children.size();
    for (const RectTransform* c : m_children) {
        const float v[4] = {c->anchoredPosition.x, c->anchoredPosition.y, c->sizeDelta.x, c->sizeDelta.y};
        for (float f : v)
            h = h * 1000003u ^ std::hash<float>{}(f);
        h = h * 31u ^ std::hash<const void*>{}(c);
    }
    if (h == m_lastHash) return;
    m_lastHash = h;
    onReposition.Fire();
}

} // namespace engine::ui
