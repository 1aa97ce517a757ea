#pragma once

#include <string>

// What a store bundle gives, as the match's store-buy event carries it.
struct BundleShopData {
    std::string name;
    int ChipQuantity = 0;
    int BillQuantity = 0;
    int ChalkQuantity = 0;
    int GhostQuantity = 0;
    int GloveQuantity = 0;
    int RedoQuantity = 0;
};
