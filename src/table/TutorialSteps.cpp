/*
 * Holds the registered tutorial without owning it; null means none.
 */
#include "table/TutorialSteps.h"

namespace {
TutorialSteps* s_instance = nullptr;
}

TutorialSteps* TutorialSteps::Instance() {
    return s_instance;
}
void TutorialSteps::SetInstance(TutorialSteps* instance) {
    s_instance = instance;
}
