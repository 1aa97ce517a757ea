#pragma once

#include "foundation/framework/ListExtensions.h"

// Arrays print as lists do.
class ArrayExtensions : public Plimber::ListExtensions {};

// Printing from a component goes nowhere in a release build.
class TavrinExtensions {
public:
    template <class C, class T> static void print(const C&, const T&) {}
};
