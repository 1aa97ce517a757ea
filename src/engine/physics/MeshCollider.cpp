/*
 * Turns a triangle list into a static Bullet mesh. SetMesh checks and stores the list and marks
 * the shape for rebuilding; BuildShape scales the vertices into a float buffer. Bullet reads that
 * buffer and the indices in place, so they must stay put while the shape is in use.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    const int count = static_cast<int>(vertices.size());
    // One bad index drops the whole mesh: with 4 vertices, index 4 would make Bullet read past the
    // buffer. The collider is then left with an empty shape.
    bool valid = indices.size() % 3 == 0;
    for (int i : indices)
        valid = valid && i >= 0 && i < count;
    if (!valid) {
        Log::Warning("[MeshCollider] mesh of " + name() + " has indices outside its vertices; ignored");
        vertices.clear();
        indices.clear();
    }
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& lossyScale) {
    if (m_indices.empty()) {
        m_array.reset();
        return std::make_unique<btEmptyShape>();
    }
    m_scaled.resize(m_vertices.size() * 3);
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        const Vec3 v = m_vertices[i] * lossyScale;
        m_scaled[3 * i] = v.x;
        m_scaled[3 * i + 1] = v.y;
        m_scaled[3 * i + 2] = v.z;
    }
    // Strides are in bytes: 12 for a triangle of three ints and 12 for a vertex of three floats.
    m_array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m_indices.size() / 3), m_indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(m_vertices.size()), m_scaled.data(), static_cast<int>(3 * sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(m_array.get(), true);
}

} // namespace engine
