#pragma once

#include "devtools/PhysicsSerializable.h"

#include <string>
#include <vector>

namespace Korvane::Debuggers::Physics {

// The root tuning panel: owns the preset folder and steps its child panels together.
class PhysicsDebug : public PhysicsSerializable {
public:
    std::string debugSavePath = "physic-presets";
    std::vector<PhysicsSerializable*> savableEntries;

    // The folder every panel reads and writes presets in; empty until a root panel is created.
    inline static std::string PresetsPath;

    // Sets PresetsPath below `dataFolder`.
    explicit PhysicsDebug(const std::string& dataFolder);

    // Hands the root's preset limits to the children and refreshes the label.
    void OnEnable();
    void StartUI() override;
    void Save() override;
    void Load() override;
    void Restore() override;
};

} // namespace Korvane::Debuggers::Physics
