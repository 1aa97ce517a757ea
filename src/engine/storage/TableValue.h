/*
 * Defines what a table cell can hold and ties each C++ type to its stored kind number, at run time
 * through KindOf and at compile time through CellKindOf.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// The value kinds a data-table cell can hold. The numbers are stored in the table files: never renumber.
enum class CellKind : int { Int = 0, Long = 1, Float = 2, Text = 3, Flag = 4 };

using CellValue = std::variant<int32_t, int64_t, float, std::string, bool>;

// The variant index is cast straight to the kind, so the alternatives of CellValue must stay in
// the order of the CellKind numbers: a std::string is alternative 3, which is Text.
inline CellKind KindOf(const CellValue& v) {
    return static_cast<CellKind>(v.index());
}

template <class T> struct CellKindOf;
template <> struct CellKindOf<int32_t> { static constexpr CellKind value = CellKind::Int; };
template <> struct CellKindOf<int64_t> { static constexpr CellKind value = CellKind::Long; };
template <> struct CellKindOf<float> { static constexpr CellKind value = CellKind::Float; };
template <> struct CellKindOf<std::string> { static constexpr CellKind value = CellKind::Text; };
template <> struct CellKindOf<bool> { static constexpr CellKind value = CellKind::Flag; };

template <class T>
concept CellType = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, bool>;

const char* KindName(CellKind kind);

} // namespace engine
