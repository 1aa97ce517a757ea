/*
 * Turns sound names into audio sources and wires them to the menus, the post-match flow and the
 * booster buttons. AddSource builds each source, loading its clip from the built assets folder and
 * taking the mixer group from the table in List. PlaySounds lists are played by index, so callers
 * depend on the order of the names given to AddList.
 */
#include "menus/GameSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "ingame_ui/PostMatchFlow.h"
#include "match/BoosterController.h"
#include "menus/PlaySounds.h"

const std::vector<GameSounds::Sound>& GameSounds::List() {
    static const std::vector<Sound> all = {
        {"Open", UI_GROUP},     {"Click", UI_GROUP},       {"Win", EFFECT_GROUP},
        {"Loss", EFFECT_GROUP}, {"Booster", EFFECT_GROUP},
    };
    return all;
}

const char* GameSounds::GroupOf(std::string_view name) {
    for (const Sound& s : List())
        if (name == s.name) return s.group;
    // A name absent from the table falls to the effects group; the comparison is case-sensitive.
    return EFFECT_GROUP;
}

std::shared_ptr<engine::AudioClip> GameSounds::Clip(std::string_view name) {
    // Read again for each source: a clip keeps the sound device's copy, which must not outlive it.
    const std::string path = engine::ApplicationInfo::Get().buildAssetsPath + "/sounds/" + std::string(name) + ".wav";
    auto clip = engine::AudioClip::LoadWav(path);
    if (!clip) engine::Log::Warning("[GameSounds] no sound \"" + std::string(name) + "\": it stays silent");
    return clip;
}

engine::AudioSource* GameSounds::AddSource(engine::GameObject& host, std::string_view name) {
    auto* source = host.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // A missing file leaves the clip null, but the source is still added, so later indexes in a
    // list do not shift.
    source->clip = Clip(name);
    source->outputGroup = GroupOf(name);
    return source;
}

PlaySounds* GameSounds::AddList(engine::GameObject& host, const std::vector<std::string>& names) {
    auto* list = host.AddComponent<PlaySounds>();
    for (const std::string& name : names)
        list->audios.emplace_back(AddSource(host, name));
    return list;
}

PlaySounds* GameSounds::AddMenuList(engine::GameObject& host) {
    return AddList(host, {"Open"});
}

PlaySounds* GameSounds::AddMatchSounds(engine::GameObject& host) {
    PlaySounds* list = AddList(host, {"Click", "Win", "Loss"});
    engine::Ref<PlaySounds> ref(list);
    // The flow's menu is not owned by the host, so the handler holds a Ref and does nothing once
    // the list is gone.
    PostMatchFlow::Menu.playSound = [ref](int index) {
        if (PlaySounds* sounds = ref.Get()) sounds->Play(index);
    };
    std::vector<Korvane::Core::BoosterController*> boosters;
    engine::Engine::Current().FindObjectsOfType(boosters, true);
    // A booster that already has a source keeps it.
    for (auto* booster : boosters)
        if (!booster->audioFX) booster->audioFX = AddSource(booster->gameObject(), "Booster");
    return list;
}

engine::AudioSource* GameSounds::AddClicks(engine::GameObject& root) {
    engine::AudioSource* click = AddSource(root, "Click");
    std::vector<engine::ui::Button*> buttons;
    root.GetComponentsInChildren(buttons, true);
    const engine::Ref<engine::AudioSource> ref(click);
    // Calling this twice on one root gives its buttons two click listeners, one for each source.
    for (engine::ui::Button* button : buttons)
        button->onClick.AddListener([ref] {
            if (engine::AudioSource* s = ref.Get()) s->Play();
        });
    return click;
}
