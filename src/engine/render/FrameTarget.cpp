#include "engine/render/FrameTarget.h"

#include <algorithm>

namespace engine {

FrameTarget::~FrameTarget() {
    for (GLuint f : {_fbo, _msFbo})
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : {_color, _depth, _msColor, _msDepth})
        if (r) glDeleteRenderbuffers(1, &r);
}

bool FrameTarget::Attach(GLuint fbo, GLuint color, GLuint depth, int samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _width, _height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _width,
                                     _height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool FrameTarget::Create(int width, int height, int samples) {
    _width = width;
    _height = height;
    _samples = samples;
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
    if (!Attach(_fbo, _color, _depth, 0)) return false;
    if (samples <= 1) return true;
    glGenFramebuffers(1, &_msFbo);
    glGenRenderbuffers(1, &_msColor);
    glGenRenderbuffers(1, &_msDepth);
    return Attach(_msFbo, _msColor, _msDepth, samples);
}

void FrameTarget::Resolve() {
    if (_samples <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> FrameTarget::ReadPixels() const {
    std::vector<std::uint8_t> px(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < _height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<long>(y * row),
                         px.begin() + static_cast<long>((y + 1) * row),
                         px.begin() + static_cast<long>((_height - 1 - y) * row));
    return px;
}

}  // namespace engine
