#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Object templates held by the catalogue and looked up by name when a ball formation is built.
class PrefabsData {
public:
    std::vector<std::string> prefabs; // names of registered templates

    bool Contains(std::string_view name) const {
        return std::find(prefabs.begin(), prefabs.end(), name) != prefabs.end();
    }
};
