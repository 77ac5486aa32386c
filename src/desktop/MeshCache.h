#pragma once
// GL buffers of the engine's meshes, uploaded once per mesh. Meshes are immutable once shared,
// so the mesh's address identifies its buffers for as long as the mesh lives.
#include "platform/Rendering.h"

#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>
#include <vector>

class MeshCache {
public:
    // Attribute locations every 3D shader declares.
    static constexpr GLuint positionAttribute = 0;
    static constexpr GLuint normalAttribute = 1;
    static constexpr GLuint colorAttribute = 2;

    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        // Zero for a mesh that cannot be drawn (no triangles, or an index out of range).
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The buffers of `mesh`, uploaded on first sight.
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes that no longer exist.
    void DropExpired();
    size_t Size() const { return entries.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> entries;
    // Reused staging for uploads: position, normal, colour per vertex.
    std::vector<float> vertexData;
    std::vector<uint32_t> indexData;
};
