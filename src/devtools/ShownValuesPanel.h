#pragma once

#include "devtools/PhysicsSerializable.h"

namespace Korvane::Debuggers::Physics {

// A panel that only shows values: its preset operations do nothing.
class ShownValuesPanel : public PhysicsSerializable {
public:
    using PhysicsSerializable::Load;
    using PhysicsSerializable::Save;
    void StartUI() override {}
    void Save() override {}
    void Load() override {}
    void Restore() override {}
    void ApplyChanges() {}
};

} // namespace Korvane::Debuggers::Physics
