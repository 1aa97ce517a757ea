#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

// Random draws without repeats.
class ListOperations final : public engine::Behaviour {
public:
    // `count` distinct numbers of 0..length-1 in draw order; a count above the length draws them
    // all (logged).
    static std::vector<int> CreateRandomIntArray(int originalArrayLenght, int newArrayLenght, bool verbose);
    void Start() override { CreateRandomIntArray(10, 5, true); }
};
