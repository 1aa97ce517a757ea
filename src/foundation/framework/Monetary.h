/*
 * Compares an amount held with a price, for int and float alike; the callback forms hand on the
 * same result.
 */
#pragma once

#include <functional>

// Price checks: is there enough, and what is left.
class Monetary {
public:
    static bool SuficientAmount(int price, int value) { return value >= price; }
    static bool SuficientAmount(float price, float value) { return value >= price; }
    // An empty callback is skipped, since calling an empty std::function throws.
    static void SuficientAmount(int price, int value, const std::function<void(bool)>& callback) {
        if (callback) callback(SuficientAmount(price, value));
    }
    static void SuficientAmount(float price, float value, const std::function<void(bool)>& callback) {
        if (callback) callback(SuficientAmount(price, value));
    }
    // Negative when the amount falls short: price 30 with value 20 gives -10.
    static int CalcChange(int price, int value) { return value - price; }
    static float CalcChange(float price, float value) { return value - price; }
};
