/*
 * Works out reachability from the settings on every call, without caching, then reduces it to yes
 * or no depending on whether the caller accepts a carrier network.
 */
#include "foundation/uikit/InternetChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace Korvane::Core {

InternetChecker::Reachability InternetChecker::internetReachability() {
    const engine::Settings& s = engine::Settings::Get();
    // When "network" is present it decides alone: "online" is not consulted even if the value is
    // unknown, which logs a warning and counts as none.
    if (const auto network = s.Find("network")) {
        if (*network == "lan" || *network == "wifi") return Reachability::ReachableViaLocalAreaNetwork;
        if (*network == "carrier") return Reachability::ReachableViaCarrierDataNetwork;
        if (*network != "none") engine::Log::Warning("[InternetChecker] Unknown network setting; taken as none");
        return Reachability::NotReachable;
    }
    return s.GetBool("online", false) ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

bool InternetChecker::IsInternetAvailable(bool allowCarrierNetwork) {
    switch (internetReachability()) {
    case Reachability::ReachableViaLocalAreaNetwork:
        return true;
    case Reachability::ReachableViaCarrierDataNetwork:
        return allowCarrierNetwork;
    case Reachability::NotReachable:
        break;
    }
    return false;
}

} // namespace Korvane::Core
