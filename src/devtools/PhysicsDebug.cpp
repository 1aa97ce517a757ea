/*
 * Passes the root panel's actions on to the non-null children in savableEntries and sets the
 * static folder that preset files live in. The constructor must run before a preset is saved or
 * loaded, since an empty folder makes both fail.
 */
#include "devtools/PhysicsDebug.h"

#include <filesystem>

namespace Korvane::Debuggers::Physics {

PhysicsDebug::PhysicsDebug(const std::string& dataFolder) {
    PresetsPath = (std::filesystem::path(dataFolder) / debugSavePath).string();
}

void PhysicsDebug::OnEnable() {
    for (PhysicsSerializable* child : savableEntries) {
        if (!child) continue;
        child->maxPresets = maxPresets;
        child->longPressTime = longPressTime;
    }
    UpdatePresetText();
}

void PhysicsDebug::StartUI() {
    for (PhysicsSerializable* child : savableEntries)
        if (child) child->StartUI();
}

void PhysicsDebug::Save() {
    for (PhysicsSerializable* child : savableEntries) {
        if (!child) continue;
        // FileName uses the child's own number, so the root's is copied first: with the root on 3,
        // default names end in "-3".
        child->CurrentPreset(CurrentPreset());
        child->Save();
    }
}

void PhysicsDebug::Load() {
    for (PhysicsSerializable* child : savableEntries) {
        if (!child) continue;
        child->CurrentPreset(CurrentPreset());
        child->Load();
    }
}

void PhysicsDebug::Restore() {
    for (PhysicsSerializable* child : savableEntries)
        if (child) child->Restore();
}

} // namespace Korvane::Debuggers::Physics
