#pragma once
// The fixed-size framebuffer the game draws into (colour RGBA8 and depth);
// the window shows it scaled, and screenshots read it.
#include <cstdint>
#include <vector>

#include "engine/render/Gl.h"

namespace engine {

class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    bool Create(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    GLuint framebuffer() const { return _fbo; }
    // RGBA8 pixels, top row first (as image files store them).
    std::vector<std::uint8_t> ReadPixels() const;

private:
    int _width = 0, _height = 0;
    GLuint _fbo = 0, _color = 0, _depth = 0;
};

}  // namespace engine
