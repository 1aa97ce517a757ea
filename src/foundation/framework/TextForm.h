#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Plimber::Internal {

// The text form of a value in the framework's list and dictionary texts.
template <class T> std::string TextForm(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

} // namespace Plimber::Internal
