/*
 * Turns a string into glyph boxes and caret positions. LayoutText decodes it, BreakLines splits it
 * into codepoint ranges with widths, and a second walk over each range places the glyphs. Both
 * walks use Advance with the same scale k, so measured widths and placed positions agree; a change
 * to spacing belongs there.
 */
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

struct Line {
    size_t begin, end;  // codepoint range, end excluded
    float width;
};

// Includes the kerning to the next codepoint; a codepoint without a glyph adds no width of its
// own.
float Advance(const Font& f, const std::vector<std::uint32_t>& cps, size_t i, float k) {
    const Glyph* g = f.Find(cps[i]);
    float a = g ? g->advance * k : 0;
    if (i + 1 < cps.size()) a += f.Kerning(cps[i], cps[i + 1]) * k;
    return a;
}

// Breaks at '\n' and, when wrapping, before the word that would overflow.
std::vector<Line> BreakLines(const Font& f, const std::vector<std::uint32_t>& cps, float k,
                             float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            lines.push_back({start, i, width});
            start = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        const float a = Advance(f, cps, i, k);
        // With no space on the line, a long word is left to overflow. At ten units per glyph and
        // width 45, "ab cd" overflows at d (50), so the line ends at the space with width 20.
        if (wrap && width + a > maxWidth && i > start && lastSpace != std::string::npos) {
            lines.push_back({start, lastSpace, widthAtSpace});
            start = lastSpace + 1;
            width = 0;
            // Letters of the word already passed move to the new line: in that example c gives 10
            // before d is added.
            for (size_t j = start; j < i; ++j) width += Advance(f, cps, j, k);
            lastSpace = std::string::npos;
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += a;
    }
    // Pushed even when empty, so there is at least one line: an empty text gives one, and a final
    // newline adds an empty one.
    lines.push_back({start, cps.size(), width});
    return lines;
}

// Relies on TextAlign's order, three columns per row: LowerCenter is 7, so column 1 and row 2.
int Column(TextAlign a) { return static_cast<int>(a) % 3; }
int Row(TextAlign a) { return static_cast<int>(a) / 3; }

}  // namespace

TextLayoutResult LayoutText(const Font& font, const std::string& utf8, float fontSize,
                            const Rect& rect, TextAlign align, bool wrap) {
    TextLayoutResult r;
    const auto cps = DecodeUtf8(utf8);
    const float k = fontSize / font.bakedSize();
    r.lineHeight = font.lineHeight() * k;
    // Half a unit of slack keeps a line that just fills the width from wrapping through rounding.
    const auto lines = BreakLines(font, cps, k, rect.size().x + 0.5f, wrap);
    r.lines = static_cast<int>(lines.size());
    const float block = r.lineHeight * static_cast<float>(lines.size());
    // Y points up: in a rectangle from 0 to 100, a block of 60 aligned to the middle gets top 50 +
    // 30 = 80.
    const float top = Row(align) == 0   ? rect.max.y
                      : Row(align) == 1 ? rect.center().y + block * 0.5f
                                        : rect.min.y + block;
    r.caret.assign(cps.size() + 1, Vec2(rect.min.x, top - font.ascent() * k));
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float baseline = top - font.ascent() * k - r.lineHeight * static_cast<float>(li);
        float x = Column(align) == 0   ? rect.min.x
                  : Column(align) == 1 ? rect.center().x - line.width * 0.5f
                                       : rect.max.x - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            r.caret[i] = {x, baseline};
            // A glyph without width gets no quad, yet the pen still advances past it.
            if (const Glyph* g = font.Find(cps[i]); g && g->size.x > 0) {
                const Vec2 lo = Vec2(x, baseline) + g->offset * k;
                r.quads.push_back({{lo, lo + g->size * k}, g->uvMin, g->uvMax});
            }
            x += Advance(font, cps, i, k);
        }
        // The break itself (space or newline) and the end sit after the line.
        if (line.end < cps.size()) r.caret[line.end] = {x, baseline};
        if (line.end == cps.size()) r.caret[cps.size()] = {x, baseline};
    }
    return r;
}

}  // namespace engine
