/*
 * On Awake, with a host registered, turns a layer name into a camera's culling mask or, when the
 * object has no camera, into the object's own layer.
 */
#include "foundation/uikit/LayerManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "foundation/uikit/MenuHost.h"

void LayerManager::Awake() {
    if (!Rackline::CustomMenu::MenuHost::Current()) return;
    const int layer = engine::Engine::Current().layers().NameToLayer(layerName);
    if (layer < 0) {
        // An unknown name would give bit 31 and hide everything; leave things as they are.
        engine::Log::Warning("[LayerManager] No layer named \"" + layerName + "\"; nothing changed");
        return;
    }
    if (auto* camera = GetComponent<engine::Camera>()) {
        cullingMask = 1u << (layer % 32);
        // For layer 5 the mask is 0x20: a GUI camera then draws that layer alone, another camera
        // everything except it.
        camera->cullingMask = isGUICamera ? cullingMask : ~cullingMask;
        return;
    }
    gameObject().SetLayer(layer);
}
