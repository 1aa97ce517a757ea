#include "ingame_ui/PopupButtonCurrency.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"

namespace Korvane::UI::Popup {

void PopupButtonCurrency::Setup(ButtonDataPtr data) {
    PopupButton::Setup(data);
    auto* price = dynamic_cast<CurrencyButtonData*>(data.get());
    if (!price || !costText) return;
    // Sprite 2 of the popup's sprite set is the gold chip.
    std::string text = price->Currency == CurrencyCore::CurrencyUI::Currency::Bets ? "<sprite=2> " : "";
    text += price->Value == 0 ? engine::ui::Localization::Current().Get("GENERIC_FREE") : std::to_string(price->Value);
    // One label for both: the caption, when there is one, goes before the price.
    if (costText == buttonText && !price->Text.empty()) text = price->Text + "  " + text;
    costText->SetText(text);
    costText->gameObject().SetActive(true);
}

} // namespace Korvane::UI::Popup
