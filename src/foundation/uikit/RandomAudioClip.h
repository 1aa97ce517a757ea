#pragma once

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Korvane::UI::Inventory {

// A set of sound clips with a random pick.
struct RandomAudioClip {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;

    // A uniformly random clip; none for an empty set.
    std::shared_ptr<engine::AudioClip> GetRandom() const;
};

} // namespace Korvane::UI::Inventory
