#pragma once

#include "foundation/framework/PlimberClass.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace Plimber::Internal {

// The short name of a type as the log prefixes print it: no namespace or enclosing class, and a
// template as its name, a back-quote and its number of parameters ("Singleton`1").
std::string ShortTypeName(const std::type_info& type);

// The class attribute of T (its own or inherited), or null.
template <class T> constexpr const PlimberClass* ClassAttributeOf() {
    if constexpr (requires { T::plimberClass; }) {
        return &T::plimberClass;
    } else {
        return nullptr;
    }
}

// The name, coloured when running in the editor, wrapped by `enclosing`.
std::string BuildClassLogPrefix(std::string name, const PlimberClass* attribute, EnclosingType enclosing);

} // namespace Plimber::Internal
