/*
 * Keeps one set of GL objects per mesh or texture, keyed by the CPU object's address. A lookup
 * compares the stored owner and version with the object passed in and uploads again on a mismatch.
 * Upload records the mesh's own attributes in a vertex array, and BindInstanced points the
 * remaining ones at instance data, which has to happen before an instanced draw. GL objects are
 * made and deleted here, so a context must be current in the destructor and Collect() too.
 */
#include "engine/render/GpuCache.h"

#include <algorithm>
#include <vector>

namespace engine {

GpuCache::~GpuCache() {
    for (auto& [_, g] : _meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [_, t] : _textures) glDeleteTextures(1, &t.id);
}

const GpuMesh& GpuCache::Mesh(const std::shared_ptr<engine::Mesh>& mesh) {
    // The reference survives later insertions, because unordered_map does not move its elements,
    // but not a Collect() that erases the entry.
    GpuMesh& g = _meshes[mesh.get()];
    // The address alone does not identify a mesh: after one is freed, a new one can land at the
    // same address with the same version. Comparing owners catches that, and the entry's GL names
    // are reused for the new data.
    if (!g.vao || g.owner.expired() || g.owner.lock() != mesh || g.version != mesh->version) {
        g.owner = mesh;
        g.version = mesh->version;
        Upload(g, *mesh);
    }
    return g;
}

void GpuCache::Upload(GpuMesh& g, const engine::Mesh& m) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(m.positions.size() * 8);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        // Missing normals face -z and missing uvs are zero, so each vertex still fills its eight
        // floats.
        const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 0, -1);
        const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
        data.insert(data.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z, n.x, n.y,
                                 n.z, uv.x, uv.y});
    }
    // The vertex array stores the element buffer binding and the attribute pointers made below, so
    // it must be bound first.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // Locations 3 to 7 advance once per instance. Their pointers are left to BindInstanced, since
    // buffer and offset vary from call to call.
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
}

void GpuCache::BindInstanced(const GpuMesh& mesh, GLuint instanceBuffer, size_t byteOffset) {
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer captures the buffer bound here. With byteOffset 160, location 3 reads
    // from byte 160 and location 7, the colour, from byte 224. The vertex array stays bound for
    // the draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a = 0; a < 5; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<void*>(byteOffset + a * 4 * sizeof(float)));
}

GLuint GpuCache::Texture(const std::shared_ptr<engine::Texture>& texture) {
    GpuTexture& g = _textures[texture.get()];
    if (!g.id || g.owner.lock() != texture || g.version != texture->version) {
        g.owner = texture;
        g.version = texture->version;
        Upload(g, *texture);
    }
    // A hit binds nothing, while an upload leaves the texture bound to the active unit, so callers
    // should bind the id themselves.
    return g.id;
}

void GpuCache::Upload(GpuTexture& g, const engine::Texture& t) {
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows arrive top first; GL's texture origin is the bottom row.
    const size_t row = static_cast<size_t>(t.width) * 4;
    std::vector<std::uint8_t> flipped(t.pixels.size());
    for (int y = 0; y < t.height && (static_cast<size_t>(y) + 1) * row <= t.pixels.size(); ++y)
        std::copy_n(t.pixels.begin() + static_cast<long>(y * row), row,
                    flipped.begin() + static_cast<long>((t.height - 1 - y) * row));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // Only level 0 was replaced, so the smaller levels that the mipmap filter reads are rebuilt on
    // each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void GpuCache::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = _meshes.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = _textures.erase(it);
    }
}

}  // namespace engine
