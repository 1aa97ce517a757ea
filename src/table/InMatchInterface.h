#pragma once

// What the table reads of the in-match interface; absent outside a match scene.
class InMatchInterface {
public:
    virtual ~InMatchInterface() = default;
    virtual bool uiInScreen() const = 0;
    virtual bool NeedToPause() const = 0;

    static InMatchInterface* Instance();
    static void SetInstance(InMatchInterface* instance);
};
