#include "foundation/uikit/MenuHost.h"

namespace Rackline::CustomMenu {
namespace {
struct Registration {
    MenuHost* host = nullptr;
    std::weak_ptr<engine::detail::LifeToken> life;
};
// The one controller of the app run, as the game's static controller slot holds it.
Registration& Slot() {
    static Registration r;
    return r;
}
} // namespace

MenuHost* MenuHost::Current() {
    const Registration& r = Slot();
    return r.host && !r.life.expired() ? r.host : nullptr;
}

void MenuHost::SetCurrent(MenuHost* host, const engine::Object* lifetime) {
    Registration& r = Slot();
    r.host = host && lifetime ? host : nullptr;
    r.life = r.host ? lifetime->LifeToken() : std::weak_ptr<engine::detail::LifeToken>();
}

} // namespace Rackline::CustomMenu
