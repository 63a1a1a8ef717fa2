#pragma once
// The fixed-size framebuffer the game draws into (colour RGBA8 and depth,
// multisampled when asked); Resolve() turns it into the single-sample
// picture that the window shows scaled and screenshots read.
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

    bool Create(int width, int height, int samples = 1);
    int width() const { return _width; }
    int height() const { return _height; }
    // Where the frame is drawn.
    GLuint framebuffer() const { return _samples > 1 ? _msFbo : _fbo; }
    // The finished picture, after Resolve().
    GLuint resolvedFramebuffer() const { return _fbo; }
    void Resolve();
    // RGBA8 pixels, top row first (as image files store them).
    std::vector<std::uint8_t> ReadPixels() const;

private:
    bool Attach(GLuint fbo, GLuint color, GLuint depth, int samples);

    int _width = 0, _height = 0, _samples = 1;
    GLuint _fbo = 0, _color = 0, _depth = 0;
    GLuint _msFbo = 0, _msColor = 0, _msDepth = 0;
};

}  // namespace engine
