/*
 * Owns an off-screen framebuffer with colour and depth renderbuffers and moves its finished
 * picture to another framebuffer or into memory. Create and Resize record the size and both build
 * through Make, which frees the old GL objects first. A frame then leaves by ResolveTo or ScaleTo,
 * which give up its contents afterwards, or by ReadPixels, which keeps them. The last two share a
 * single-sample copy, made on first need when the frame is multisampled. All of it, the destructor
 * included, needs the GL context to be current.
 */
#include "engine/render/FrameTarget.h"

#include <algorithm>

namespace engine {

namespace {

// OpenGL ES 3.0 and WebGL2 have it; a desktop 3.3 context only with the extension.
bool g_canDiscard = true;

}  // namespace

void SetCanDiscardAttachments(bool can) { g_canDiscard = can; }

void DiscardAttachments(GLenum target, bool defaultFramebuffer, bool color, bool depth) {
    if (!g_canDiscard) return;
    GLenum list[2];
    GLsizei n = 0;
    // GL names the attachments of the default framebuffer differently from those of a framebuffer
    // object; the wrong set is a GL error and discards nothing.
    if (color) list[n++] = defaultFramebuffer ? GL_COLOR : GL_COLOR_ATTACHMENT0;
    if (depth) list[n++] = defaultFramebuffer ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    if (n) glInvalidateFramebuffer(target, n, list);
}

FrameTarget::~FrameTarget() { Release(); }

// Zeroing each name makes a second call harmless. The read copy goes too, so the next MakeReadCopy
// builds it at the new size.
void FrameTarget::Release() {
    for (GLuint* f : {&_fbo, &_readFbo})
        if (*f) glDeleteFramebuffers(1, f), *f = 0;
    for (GLuint* r : {&_color, &_depth, &_readColor})
        if (*r) glDeleteRenderbuffers(1, r), *r = 0;
}

bool FrameTarget::Create(int width, int height, int samples, GLenum colorFormat) {
    _samples = std::max(1, samples);
    _colorFormat = colorFormat;
    _width = width;
    _height = height;
    return Make();
}

bool FrameTarget::Resize(int width, int height) {
    // The _fbo test lets an unchanged size still build when no framebuffer exists yet.
    if (width == _width && height == _height && _fbo) return true;
    _width = width;
    _height = height;
    return Make();
}

bool FrameTarget::Make() {
    Release();
    if (_width <= 0 || _height <= 0) return false;
    // Zero samples asks GL for plain single-sample storage, so one call serves both cases.
    const GLsizei s = _samples > 1 ? _samples : 0;
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, _colorFormat, _width, _height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    // 16 bits are enough: the renderer fits the depth range to what it draws.
    // Half the memory of 24 (which takes 32 a sample in most drivers).
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT16, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void FrameTarget::ResolveTo(GLuint destination, int dw, int dh) {
    // A multisampled resolve copies equal rectangles only; while a resize is
    // on its way the common part is shown for one frame.
    const int w = std::min(_width, dw), h = std::min(_height, dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // A frame of 800x600 going to 1000x500 copies 800x500 from the bottom-left corner, unscaled.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    DiscardAttachments(GL_READ_FRAMEBUFFER, false, true, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::ScaleTo(GLuint destination, int dw, int dh) {
    // A multisampled frame resolves at its own size first: a blit may not
    // resolve and scale at once.
    const GLuint source = Resolved();
    // The multisampled picture is not needed once resolved.
    if (source != _fbo) DiscardAttachments(GL_READ_FRAMEBUFFER, false, true, true);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // When source is the read copy it has no depth attachment; GL ignores the name of a missing
    // one.
    DiscardAttachments(GL_READ_FRAMEBUFFER, false, true, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The blit runs on every call, so the copy holds the current frame, and _fbo stays bound for
// reading, which ScaleTo's first discard relies on.
GLuint FrameTarget::Resolved() {
    if (_samples <= 1) return _fbo;
    MakeReadCopy();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _readFbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    return _readFbo;
}

void FrameTarget::MakeReadCopy() {
    if (_readFbo) return;
    glGenFramebuffers(1, &_readFbo);
    glGenRenderbuffers(1, &_readColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _readColor);
    // The copy takes the frame's own colour format because ES refuses a multisampled resolve
    // between differing formats.
    glRenderbufferStorage(GL_RENDERBUFFER, _colorFormat, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _readFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _readColor);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> FrameTarget::ReadPixels() {
    const GLuint source = Resolved();
    std::vector<std::uint8_t> px(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(_width) * 4;
    // GL returns the bottom row first, so rows swap end for end: with height 5, 0 with 4 and 1
    // with 3, while row 2 stays.
    for (int y = 0; y < _height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<long>(y * row),
                         px.begin() + static_cast<long>((y + 1) * row),
                         px.begin() + static_cast<long>((_height - 1 - y) * row));
    return px;
}

}  // namespace engine
