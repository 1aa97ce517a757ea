/*
 * Sets up an audio source in one call, placing its object in the world as well. Playback is left
 * to the caller.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <memory>

class AudioExtensions {
public:
    static void ConfigSource(engine::AudioSource& source, std::shared_ptr<engine::AudioClip> clip, float volume,
                             bool looping, float spatialBlend, const engine::Vec3& position) {
        source.spatialBlend = spatialBlend;
        source.transform().SetPosition(position);
        /* The pointer was taken by value, so moving it hands over the caller's share without
           another reference count change. */
        source.clip = std::move(clip);
        source.volume = volume;
        source.loop = looping;
    }
};
