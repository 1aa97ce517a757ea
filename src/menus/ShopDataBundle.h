#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ingame_ui/PopupOffer.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace Korvane::UI {

// A store card of one bundle of "bundles": its name, quantities, image and sale badge; obtaining
// it grants the gold, chalk and boosters (when autoAdd is set) and raises onBuy.
class ShopDataBundle final : public engine::Behaviour {
public:
    using Record = PopupOffer::Bundle;
    using ShopEvent = engine::Event<const Record&>;

    bool autoAdd = true;
    std::string packID;
    // Each text's content when the card wakes is its format, "{0}" standing for the value.
    engine::Ref<engine::ui::Text> cost, bundleName, chipsQuantity, chalkQuantity, gloveQuantity, ghostQuantity,
        redoQuantity;
    engine::Ref<engine::ui::Image> packSprite;
    engine::Ref<engine::GameObject> saleRoot;
    engine::Ref<engine::ui::Text> salesText;
    ShopEvent onBuy;

    engine::ui::Button* Button() const { return m_button.Get(); }
    const std::optional<Record>& ShopData() const { return m_shopData; }
    // The image named by the catalogue's bundle images for the record; empty when there is none.
    static std::string Sprite(const Record& record);

    void UpdateShopData();
    void RefreshUI();
    void Purchased(const std::string& id);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Field {
        engine::Ref<engine::ui::Text>* text;
        std::string format;
    };
    void Fill(engine::Ref<engine::ui::Text>& text, const std::string& value) const;

    engine::Ref<engine::ui::Button> m_button;
    std::optional<Record> m_shopData;
    std::vector<Field> m_formats;
};

} // namespace Korvane::UI
