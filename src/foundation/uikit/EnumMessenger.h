#pragma once

#include "foundation/uikit/MenuEnum.h"

#include <string>

namespace engine {
class GameObject;
}

namespace Rackline::CustomMenu {

// Where a chosen quick message goes: the player card's chat bubble, further up the build chain.
class QuickMessageSink {
public:
    virtual ~QuickMessageSink() = default;
    virtual void ShowAndSendMessage(const std::string& text) = 0;
};

// The quick-message list: choosing an entry shows and sends its text, then the list folds.
class EnumMessenger final : public MenuEnum {
public:
    engine::GameObject* MessengerWall = nullptr;
    QuickMessageSink* profileMessenger = nullptr;

    void CloseWhenSelected(Button* button) override;
    engine::Routine Open() override;
    engine::Routine Close() override;

    void Awake() override;
    void Start() override;

private:
    engine::Routine AfterStart();
};

} // namespace Rackline::CustomMenu
