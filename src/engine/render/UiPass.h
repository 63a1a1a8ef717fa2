#pragma once
// Draws the scene's canvases over the 3D picture, in sorting order.
#include <memory>
#include <string>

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
    // Returns the number of draw calls made.
    int Draw(const Scene& scene, Vec2 screenSize, const Font* font, GpuCache& cache);

private:
    void UploadAtlas(const Font& font);

    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0, _atlas = 0;
    const Font* _atlasFont = nullptr;
    CanvasMesh _mesh;
};

}  // namespace engine
