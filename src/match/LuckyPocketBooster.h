#pragma once

// A booster button as the lucky pocket sees it: whether it can be drawn, the free unit a lucky pot
// grants, and its use when the grant applies at once.
class LuckyPocketBooster {
public:
    virtual ~LuckyPocketBooster() = default;
    virtual bool Locked() const = 0;
    // One unit for free, saved, and the button's count shown again.
    virtual void GrantOne() = 0;
    virtual bool CanUse() const = 0;
    // The ghost-ball button applies itself with its lock, any other plainly.
    virtual void UseFromCombo() = 0;
};
