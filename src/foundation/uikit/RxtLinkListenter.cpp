/*
 * Turns a click into a canvas position, asks the text on the same object which link lies there,
 * and opens that link's id if UrlOpener allows it.
 */
#include "foundation/uikit/RxtLinkListenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UrlOpener.h"

namespace Korvane::UI {

void RxtLinkListenter::Awake() {
    engine::ui::RectTransform::Of(gameObject());
}

void RxtLinkListenter::OnPointerClick(const engine::ui::PointerEventData& e) {
    auto* text = GetComponent<engine::ui::Text>();
    engine::Vec2 p;
    if (!text || !e.CanvasPosition(p)) return;
    const int index = text->FindLinkAt(p);
    engine::Log::Info("[RxtLinkListenter] index " + std::to_string(index));
    // -1 stands for no link under the point and must not reach LinkId.
    if (index == -1) return;
    const std::string& id = text->LinkId(index);
    if (UrlOpener::IsAllowed(id)) UrlOpener::Open(id);
}

} // namespace Korvane::UI
