#pragma once
// Places the glyphs of a text inside a rectangle: font size in interface
// units, word wrap at the rectangle's width, explicit '\n' breaks, and the
// nine alignments. Pure geometry; the canvas turns quads into vertices.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

struct GlyphQuad {
    Rect box;  // interface units, same space as the rectangle
    Vec2 uvMin, uvMax;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    // Pen position on the baseline before each codepoint, and after the last.
    std::vector<Vec2> caret;
    float lineHeight = 0;
    int lines = 0;
};

TextLayoutResult LayoutText(const Font& font, const std::string& utf8, float fontSize,
                            const Rect& rect, TextAlign align, bool wrap = true);

}  // namespace engine
