#pragma once

#include <string>
#include <vector>

namespace engine {
class Random;
}

// One draw of a reward: a chance in percent that each slot yields something, and the candidates.
class RandomModel {
public:
    float chance = 0.0f;
    std::vector<std::string> itens;

    RandomModel() = default;
    RandomModel(float chance, std::vector<std::string> itens) : chance(chance), itens(std::move(itens)) {}

    float Chance() const { return chance; }
    const std::vector<std::string>& Itens() const { return itens; }

    // min(maxItens, candidates) slots; an empty slot ("") drew nothing. Every index is drawn first,
    // then one chance per slot, from the engine's shared generator unless a source is given.
    std::vector<std::string> GetRandomItens(int maxItens) const;
    std::vector<std::string> GetRandomItens(int maxItens, engine::Random& random) const;
    // The id drawn for one slot, or "" for none.
    std::string GetRandomItem() const;
    std::string GetRandomItem(engine::Random& random) const;

    void AddItens(const std::vector<std::string>& vs) { itens.insert(itens.end(), vs.begin(), vs.end()); }
    void SetItens(std::vector<std::string> vs) { itens = std::move(vs); }
};
