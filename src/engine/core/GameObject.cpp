/*
 * Creates objects and keeps their cached active flag in step with the hierarchy, running behaviour
 * hooks when it changes. SetActive and OnParentChanged work out the new effective state and pass
 * it to PropagateActive, which walks down the tree and calls RunActivation on each object it
 * switches. Attach runs the same first hooks for a component added to an active object. The flags
 * m_awoken and m_enableCalled limit Awake to one call and pair OnEnable with OnDisable. Destroy
 * only queues; removal is the engine's job.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name, Engine& engine, Scene* scene)
    : m_name(std::move(name)), m_engine(engine), m_scene(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene* scene = parent ? parent->gameObject().scene() : engine.scenes().CreationScene();
    GameObject* go = engine.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), engine, scene)));
    // Comes before the linking below because Attach is what sets m_transform, which is used there
    // unchecked.
    go->Attach(std::make_unique<Transform>());
    if (parent) {
        go->m_transform->m_parent = parent;
        parent->m_children.push_back(go->m_transform);
        go->m_layer = parent->gameObject().layer();
        // Only the effective flag is copied. m_activeSelf stays true, so a child made under an
        // inactive parent wakes when that parent is activated.
        go->m_activeInHierarchy = parent->gameObject().activeInHierarchy();
        go->m_transform->MarkDirty();
    }
    return go;
}

Scene* GameObject::scene() const {
    return m_scene;
}

bool GameObject::IsBeingDestroyed() const {
    for (const Transform* t = m_transform; t; t = t->parent())
        if (t->gameObject().m_destroyRequested) return true;
    return false;
}

void GameObject::SetLayer(int layer) {
    if (layer >= 0 && layer < Layers::kCount) m_layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : m_transform->children())
        c->gameObject().SetLayerRecursively(layer);
}

// The component is linked and stored before any hook, so Awake can already find it and its
// siblings. On an inactive object only registration happens; RunActivation calls Awake later.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    if (auto* t = dynamic_cast<Transform*>(raw)) m_transform = t;
    m_components.push_back(std::move(component));
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b) return;
    m_engine.RegisterBehaviour(b);
    if (!m_activeInHierarchy) return;
    b->m_awoken = true;
    b->Awake();
    // Checked again because Awake may have changed everything. If it calls SetActive(false) and
    // then SetActive(true), RunActivation has already called OnEnable, and m_enableCalled prevents
    // a second call.
    if (b->IsAlive() && b->m_enabled && m_activeInHierarchy && !b->m_enableCalled) {
        b->m_enableCalled = true;
        b->OnEnable();
    }
}

void GameObject::RunActivation(bool nowActive) {
    // Index loop: hooks may add components.
    for (size_t i = 0; i < m_components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(m_components[i].get());
        if (!b || !b->IsAlive()) continue;
        if (nowActive) {
            if (!b->m_awoken) {
                b->m_awoken = true;
                b->Awake();
            }
            // Reads the member, not nowActive: an earlier hook in this loop may have deactivated
            // the object again.
            if (b->m_enabled && !b->m_enableCalled && m_activeInHierarchy) {
                b->m_enableCalled = true;
                b->OnEnable();
            }
        } else if (b->m_enableCalled) {
            // Cleared before the hook so that a nested activation sees the behaviour as disabled.
            // One that never got OnEnable gets no OnDisable.
            b->m_enableCalled = false;
            b->StopAllRoutines();
            b->OnDisable();
        }
    }
}

void GameObject::PropagateActive(bool nowActive) {
    m_activeInHierarchy = nowActive;
    RunActivation(nowActive);
    for (size_t i = 0; i < m_transform->children().size(); ++i) {
        GameObject& child = m_transform->children()[i]->gameObject();
        // A child switched off by its own flag stays inactive, and its whole subtree is left
        // alone.
        if (child.m_activeSelf && child.m_activeInHierarchy != nowActive) child.PropagateActive(nowActive);
    }
}

void GameObject::SetActive(bool value) {
    if (value == m_activeSelf || !IsAlive()) return;
    m_activeSelf = value;
    const Transform* p = m_transform->parent();
    // With an inactive parent, SetActive(true) gives true && false = false, so only m_activeSelf
    // changes and no hook runs.
    const bool now = value && (!p || p->gameObject().activeInHierarchy());
    if (now != m_activeInHierarchy) PropagateActive(now);
}

// Call after the new parent is in place, passing the effective state from before the move. An
// object that becomes a root keeps its scene.
void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    const Transform* p = m_transform->parent();
    if (p) {
        Scene* s = p->gameObject().scene();
        std::vector<Transform*> stack{m_transform};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().m_scene = s;
            for (Transform* c : t->children())
                stack.push_back(c);
        }
    }
    const bool now = m_activeSelf && (!p || p->gameObject().activeInHierarchy());
    if (now != wasActiveInHierarchy) PropagateActive(now);
}

bool GameObject::SendMessage(std::string_view message) {
    bool handled = false;
    for (size_t i = 0; i < m_components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(m_components[i].get());
        // Every live behaviour gets the message, even after one has handled it and even if
        // disabled.
        if (b && b->IsAlive() && b->OnMessage(message)) handled = true;
    }
    return handled;
}

void Destroy(GameObject* object) {
    if (object && object->IsAlive()) Engine::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component && component->IsAlive()) Engine::Current().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object && object->IsAlive()) Engine::Current().scenes().DontDestroyOnLoad(object);
}

} // namespace engine
