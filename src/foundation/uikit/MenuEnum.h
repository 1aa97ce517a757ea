#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/uikit/Menu.h"

#include <vector>

namespace Rackline::CustomMenu {

// A fold-out list of option buttons, opened and closed by its fold button.
class MenuEnum : public engine::Behaviour, public MenuEnumLink {
public:
    Menu* menu = nullptr;
    Button* enumButtonRef = nullptr;
    std::vector<Button*> buttons;
    Button* curentButton = nullptr;
    float OpenCloseTime = 0.3f;
    bool isOpenedFlag = false;
    bool closeWhenSelected = true;
    bool isFlipFlop = false;
    bool inProcess = false;

    Button* enumButton() const override { return enumButtonRef; }
    bool isOpened() const override { return isOpenedFlag; }
    const std::vector<Button*>& optionButtons() const override { return buttons; }

    virtual void CloseWhenSelected(Button* button);
    virtual engine::Routine Open();
    virtual engine::Routine Close();
    void OnDown(Button* button);
    void OpenCloseList(bool isOpen);

    void Awake() override;
    void Start() override;

protected:
    engine::Routine StartRoutineBody();
    // The down event of an option runs CloseWhenSelected while the list is open.
    void ListenForChoice(Button* option, bool listen);
    static void Show(Button* b, bool state);
};

} // namespace Rackline::CustomMenu
