#pragma once
// A TrueType font baked once into a one-channel atlas with stb_truetype
// (Latin-1 and Latin Extended-A). Glyph metrics are in atlas pixels at
// bakedSize; the text layout scales them to the font size asked for.
// The atlas's last rows are white: solid interface quads sample there, so
// text and plain images share one texture and one draw call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

struct Glyph {
    Vec2 uvMin, uvMax;  // uv of the glyph box, v up
    Vec2 offset;        // from the pen on the baseline to the box's lower-left, y up
    Vec2 size;
    float advance = 0;
};

class Font {
public:
    // Loads a TTF file; on failure returns nullptr and one line in error.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    // The shipped font: the asset folder's fonts/DejaVuSans-Bold.ttf, else
    // the system's DejaVu Sans Bold.
    static std::unique_ptr<Font> LoadDefault(std::string& error);
    // The font every Text uses; set by the run mode.
    static Font* Default() { return _default.get(); }
    static void SetDefault(std::unique_ptr<Font> f) { _default = std::move(f); }

    const Glyph* Find(std::uint32_t codepoint) const;
    float Kerning(std::uint32_t a, std::uint32_t b) const;
    float bakedSize() const { return _bakedSize; }
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }  // negative
    float lineHeight() const { return _ascent - _descent + _lineGap; }
    int atlasWidth() const { return _width; }
    int atlasHeight() const { return _height; }
    const std::vector<std::uint8_t>& atlas() const { return _atlas; }
    Vec2 whiteUv() const { return _whiteUv; }

private:
    bool Bake(std::string& error);

    static inline std::unique_ptr<Font> _default;
    std::string _ttf;
    std::vector<std::uint8_t> _atlas;
    int _width = 1024, _height = 1024;
    float _bakedSize = 64;
    float _ascent = 0, _descent = 0, _lineGap = 0, _scale = 1;
    std::vector<Glyph> _glyphs;  // by codepoint - 32, up to 0x17F
    std::vector<bool> _present;
    std::shared_ptr<void> _info;  // stbtt_fontinfo
    Vec2 _whiteUv{0};
};

// Decodes UTF-8 into codepoints; bad bytes become '?'.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::vector<std::uint32_t>& cps);

}  // namespace engine
