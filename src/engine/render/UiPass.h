#pragma once
// Draws the scene's canvases over the 3D picture, in sorting order.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GpuCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/CanvasMesh.h"

namespace engine {

class Font;
class Scene;

class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    bool Init(std::string& error);
    // Lays out the active canvases and builds their geometry (no GL).
    void Build(const Scene& scene, Vec2 screenSize, const Font* font);
    // Draws what Build made; returns the number of draw calls.
    int Draw(Vec2 screenSize, GpuCache& cache);

private:
    void UploadAtlas(const Font& font);

    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0, _atlas = 0;
    const Font* _atlasFont = nullptr;
    const Font* _font = nullptr;
    std::vector<CanvasMesh> _meshes;
    size_t _used = 0;
};

}  // namespace engine
