/*
 * Holds the current interface as a plain pointer, null until one is set.
 */
#include "table/InMatchInterface.h"

namespace {
InMatchInterface* s_instance = nullptr;
}

InMatchInterface* InMatchInterface::Instance() {
    return s_instance;
}
void InMatchInterface::SetInstance(InMatchInterface* instance) {
    s_instance = instance;
}
