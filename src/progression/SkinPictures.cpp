/*
 * Paints each background by calling a shader function once per pixel. Paint passes the pixel's
 * position as fractions of the page and packs the returned colour into bytes; the shaders keep no
 * state, so a picture comes out the same each time. Most patterns scale position into cells or
 * bands, take the fractional part as the place within one, and blend two colours with Smooth for a
 * soft edge. MakeSkinPictures pairs the finished textures with their unlock levels.
 */
#include "progression/SkinPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

namespace skins {

namespace {

struct Rgb {
    float r, g, b;
};

// u across, v down, both 0..1; aspect keeps shapes round on the portrait page.
using Shader = std::function<Rgb(float u, float v)>;
// 480 / 270, about 1.78: multiplying v by it measures height in page widths, the unit of u.
constexpr float kAspect = static_cast<float>(kHeight) / kWidth;
constexpr float kPi = std::numbers::pi_v<float>;

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Eases from 0 at edge0 to 1 at edge1, flat at both ends; halfway gives 0.5. The edges must
// differ, as their distance is a divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Clamping first keeps the rounded value within 0 to 255, so the cast cannot wrap.
std::uint8_t Byte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

std::shared_ptr<engine::Texture> Paint(const std::string& name, const Shader& shader) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->width = kWidth;
    tex->height = kHeight;
    tex->repeat = false;
    tex->pixels.reserve(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1; the first column
            // has u = 0.5 / 270.
            const Rgb c = shader((x + 0.5f) / kWidth, (y + 0.5f) / kHeight);
            tex->pixels.insert(tex->pixels.end(), {Byte(c.r), Byte(c.g), Byte(c.b), 255});
        }
    return tex;
}

Rgb Sunrise(float, float v) {
    const Rgb top{0.42f, 0.62f, 0.93f}, middle{0.98f, 0.78f, 0.62f}, bottom{0.99f, 0.55f, 0.45f};
    // Both branches give the middle colour at v = 0.6, so the gradient has no seam there.
    return v < 0.6f ? Mix(top, middle, v / 0.6f) : Mix(middle, bottom, (v - 0.6f) / 0.4f);
}

Rgb CandyStripes(float u, float v) {
    const float s = (u + v * kAspect) * 7;
    // Distance from the middle of the stripe period, 0 to 0.5. For s = 3.5 it is 0 (pale), for s =
    // 3.0 it is 0.5 (deep).
    const float band = std::abs(s - std::floor(s) - 0.5f);
    const Rgb pale = Mix({0.99f, 0.95f, 0.96f}, {0.97f, 0.86f, 0.93f}, v);
    const Rgb deep = Mix({0.97f, 0.66f, 0.74f}, {0.8f, 0.5f, 0.78f}, v);
    return Mix(pale, deep, Smooth(0.22f, 0.26f, band));
}

// Dots on staggered rows, a soft rim for each.
Rgb Polka(float u, float v) {
    // Eight cells across the page. Distances below are in cells, so a dot's radius is about 0.29
    // of a cell, near 10 pixels.
    const float cell = 0.125f;
    const float y = v * kAspect / cell, row = std::floor(y);
    const float x = u / cell + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
    const float dx = x - std::floor(x) - 0.5f, dy = y - row - 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    const Rgb paper = Mix({0.99f, 0.96f, 0.82f}, {0.98f, 0.86f, 0.62f}, v);
    return Mix({0.95f, 0.45f, 0.32f}, paper, Smooth(0.27f, 0.31f, d));
}

Rgb Waves(float u, float v) {
    const float w = v * 9 + 0.35f * std::sin(u * 2 * kPi * 1.5f);
    // The sine moves w between -0.35 and 9.35, so its floor runs from -1 to 9; adding 1 and
    // dividing by 10 maps that to 0 to 1.
    const float depth = (std::floor(w) + 1) / 10;
    const float crest = Smooth(0.9f, 0.97f, w - std::floor(w));
    const Rgb sea = Mix({0.55f, 0.85f, 0.92f}, {0.07f, 0.3f, 0.55f}, depth);
    return Mix(sea, {0.9f, 0.97f, 1.0f}, crest * 0.6f);
}

// A cheap integer hash: the same stars on every run.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 374761393u + y * 668265263u;
    // The shifts fold high bits into low ones, because StarryNight takes a separate value from
    // each byte. Unsigned overflow simply wraps.
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

Rgb StarryNight(float u, float v) {
    const float cell = 1.0f / 18;
    const float cx = u / cell, cy = v * kAspect / cell;
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    // The centre stays within 0.2 to 0.8 of the cell and the radius is at most 0.16, so no star
    // crosses its cell's border and neighbouring cells need no check.
    const float sx = 0.2f + 0.6f * static_cast<float>(h & 0xff) / 255;
    const float sy = 0.2f + 0.6f * static_cast<float>((h >> 8) & 0xff) / 255;
    const float size = 0.04f + 0.12f * static_cast<float>((h >> 16) & 0xff) / 255;
    const float dx = cx - std::floor(cx) - sx, dy = cy - std::floor(cy) - sy;
    // The top byte decides whether the cell has a star: 150 of 256 values do, about 59 percent.
    const float glow = (h >> 24) < 150 ? 1 - Smooth(0, size, std::sqrt(dx * dx + dy * dy)) : 0;
    const Rgb sky = Mix({0.03f, 0.04f, 0.16f}, {0.2f, 0.12f, 0.35f}, v);
    return Mix(sky, {1.0f, 0.97f, 0.85f}, glow);
}

// Pointy-top hexagons; the distance to the nearest centre picks the cell.
Rgb Honeycomb(float u, float v) {
    const float size = 0.09f;
    const float px = u / size, py = v * kAspect / size;
    // In units of the hexagon's corner radius, centres are sqrt(3) apart in a row and rows are 1.5
    // apart.
    const float w = std::sqrt(3.0f), rowH = 1.5f;
    float best = 1e9f, second = 1e9f;
    const int row0 = static_cast<int>(std::floor(py / rowH));
    for (int row = row0 - 1; row <= row0 + 1; ++row) {
        // Testing against 0 also catches row -1, whose remainder is -1 in C++.
        const float shift = (row % 2 != 0) ? w / 2 : 0;
        const int col0 = static_cast<int>(std::floor((px - shift) / w));
        for (int col = col0 - 1; col <= col0 + 1; ++col) {
            const float dx = px - (col * w + shift), dy = py - row * rowH;
            const float d = dx * dx + dy * dy;
            // Must run before best changes, as it passes the old best down. With best 4, second 9
            // and d 1, second becomes 4 and then best 1; in the other order both would be 1.
            second = std::min(second, std::max(best, d));
            best = std::min(best, d);
        }
    }
    // Zero where two centres are equally near, which is the border between cells, so small values
    // get the dark line.
    const float edge = std::sqrt(second) - std::sqrt(best);
    const Rgb cellColor = Mix({1.0f, 0.86f, 0.4f}, {0.96f, 0.62f, 0.18f}, v);
    return Mix({0.55f, 0.32f, 0.08f}, cellColor, Smooth(0.06f, 0.16f, edge));
}

Rgb Sunburst(float u, float v) {
    const float dx = u - 0.5f, dy = (v - 0.35f) * kAspect;
    // Sixteen periods per turn. The whole number hides the jump of atan2 from pi to -pi: 8 and -8
    // have the same fractional part.
    const float angle = std::atan2(dy, dx) / (2 * kPi) * 16;
    const float ray = std::abs(angle - std::floor(angle) - 0.5f);
    const float r = std::sqrt(dx * dx + dy * dy);
    const Rgb light = Mix({0.8f, 1.0f, 0.75f}, {0.45f, 0.8f, 0.55f}, r);
    const Rgb dark = Mix({0.62f, 0.92f, 0.6f}, {0.25f, 0.6f, 0.42f}, r);
    return Mix(light, dark, Smooth(0.23f, 0.27f, ray));
}

}  // namespace

// Every call paints all the pictures anew, so the caller should keep the result.
std::vector<SkinPicture> MakeSkinPictures() {
    return {{Paint("Sunrise", Sunrise), 0},
            {Paint("CandyStripes", CandyStripes), 3},
            {Paint("Polka", Polka), 6},
            {Paint("Waves", Waves), 10},
            {Paint("StarryNight", StarryNight), 15},
            {Paint("Honeycomb", Honeycomb), 20},
            {Paint("Sunburst", Sunburst), 30}};
}

}  // namespace skins
