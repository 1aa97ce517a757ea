/*
 * Picks one clip by drawing an index from the shared random generator, or gives null for an empty
 * set.
 */
#include "foundation/uikit/RandomAudioClip.h"

#include "engine/audio/AudioClip.h"
#include "engine/math/Random.h"

namespace Korvane::UI::Inventory {

std::shared_ptr<engine::AudioClip> RandomAudioClip::GetRandom() const {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(clips.size())))];
}

} // namespace Korvane::UI::Inventory
