#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name, its index in the registered list and the root objects that live in it.
class Scene {
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    bool isLoaded() const { return m_loaded; }
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    int rootCount() const;

private:
    friend class SceneManager;
    std::string m_name;
    int m_buildIndex;
    bool m_loaded = false;
};

} // namespace engine
