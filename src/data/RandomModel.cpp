/*
 * Draws reward ids from a candidate list in two passes, first which candidate each slot would get,
 * then whether it gets it. The overloads without a generator pass in the shared one, and the
 * single-item form is a one-slot draw unwrapped.
 */
#include "data/RandomModel.h"

#include "engine/math/Random.h"

#include <algorithm>

std::vector<std::string> RandomModel::GetRandomItens(int maxItens) const {
    return GetRandomItens(maxItens, engine::Random::Shared());
}

std::vector<std::string> RandomModel::GetRandomItens(int maxItens, engine::Random& random) const {
    const int count = static_cast<int>(itens.size());
    const int n = std::max(0, std::min(maxItens, count));
    std::vector<std::string> result(static_cast<size_t>(n));
    // No candidates: there is no index range to draw from, and nothing to give.
    if (count == 0) return result;
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(std::max(0, maxItens)));
    // Draws maxItens indices even when fewer slots exist: with maxItens 5 and 3 candidates, five
    // index draws precede three chance draws. Changing that shifts a seeded sequence. Indices may
    // repeat.
    for (int i = 0; i < maxItens; ++i)
        indices.push_back(random.Range(0, count));
    for (int i = 0; i < n; ++i) {
        const float r = random.Range(0.0f, 100.0f);
        if (r <= chance) result[static_cast<size_t>(i)] = itens[static_cast<size_t>(indices[static_cast<size_t>(i)])];
    }
    return result;
}

std::string RandomModel::GetRandomItem() const {
    return GetRandomItem(engine::Random::Shared());
}

std::string RandomModel::GetRandomItem(engine::Random& random) const {
    auto drawn = GetRandomItens(1, random);
    return drawn.empty() ? std::string() : drawn.front();
}
