#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace Plimber {

// How a log prefix is wrapped.
enum class EnclosingType { None = 0, Brackets = 1, Parentheses = 2, Braces = 3, AngleBrackets = 4 };

namespace Internal {
// The kind of a framework class; it picks the colour of its log prefix in the editor.
enum class GeneralClassType {
    Unclassified = 0,
    StaticManager = 1,
    InstantiatedManager = 2,
    StaticController = 4,
    InstantiatedController = 8,
    Abstract = 64,
    Interface = 128,
    Internal = 256,
};
} // namespace Internal

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

// Marks a framework class with its kind. A class carries it as
// `static constexpr Plimber::PlimberClass plimberClass{...};`, and derived classes inherit it.
struct PlimberClass {
    constexpr explicit PlimberClass(Internal::GeneralClassType t, std::optional<Color32> custom = std::nullopt)
        : type(t), customColor(custom) {}

    Internal::GeneralClassType type;
    std::optional<Color32> customColor;

    constexpr Color32 defaultLogColor() const {
        using enum Internal::GeneralClassType;
        switch (type) {
        case StaticManager:
        case InstantiatedManager:
            return {128, 199, 79, 255};
        case StaticController:
        case InstantiatedController:
            return {255, 205, 34, 255};
        case Abstract:
        case Internal:
            return {160, 130, 255, 255};
        case Interface:
            return {184, 215, 255, 255};
        case Unclassified:
            break;
        }
        throw std::logic_error("PlimberClass: no log colour for this class type");
    }
};

} // namespace Plimber
