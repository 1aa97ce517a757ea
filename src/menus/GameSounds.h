#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlaySounds;
namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace engine

// The game's own sounds, each with the mixer group it plays through, so the settings' interface,
// effects and music sliders act on what the player hears.
class GameSounds {
public:
    // Mixer groups: the interface's own, and the engine's effects and music groups.
    static constexpr const char* UI_GROUP = "UI";
    static constexpr const char* EFFECT_GROUP = "SFX";
    static constexpr const char* MUSIC_GROUP = "Music";

    struct Sound {
        const char* name; // the clip's file under the built sounds folder
        const char* group;
    };
    // Menu opening, interface click, match won, match lost, booster applied.
    static const std::vector<Sound>& List();
    static const char* GroupOf(std::string_view name);

    // Null (with a log line) when the file is missing.
    static std::shared_ptr<engine::AudioClip> Clip(std::string_view name);
    // A silent-until-played source of that sound on the object, on the sound's group.
    static engine::AudioSource* AddSource(engine::GameObject& host, std::string_view name);
    static PlaySounds* AddList(engine::GameObject& host, const std::vector<std::string>& names);

    // The older menu's list: the opening sound at index 0.
    static PlaySounds* AddMenuList(engine::GameObject& host);
    // The match screen's list (win at 1, loss at 2) for the post-match flow, and each booster
    // button's sound.
    static PlaySounds* AddMatchSounds(engine::GameObject& host);
    // Every button under the root clicks through the interface group.
    static engine::AudioSource* AddClicks(engine::GameObject& root);
};
