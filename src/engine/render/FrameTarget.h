#pragma once
// The framebuffer the game draws into, at the size of the picture shown
// (the window's drawable size, or the asked size of a screenshot): colour
// and depth, multisampled when asked. A windowed frame is resolved straight
// into the window's back buffer (one copy); a screenshot is resolved into a
// single-sample buffer made only for reading back.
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

    // colorFormat: GL_RGBA8, or GL_RGB8 to match a window without alpha (a
    // multisampled resolve into the window needs the same format under ES).
    bool Create(int width, int height, int samples = 1, GLenum colorFormat = GL_RGBA8);
    // Remakes the buffers at a new size (the window was resized or turned);
    // nothing happens when the size is already that.
    bool Resize(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _samples; }
    // Where the frame is drawn.
    GLuint framebuffer() const { return _fbo; }
    // Resolves the frame into the bound size of destination (0: the window's
    // back buffer, which must be the frame's size), then lets the driver drop
    // the frame's own buffers: nothing of them is read again.
    void ResolveTo(GLuint destination, int destWidth, int destHeight);
    // Stretches the frame over the whole of destination (the 3D scene drawn
    // smaller than the picture), filtered, a multisampled one resolved
    // first; the frame's own buffers are let go.
    void ScaleTo(GLuint destination, int destWidth, int destHeight);
    // RGBA8 pixels of the drawn frame, top row first (as image files store
    // them). Read before ResolveTo, which lets the frame go.
    std::vector<std::uint8_t> ReadPixels();

private:
    bool Make();
    void Release();
    // The single-sampled picture: the frame's own, or its resolved copy.
    GLuint Resolved();
    void MakeReadCopy();

    int _width = 0, _height = 0, _samples = 1;
    GLenum _colorFormat = GL_RGBA8;
    GLuint _fbo = 0, _color = 0, _depth = 0;
    // The single-sample copy a screenshot reads and a multisampled scene is
    // stretched from; made on first use.
    GLuint _readFbo = 0, _readColor = 0;
};

// Tells the driver that the named attachments of the bound framebuffer need
// not be kept (depth after the last pass; colour after the resolve): a tiled
// GPU then never writes them out to memory.
void DiscardAttachments(GLenum target, bool defaultFramebuffer, bool color, bool depth);
// False on a context without glInvalidateFramebuffer (desktop GL before 4.3).
void SetCanDiscardAttachments(bool can);

}  // namespace engine
