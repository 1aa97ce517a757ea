#pragma once

#include "ingame_ui/CurrencyUI.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Korvane::UI::Popup {

// A popup button as a screen describes it: caption, what a click does, whether it takes clicks.
class ButtonData {
public:
    ButtonData(std::string text, std::function<void()> callback, bool interactable = true)
        : Text(std::move(text)), Callback(std::move(callback)), Interactable(interactable) {}
    virtual ~ButtonData() = default;

    std::string Text;
    std::function<void()> Callback;
    bool Interactable;
};

// A button with a price; the currency chooses which price button of the view shows it.
class CurrencyButtonData : public ButtonData {
public:
    CurrencyButtonData(std::string text, std::function<void()> callback, CurrencyCore::CurrencyUI::Currency currency,
                       int value, bool interactable = true)
        : ButtonData(std::move(text), std::move(callback), interactable), Currency(currency), Value(value) {}

    CurrencyCore::CurrencyUI::Currency Currency;
    int Value;
};

// A rewarded-ad button: its timer id, lock interval and the reward message it shows.
class ADButtonData : public CurrencyButtonData {
public:
    ADButtonData(std::string id, float intervalSeconds, std::string buttonText, std::string title,
                 std::string description, std::string emojiPack, std::function<void()> callback,
                 CurrencyCore::CurrencyUI::Currency currency, int value, bool interactable = true)
        : CurrencyButtonData(std::move(buttonText), std::move(callback), currency, value, interactable),
          ID(std::move(id)), IntervalSeconds(intervalSeconds), Title(std::move(title)),
          Description(std::move(description)), EmojiPack(std::move(emojiPack)) {}

    std::string ID;
    float IntervalSeconds;
    std::string Title;
    std::string Description;
    std::string EmojiPack;
};

using ButtonDataPtr = std::shared_ptr<ButtonData>;

} // namespace Korvane::UI::Popup
