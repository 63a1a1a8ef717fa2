#pragma once
// GPU copies of meshes and textures, made on first use and refreshed when
// the CPU side's version changes. Entries whose owner is gone are dropped
// by Collect().
#include <memory>
#include <unordered_map>

#include "engine/render/Gl.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

namespace engine {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    unsigned version = 0;
    std::weak_ptr<const Mesh> owner;
};

class GpuCache {
public:
    // Per-instance data that follows the mesh attributes: a model matrix and a colour.
    static constexpr GLsizei kInstanceStride = 20 * sizeof(float);

    GpuCache() = default;
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;
    ~GpuCache();

    const GpuMesh& Mesh(const std::shared_ptr<engine::Mesh>& mesh);
    GLuint Texture(const std::shared_ptr<engine::Texture>& texture);
    // Binds the mesh's vertex array with the instance attributes read from
    // buffer at byteOffset.
    void BindInstanced(const GpuMesh& mesh, GLuint instanceBuffer, size_t byteOffset);
    // Frees entries whose mesh or texture no longer exists.
    void Collect();

private:
    struct GpuTexture {
        GLuint id = 0;
        unsigned version = 0;
        std::weak_ptr<const engine::Texture> owner;
    };
    void Upload(GpuMesh& g, const engine::Mesh& m);
    void Upload(GpuTexture& g, const engine::Texture& t);
    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
    std::unordered_map<const engine::Texture*, GpuTexture> _textures;
};

}  // namespace engine
