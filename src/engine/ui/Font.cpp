/*
 * Loads a TrueType file, bakes its glyphs into a one-byte-per-pixel atlas with stb_truetype, and
 * converts between UTF-8 and code points. Load reads the bytes and Bake fills the atlas, metrics
 * and glyph table; Find and Kerning depend on that having succeeded. Glyph sizes, metrics and
 * kerning are all in pixels at the baked size.
 */
#include "engine/ui/Font.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/platform/Assets.h"

namespace engine {

namespace {

constexpr std::uint32_t kFirst = 32, kLast = 0x17F;
constexpr int kWhiteRows = 4;
// Debian's fonts-dejavu-core puts it here; used when assets ship no copy.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

// On failure returns null with the reason in error; a font that fails to bake is never handed out.
std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file not found: " + path;
        return nullptr;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    auto f = std::make_unique<Font>();
    // The bytes must stay in the font unchanged: stbtt_fontinfo points into them and Kerning reads
    // through it later.
    f->_ttf = buf.str();
    if (!f->Bake(error)) return nullptr;
    return f;
}

std::unique_ptr<Font> Font::LoadDefault(std::string& error) {
    const std::string shipped = AssetPath("fonts/DejaVuSans-Bold.ttf");
    // The choice rests only on whether the shipped file exists; if it exists but fails to load,
    // the system font is not tried.
    return Load(std::filesystem::exists(shipped) ? shipped : kSystemFont, error);
}

bool Font::Bake(std::string& error) {
    auto info = std::make_shared<stbtt_fontinfo>();
    const auto* data = reinterpret_cast<const unsigned char*>(_ttf.data());
    if (_ttf.empty() || !stbtt_InitFont(info.get(), data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "not a TrueType font";
        return false;
    }
    _info = info;
    // The packer is told of a shorter atlas, which keeps glyphs out of the bottom rows filled with
    // white below.
    const int glyphRows = _height - kWhiteRows;
    _atlas.assign(static_cast<size_t>(_width * _height), 0);
    // Zeroed entries, indexed by code point minus kFirst. The codes between the two ranges are
    // never packed, so their advance stays 0 and Find reports them as absent.
    std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, _atlas.data(), _width, glyphRows, _width, 2, nullptr);
    stbtt_PackSetSkipMissingCodepoints(&pc, 1);
    // Two ranges around the control codes 127-159, which fonts do not draw.
    stbtt_pack_range ranges[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t first = i == 0 ? kFirst : 160, last = i == 0 ? 126 : kLast;
        ranges[i].font_size = _bakedSize;
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(first);
        ranges[i].num_chars = static_cast<int>(last - first + 1);
        // Both ranges write into the same table: the first fills 95 entries from index 0, the
        // second 224 entries from index 160 - 32 = 128.
        ranges[i].chardata_for_range = packed.data() + (first - kFirst);
    }
    const int ok = stbtt_PackFontRanges(&pc, data, 0, ranges, 2);
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "font atlas too small";
        return false;
    }
    std::fill(_atlas.begin() + static_cast<long>(glyphRows * _width), _atlas.end(), 255);
    // The atlas goes to GL bottom row first: v = 1 - row / height.
    _whiteUv = {2.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height)};
    _scale = stbtt_ScaleForPixelHeight(info.get(), _bakedSize);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(info.get(), &asc, &desc, &gap);
    _ascent = static_cast<float>(asc) * _scale;
    _descent = static_cast<float>(desc) * _scale;
    _lineGap = static_cast<float>(gap) * _scale;
    _glyphs.resize(packed.size());
    _present.resize(packed.size());
    const auto w = static_cast<float>(_width), h = static_cast<float>(_height);
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = _glyphs[i];
        // Judged by advance, not by size: a space has no ink but still counts as present.
        _present[i] = p.xadvance > 0;
        // Rows count downwards and v upwards, so the bottom row y1 gives the smaller v: rows 256
        // to 512 of 1024 become v 0.5 to 0.75.
        g.uvMin = {p.x0 / w, 1 - p.y1 / h};
        g.uvMax = {p.x1 / w, 1 - p.y0 / h};
        g.size = {static_cast<float>(p.x1 - p.x0), static_cast<float>(p.y1 - p.y0)};
        // From the pen on the baseline to the box's lower left corner, y up. stb measures
        // downwards, hence the sign: a yoff2 of 5 puts the bottom 5 below the baseline.
        g.offset = {p.xoff, -p.yoff2};
        g.advance = p.xadvance;
    }
    return true;
}

const Glyph* Font::Find(std::uint32_t cp) const {
    if (cp < kFirst || cp > kLast || !_present[cp - kFirst]) return nullptr;
    return &_glyphs[cp - kFirst];
}

// stb returns font units; _scale turns them into pixels at the baked size.
float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
    auto* info = static_cast<stbtt_fontinfo*>(_info.get());
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b))) *
           _scale;
}

// The lead byte gives the length and its remaining bits, and each following byte adds six more: C3
// A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        // A byte that can't lead, or a sequence cut off by the end, yields '?' and moves on by one
        // byte so decoding can pick up again. A trailing E2 82 therefore gives two of them.
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Uses the shortest form for each code point: 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
// Expects values no higher than 0x10FFFF, the end of Unicode.
std::string EncodeUtf8(const std::vector<std::uint32_t>& cps) {
    std::string out;
    for (std::uint32_t cp : cps) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace engine
