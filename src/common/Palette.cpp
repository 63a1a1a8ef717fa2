/*
 * Holds the colour table and the shared current colours, and maps a level number to a table row.
 */
#include "common/Palette.h"

using engine::Rgba;

namespace {
constexpr Rgba C(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
}  // namespace

const Rgba Palette::mapColors[6][5] = {
    {C(49, 56, 255), C(148, 157, 255), C(255, 168, 0), C(130, 184, 247), C(0, 119, 255)},
    {C(255, 49, 64), C(255, 148, 179), C(231, 255, 0), C(247, 130, 148), C(255, 64, 62)},
    {C(169, 49, 255), C(195, 148, 255), C(192, 255, 0), C(180, 130, 247), C(165, 61, 255)},
    {C(40, 180, 56), C(130, 207, 148), C(255, 184, 0), C(130, 247, 180), C(0, 164, 20)},
    {C(255, 49, 228), C(255, 148, 255), C(192, 255, 0), C(244, 130, 247), C(255, 71, 218)},
    {C(180, 124, 40), C(207, 197, 130), C(255, 0, 3), C(247, 213, 130), C(255, 113, 71)},
};
Rgba Palette::mazeColor{1, 1, 1, 1};
Rgba Palette::deathPartColor{0, 0, 0, 0};

// Floor division, so that no level, however it was reached, indexes outside
// the palette.
int Palette::PaletteIndex(int level) {
    // Level 1 gives band 0, row 0; level 30 gives 29, row 5; level 31 wraps to row 0. Level 0
    // leaves remainder -1, which the added 30 turns into 29, row 5.
    const int band = ((level - 1) % 30 + 30) % 30;
    return band / 5;
}
