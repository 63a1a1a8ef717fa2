#pragma once
// Turns a laid-out canvas into vertices and draw commands: solid images
// and text share the font atlas (one command), a sprite's texture or a
// change of clipping starts a new command. Needs no GL context.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Material.h"
#include "engine/scene/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Font;

struct UiVertex {
    Vec2 position;  // framebuffer pixels
    Vec2 uv;
    std::uint8_t color[4];
    glm::vec4 shape;  // point relative to the rectangle's centre, half size (pixels)
    Vec2 params;      // corner radius (pixels), mode: 0 solid, 1 sprite, 2 text
};

struct UiCommand {
    std::shared_ptr<Texture> texture;  // nullptr: the font atlas
    bool clip = false;
    Rect clipRect;  // pixels
    int first = 0, count = 0;
};

class CanvasMesh {
public:
    // Lays the canvas out and builds its geometry (font may be null: no text).
    void Build(Canvas& canvas, Vec2 screenSize, const Font* font);
    const std::vector<UiVertex>& vertices() const { return _vertices; }
    const std::vector<UiCommand>& commands() const { return _commands; }

private:
    void Emit(const std::shared_ptr<Texture>& tex, bool clip, const Rect& clipRect);

    std::vector<UiVertex> _vertices;
    std::vector<UiCommand> _commands;
};

}  // namespace engine
