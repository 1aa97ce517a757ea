#pragma once

#include <cstdint>

// One pocket of a level's parameters: its kind and, for a points pocket, what it pays.
class HoleData {
public:
    enum class HoleType : int32_t { Normal = 1, Points = 2, Block = 4, Forbidden = 8 };

    HoleData(HoleType type, float pointsValue) : type(type), pointsValue(pointsValue) {}

    HoleType Type() const { return type; }
    float PointsValue() const { return pointsValue; }

private:
    HoleType type;
    float pointsValue;
};
