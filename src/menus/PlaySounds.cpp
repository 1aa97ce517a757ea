/*
 * Plays a sound source from a list, chosen by index.
 */
#include "menus/PlaySounds.h"

void PlaySounds::Play(int index) {
    if (index < 0 || static_cast<size_t>(index) >= audios.size()) return;
    if (engine::AudioSource* source = audios[static_cast<size_t>(index)].Get()) source->Play();
}
