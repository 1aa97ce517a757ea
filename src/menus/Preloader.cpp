#include "menus/Preloader.h"

#include "engine/core/GameObject.h"

// The splash only covers the very first start.
void Preloader::Start() {
    if (splash) engine::Destroy(splash.Get());
}
