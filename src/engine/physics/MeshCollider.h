#pragma once

#include "engine/physics/Collider.h"

#include <vector>

class btTriangleIndexVertexArray;

namespace engine {

// A static triangle mesh (three indices a triangle), in the object's local space.
// On an object with a dynamic body it collides as if the body were kinematic.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& lossyScale) override;

private:
    std::vector<Vec3> m_vertices;
    std::vector<int> m_indices;
    std::vector<float> m_scaled; // what Bullet reads
    std::unique_ptr<btTriangleIndexVertexArray> m_array;
};

} // namespace engine
