#pragma once

#include "foundation/framework/ClassLogPrefix.h"

namespace Plimber::Internal {

// Class-name prefixes of log lines: "[ClassName]" with Brackets.
class ObjectExtensions {
public:
    template <class T> static std::string GetClassLogPrefix(EnclosingType enclosing) {
        return BuildClassLogPrefix(ShortTypeName(typeid(T)), ClassAttributeOf<T>(), enclosing);
    }
    // The prefix of the object's own, most derived class (its colour comes from the static type's attribute).
    template <class T> static std::string GetObjectClassLogPrefix(const T& object, EnclosingType enclosing) {
        return BuildClassLogPrefix(ShortTypeName(typeid(object)), ClassAttributeOf<T>(), enclosing);
    }
};

} // namespace Plimber::Internal
