#include "desktop/MeshCache.h"

#include <algorithm>

namespace {
constexpr GLsizei floatsPerVertex = 10;

bool IndicesValid(const Mesh& mesh) {
    const size_t count = mesh.vertices.size();
    return !mesh.triangles.empty() && mesh.triangles.size() % 3 == 0 &&
           std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                       [count](uint32_t i) { return i < count; });
}

void PushVertex(std::vector<float>& out, Vec3 p, Vec3 n, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

// Outward normal of a triangle wound clockwise seen from outside, in the left-handed world.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    return length > 0.0f ? n / length : Vec3(0.0f, 0.0f, -1.0f);
}
} // namespace

MeshCache::~MeshCache() {
    for (auto& [key, gpu] : entries) {
        Free(gpu);
    }
}

const MeshCache::GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto found = entries.find(mesh.get());
    if (found != entries.end()) {
        if (!found->second.source.expired()) {
            return found->second;
        }
        // A new mesh at the address of one that is gone.
        Free(found->second);
        entries.erase(found);
    }
    GpuMesh& gpu = entries[mesh.get()];
    gpu.source = mesh;
    Upload(*mesh, gpu);
    return gpu;
}

void MeshCache::DropExpired() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (!IndicesValid(mesh)) {
        return;
    }
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const bool hasColors = mesh.colors.size() == mesh.vertices.size();
    auto colorOf = [&](uint32_t i) { return hasColors ? mesh.colors[i] : Color(1.0f); };
    vertexData.clear();
    indexData.clear();
    if (hasNormals) {
        for (uint32_t i = 0; i < mesh.vertices.size(); ++i) {
            PushVertex(vertexData, mesh.vertices[i], mesh.normals[i], colorOf(i));
        }
        indexData.assign(mesh.triangles.begin(), mesh.triangles.end());
    } else {
        // Flat normals: every triangle gets its own three vertices.
        for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
            const uint32_t* tri = &mesh.triangles[t];
            const Vec3 n =
                FaceNormal(mesh.vertices[tri[0]], mesh.vertices[tri[1]], mesh.vertices[tri[2]]);
            for (int k = 0; k < 3; ++k) {
                PushVertex(vertexData, mesh.vertices[tri[k]], n, colorOf(tri[k]));
                indexData.push_back(uint32_t(t) + uint32_t(k));
            }
        }
    }

    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexData.size() * sizeof(float)), vertexData.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexData.size() * sizeof(uint32_t)),
                 indexData.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = floatsPerVertex * GLsizei(sizeof(float));
    auto attribute = [](GLuint location, GLint size, size_t offsetFloats) {
        glEnableVertexAttribArray(location);
        // GL takes the offset into the bound buffer as a pointer.
        const auto* offset = reinterpret_cast<const void*>( // NOLINT(performance-no-int-to-ptr)
            offsetFloats * sizeof(float));
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, offset);
    };
    attribute(positionAttribute, 3, 0);
    attribute(normalAttribute, 3, 3);
    attribute(colorAttribute, 4, 6);
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(indexData.size());
}

void MeshCache::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = GpuMesh{};
}
