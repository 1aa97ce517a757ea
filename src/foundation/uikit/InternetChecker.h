#pragma once

namespace Korvane::Core {

// Whether the device has a network. The desktop build reads it from its settings: "network" is
// "lan", "carrier" or "none"; without it, "online" (off by default) means a local network.
class InternetChecker {
public:
    enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

    static Reachability internetReachability();
    static bool IsInternetAvailable(bool allowCarrierNetwork);
};

} // namespace Korvane::Core
