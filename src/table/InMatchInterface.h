#pragma once

#include "data/Currency.h"

#include <functional>
#include <string>

// What the table reads of the in-match interface; absent outside a match scene.
class InMatchInterface {
public:
    struct ButtonData {
        std::string text;
        std::function<void()> callback;
    };
    struct CurrencyButtonData {
        std::string text;
        std::function<void()> callback;
        ::Currency currency = ::Currency::Gold;
        int value = 0;
    };

    virtual ~InMatchInterface() = default;
    virtual bool uiInScreen() const = 0;
    virtual bool NeedToPause() const = 0;
    // Shows whose turn it is.
    virtual void OnChageQueue(bool myTurn) { (void)myTurn; }
    // The buy popup: a price button and a close button, each running its callback when pressed.
    virtual void Buy(const std::string& title, const std::string& description, const CurrencyButtonData& buyButton,
                     const ButtonData& close) {
        (void)title, (void)description, (void)buyButton, (void)close;
    }
    // The popup view's screen change; (false, true, true) hides it and clears its history.
    virtual void ChangeScreen(bool state, bool cleanHistory, bool doAnimation) {
        (void)state, (void)cleanHistory, (void)doAnimation;
    }
    // The player's bar shows its shot count again.
    virtual void RefreshTurn() {}

    static InMatchInterface* Instance();
    static void SetInstance(InMatchInterface* instance);
};
