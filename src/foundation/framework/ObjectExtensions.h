#pragma once

#include "foundation/framework/ClassLogPrefix.h"

#include <type_traits>
#include <vector>

namespace Plimber {

class ObjectExtensions {
public:
    // An independent copy: the game's records are value types, so a copy shares nothing.
    template <class T> static T DeepClone(const T& value) {
        static_assert(std::is_copy_constructible_v<T>);
        return T(value);
    }

    // The class's PlimberClass (its own or a base's), or null.
    template <class Class> static const PlimberClass* GetClassAttribute() {
        return Internal::ClassAttributeOf<Class>();
    }

    // Every PlimberClass of the class. A class carries one at most, its own or a base's, so the
    // list holds that one or is empty.
    template <class Class> static std::vector<const PlimberClass*> GetClassAttributes() {
        std::vector<const PlimberClass*> attributes;
        if (const PlimberClass* attribute = GetClassAttribute<Class>()) attributes.push_back(attribute);
        return attributes;
    }
};

} // namespace Plimber
