/*
 * Builds UI objects in layers: MakeRect creates and places an object, MakeImage adds a picture to
 * one, and MakePanel nests two such pictures. MakeLabel also starts from MakeRect but then
 * stretches over its parent. Nothing is stored here; callers get a pointer to the component they
 * need.
 */
#include "services/ServiceUi.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

ui::Canvas* ServiceUi::MakeCanvas(const std::string& name, int sortOrder) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->referenceResolution = Vec2(1280.0f, 720.0f);
    canvas->sortOrder = sortOrder;
    return canvas;
}

ui::RectTransform* ServiceUi::MakeRect(const std::string& name, Component& parent, Vec2 anchor, Vec2 position,
                                       Vec2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto& rt = ui::RectTransform::Of(*go);
    // With both anchors on one point, sizeDelta is the size itself and position the offset from
    // that point. Anchor (0.5, 1) with y = -10 hangs the rectangle 10 units below the parent's top
    // edge.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return &rt;
}

ui::Image* ServiceUi::MakeImage(const std::string& name, Component& parent, Vec2 anchor, Vec2 position, Vec2 size,
                                Color color, const char* sprite) {
    auto* image = MakeRect(name, parent, anchor, position, size)->gameObject().AddComponent<ui::Image>();
    image->color = color;
    // The null test must come first, as a std::string cannot be built from a null pointer.
    if (sprite && image->SetSprite(sprite) && std::string(sprite) == "UI/Rounded")
        image->type = ui::Image::Type::Sliced;
    return image;
}

ui::Image* ServiceUi::MakePanel(const std::string& name, Component& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* border = MakeImage(name, parent, anchor, position, size, BORDER, "UI/Rounded");
    // Two units less, centred, leaves a 1-unit rim: 720x96 holds a panel of 718x94. The given name
    // goes to the border, the outer object.
    auto* panel = MakeImage("Panel", *border, Vec2(0.5f), Vec2(0.0f), size - Vec2(2.0f), PANEL, "UI/Rounded");
    return panel;
}

ui::Text* ServiceUi::MakeLabel(const std::string& name, Component& parent, const std::string& text, float size,
                               bool bold, Color color) {
    auto* rt = MakeRect(name, parent, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    rt->Stretch();
    auto* label = rt->gameObject().AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Regular;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->color = color;
    label->bestFit = true;
    label->maxSize = size;
    // Keeps the minimum from exceeding the maximum: size 28 may shrink to 14, size 12 stays at 12.
    label->minSize = std::min(size, 14.0f);
    label->raycastTarget = false;
    return label;
}
