#pragma once

#include <string>

namespace Plimber {

class IJsonManageable {
public:
    virtual ~IJsonManageable() = default;
    virtual std::string ToJson(bool prettyPrint) const = 0;
    // Fields present in the text replace the asset's values; the others stay.
    virtual void FromJson(const std::string& json) = 0;
};

// A data asset of the "GameData" resource folder.
class AbsGameData : public IJsonManageable {
public:
    virtual void OnLoaded();
    virtual const char* ClassName() const = 0;
};

} // namespace Plimber
