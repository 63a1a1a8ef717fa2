/*
 * Turns the active canvases into triangles and draws them with one shader and one streamed vertex
 * buffer. Init() must succeed first; then Build() runs without GL and leaves meshes and a font
 * pointer behind, which Draw() consumes. The font therefore has to stay alive until Draw() is
 * done. The font atlas is uploaded lazily, when Draw() meets a font other than the last one
 * uploaded.
 */
#include "engine/render/UiPass.h"

#include <algorithm>
#include <vector>

#include "engine/render/Shaders.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

namespace engine {

UiPass::~UiPass() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_atlas) glDeleteTextures(1, &_atlas);
}

// The vertex array records the buffer and layout, so the attribute numbers here must match the
// locations in kUiVertex.
bool UiPass::Init(std::string& error) {
    if (!_program.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalized, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, params)));
    glBindVertexArray(0);
    return true;
}

void UiPass::UploadAtlas(const Font& font) {
    if (!_atlas) glGenTextures(1, &_atlas);
    const int w = font.atlasWidth(), h = font.atlasHeight();
    // GL takes the first row as v = 0, so the rows are reversed: in an atlas 4 rows high, row 0 is
    // copied to row 3.
    std::vector<std::uint8_t> flipped(font.atlas().size());
    for (int y = 0; y < h; ++y)
        std::copy_n(font.atlas().begin() + static_cast<long>(y * w), w,
                    flipped.begin() + static_cast<long>((h - 1 - y) * w));
    glBindTexture(GL_TEXTURE_2D, _atlas);
    // Rows are w single bytes with no padding; the default alignment of 4 would skew an atlas
    // whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _atlasFont = &font;
}

// Meshes are reused from frame to frame. _used marks how many belong to this one, so leftovers
// from a frame with more canvases are not drawn.
void UiPass::Build(const Scene& scene, Vec2 screen, const Font* font) {
    _font = font;
    _used = 0;
    for (Canvas* canvas : Canvas::Active(scene)) {
        if (_used == _meshes.size()) _meshes.emplace_back();
        _meshes[_used++].Build(*canvas, screen, font);
    }
}

// Depth testing is off, so later canvases and commands cover earlier ones. Depth test and face
// culling are still off on return, and a pass that needs them must turn them on.
int UiPass::Draw(Vec2 screen, GpuCache& cache) {
    // The comparison is by address, so a change inside the same Font object does not trigger an
    // upload.
    if (_font && _font != _atlasFont) UploadAtlas(*_font);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_program.Uniform("uScreen"), screen.x, screen.y);
    glUniform1i(_program.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    int calls = 0;
    for (size_t i = 0; i < _used; ++i) {
        const auto& v = _meshes[i].vertices();
        if (v.empty()) continue;
        // Replaces the whole buffer for each canvas, so the first and count of its commands index
        // that canvas's vertices alone.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)),
                     v.data(), GL_STREAM_DRAW);
        for (const UiCommand& c : _meshes[i].commands()) {
            // Commands without a texture bind the atlas, whose red channel is the text coverage;
            // the shader's solid mode ignores the sample.
            glBindTexture(GL_TEXTURE_2D, c.texture ? cache.Texture(c.texture) : _atlas);
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                // Scissor boxes count from the bottom left in whole pixels, and the casts drop
                // fractions: 10.7 becomes 10.
                glScissor(static_cast<GLint>(c.clipRect.min.x),
                          static_cast<GLint>(c.clipRect.min.y),
                          static_cast<GLsizei>(c.clipRect.size().x),
                          static_cast<GLsizei>(c.clipRect.size().y));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawArrays(GL_TRIANGLES, c.first, c.count);
            ++calls;
        }
    }
    // A scissor left on would also limit later clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
