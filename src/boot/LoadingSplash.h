#pragma once

namespace Rackline::CustomMenu {

// The loading splash a scene change drives; the menus' preloader is one.
class LoadingSplash {
public:
    virtual ~LoadingSplash() = default;
    // Loading true while a change runs; false marks the splash done.
    virtual void SetState(bool loading) = 0;
    virtual void UpdateLoader(float progress) = 0;
};

} // namespace Rackline::CustomMenu
